#pragma once
// What the export's two dialogs share: named controls, their position (Top and
// Left in twips, default 0, under the dialog's own section; they keep their
// size), the reading of stored True/False texts, and the lines of the zone file.
#include <QString>
#include <QStringList>
#include <string>
#include <vector>

class QComboBox;

class QWidget;

namespace ExportUi {
// Moves the window to the stored Top and Left.
void RestorePosition(QWidget* w, const QString& section);
// Saves Top and Left. With onlyNormal, only in the normal window state and each
// only when it is not negative (closing the window); without, as they are.
void SavePosition(QWidget* w, const QString& section, bool onlyNormal);
// A stored True/False text ("True", "False" in any case, or a number: not 0 is
// true). ok is false (and so is the result) when the text is neither.
bool StoredBool(const QString& text, bool& ok);
// The lines of the zone file that modZoneProj::FindZone reads (the support
// folder's zones.txt), so that what the lists offer is what the lookup finds.
// False when the file cannot be read.
bool ZoneFileLines(std::vector<std::string>& lines);
// Adds items to an editable combo box without changing its text (adding to an
// empty list would otherwise show the first item).
void AddItemsKeepingText(QComboBox* combo, const QStringList& items);

// A control with a caption, named (objectName) as the program's code reads it.
template <class W>
W* Named(QWidget* parent, const char* name, const QString& caption, const QString& tip = {}) {
  auto* w = new W(caption, parent);
  w->setObjectName(QLatin1String(name));
  if (!tip.isEmpty()) w->setToolTip(tip);
  return w;
}
// An editable combo box in which Enter does not add the typed text to the list.
QComboBox* EditableCombo(QWidget* parent, const char* name);
}  // namespace ExportUi

/*
 * Carries dialog state between widgets and the stored settings, and reads the zone file into
 * lines. Window coordinates are stored as twips text and converted to pixels and back by one pair
 * of helpers, so saving and restoring stay inverse. Text that cannot be read falls back to 0 or
 * false instead of stopping the caller.
 */
#include "export/ui/dialog_support.h"

#include <QComboBox>
#include <QStringList>
#include <QWidget>
#include <cmath>

#include "common/config.h"
#include "common/text.h"
#include "platform/settings.h"

namespace ExportUi {
namespace {
int Pixels(const QString& twips) {
  const std::string t = twips.toStdString();
  return Text::IsNumeric(t) ? static_cast<int>(std::lround(Text::Val(t) / Settings::kTwipsPerPixel)) : 0;
}
// Widened before multiplying, so a large pixel value does not overflow int.
QString Twips(int pixels) { return QString::number(static_cast<long long>(pixels) * Settings::kTwipsPerPixel); }
}  // namespace

void RestorePosition(QWidget* w, const QString& section) {
  w->move(Pixels(Settings::GetSetting(section, "Left", "0")), Pixels(Settings::GetSetting(section, "Top", "0")));
}

void SavePosition(QWidget* w, const QString& section, bool onlyNormal) {
  if (onlyNormal && Settings::WindowState(w) != 0) return;
  // The coordinates are tested separately: with onlyNormal, x = -5 and y = 40 save Top and leave
  // the stored Left.
  if (!onlyNormal || w->y() >= 0) Settings::SaveSetting(section, "Top", Twips(w->y()));
  if (!onlyNormal || w->x() >= 0) Settings::SaveSetting(section, "Left", Twips(w->x()));
}

bool StoredBool(const QString& text, bool& ok) {
  ok = true;
  const QString t = text.trimmed();
  if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0) return true;
  if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0) return false;
  const std::string bytes = t.toStdString();
  // "0" gives false; "1" and "-1" both give true.
  if (Text::IsNumeric(bytes)) return Text::Val(bytes) != 0;
  ok = false;
  return false;
}

bool ZoneFileLines(std::vector<std::string>& lines) {
  // Cleared first, so a failed read leaves no old lines.
  lines.clear();
  std::string bytes;
  if (!Text::ReadFileBytes(Config::SupportFile("zones.txt"), bytes)) return false;
  lines = Text::SplitLines(bytes);
  return true;
}

QComboBox* EditableCombo(QWidget* parent, const char* name) {
  auto* c = new QComboBox(parent);
  c->setObjectName(QLatin1String(name));
  c->setEditable(true);
  c->setInsertPolicy(QComboBox::NoInsert);
  return c;
}

void AddItemsKeepingText(QComboBox* combo, const QStringList& items) {
  const QString text = combo->currentText();
  combo->addItems(items);
  combo->setEditText(text);
}
}  // namespace ExportUi

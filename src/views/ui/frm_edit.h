#pragma once
// The text editor window: one text file in a scrollable text box, read-only or
// editable, with its own five-step undo, clipboard commands, find (F3 again)
// and replace, caret commands on the menu bar, saving with CR LF and printing.
//
// Callers that show a file set the caption and ChangesSaved = true, then call
// ViewFile. Callers that show a report that has no file call ShowReport: the
// window is then read-only, has no file name and no Save, so nothing can be
// written over a file opened earlier.
#include <QHash>
#include <QMainWindow>
#include <QString>
#include <string>

#include "views/edit_text.h"

class QAction;
class QMenu;
class QPlainTextEdit;


class frmEdit : public QMainWindow {
  Q_OBJECT
 public:
  // The one instance, created on first use.
  static frmEdit* Instance();

  // True while the text is unchanged since it was loaded or saved.
  bool ChangesSaved = true;

  // Loads FName and shows the editor modally (editable when booEdit); returns
  // when the window is hidden. A missing file shows "File not found!".
  void ViewFile(const QString& FName, bool booEdit);
  // Shows a report text that has no file: read-only, no file name, no Save.
  void ShowReport(const QString& caption, const QString& text);
  // Writes the text to FName with CR LF; ChangesSaved true, undo emptied.
  // ErrMsg empty on success.
  void SaveFile(const QString& FName, std::string& ErrMsg);
  // Pushes the current text as the newest undo snapshot.
  void StoreOldText();

  // The file Save writes to (empty: none, Save does nothing).
  QString FileName() const { return fileName_; }
  bool Locked() const;
  QString Text() const;
  void SetText(const QString& text);  // as a change by the user (ChangesSaved false)
  const EditText::UndoSlots& Undo() const { return undo_; }

  // Search state: the current search text (upper-cased) and position.
  QString FindString;
  int FindPos = 0;

  QPlainTextEdit* txtEdit = nullptr;

  // Menu handlers (also driven by tests).
  void mnuSaveFile_Click();
  void mnuPrint_Click();
  void mnuCloseEditor_Click();
  void mnuCut_Click();
  void mnuCopy_Click();
  void mnuPaste_Click();
  void mnuSearchFind_Click();
  void mnuSearchReplace_Click();
  void mnuPageUp_Click();
  void mnuPageDown_Click();
  void mnuHome_Click();
  void mnuEnd_Click();
  void mnuBackSpace_Click();
  void mnuUndo_Click();
  void mnuExit_Click();
  void FindText(bool repeat);

  // A menu item by its name ("mnuSaveFile", "mnuEdit", ...); nullptr if none.
  QAction* Item(const QString& name) const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  explicit frmEdit(QWidget* parent = nullptr);
  void BuildMenus();
  void SetEditable(bool edit);
  void SavePlacementAsIs();
  void SaveFromMenu();
  void CloseEditor();
  QAction* AddItem(const QString& name, const QString& caption);

  QString fileName_;
  EditText::UndoSlots undo_;
  bool loading_ = false;
  QHash<QString, QAction*> items_;
};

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
#include <string_view>

class QAction;
class QMenu;
class QPlainTextEdit;

// The editor's text rules, kept free of the window so they can be tested alone.
namespace EditText {

// Five snapshots of the whole text, slot 1 the newest; an empty slot holds "".
class UndoSlots {
 public:
  static constexpr int kSlots = 5;
  // Slots 1-4 move one place down (the old slot 5 is lost); slot 1 gets text.
  void Push(const QString& text);
  // When slot 1 with blanks trimmed is empty nothing happens (false). Otherwise
  // text becomes slot 1, slots 2-5 move one place up, slot 5 becomes empty.
  bool Undo(QString& text);
  void Clear();
  // Slot i, 1..5.
  const QString& Slot(int i) const { return slots_[i - 1]; }

 private:
  QString slots_[kSlots];
};

// Result of one search step.
struct FindStep {
  int selStart = 0;   // 0-based start of the selection
  int selLength = 0;  // its length
  int findPos = 0;    // new FindPos: 1-based position of the last selected character
  bool found = false;
};
// Searches the upper-cased text for findString (upper-cased already) starting
// at 1-based character findPos + 1. No further match selects the first
// characters of the text (as many as findString has) and sets findPos to that
// length, so the next search starts over near the beginning.
FindStep FindNext(const QString& text, const QString& findString, int findPos);

// ASCII upper-casing (a-z only; lengths never change).
QString UpperAscii(const QString& s);
// Leading and trailing blanks (spaces) removed.
QString TrimBlanks(const QString& s);

// The text with find replaced by repl: the first occurrence only, or all.
// Exact, case-sensitive comparison from the start of the text.
QString ReplaceText(const QString& text, const QString& find, const QString& repl, bool all);

// A file's bytes (Windows-1252, CR LF, CR or LF line ends) as editor text
// with "\n" line ends.
QString LoadText(std::string_view bytes);
// Editor text as the bytes Save writes: CR LF line ends; a final CR LF is
// removed and exactly one CR LF written at the end.
std::string SaveBytes(const QString& text);
// The 1-based line of the first character that Windows-1252 cannot hold; 0 when
// every character fits.
int FirstLineNotInCp1252(const QString& text);

}  // namespace EditText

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

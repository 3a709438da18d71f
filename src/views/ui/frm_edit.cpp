// The text editor window and its text rules.
#include "views/ui/frm_edit.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>

#include <cerrno>

#include "common/text.h"
#include "common/user_file.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/group_notice.h"
#include "platform/printer.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "views/ui/dia_replace.h"
#include "views/ui/dlg_text.h"


// ---------------------------------------------------------------------------
namespace {

// The editor's text as the core's rules take it, and back.
std::u16string U16(const QString& s) { return s.toStdU16String(); }
// Reads the UTF-16 units as QChar, which has the same size, and copies them, so the view has to
// stay valid only during the call.
QString Q(std::u16string_view s) {
  return QString(reinterpret_cast<const QChar*>(s.data()), static_cast<qsizetype>(s.size()));
}

// Qt marks line breaks in a selection with U+2029; they become '\n' so that text put on the
// clipboard has ordinary line ends.
QString Selected(const QPlainTextEdit* box) {
  QString s = box->textCursor().selectedText();
  s.replace(QChar(0x2029), QLatin1Char('\n'));
  return s;
}

// sendEvent delivers at once, so events on the stack are fine here. Sent to the text box, the
// press passes through frmEdit::eventFilter like a typed key. The events carry no text, so just
// the key code counts.
void SendKey(QWidget* to, int key) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
  QCoreApplication::sendEvent(to, &release);
}

}  // namespace

// One editor window, created at first use and hidden between uses; the replace dialog reaches the
// editor through this too.
frmEdit* frmEdit::Instance() {
  static frmEdit* instance = nullptr;
  if (!instance) instance = new frmEdit();
  return instance;
}

frmEdit::frmEdit(QWidget* parent) : QMainWindow(parent) {
  setObjectName(QStringLiteral("frmEdit"));
  // No control box: the user leaves through Close or Exit.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setWindowIcon(QApplication::windowIcon());

  txtEdit = new QPlainTextEdit(this);
  txtEdit->setObjectName(QStringLiteral("txtEdit"));
  QFont font(QStringLiteral("Courier New"));
  font.setPointSizeF(9.75);
  font.setStyleHint(QFont::TypeWriter);
  txtEdit->setFont(font);
  // Lines are broken only far to the right: long lines run on.
  txtEdit->setLineWrapMode(QPlainTextEdit::NoWrap);
  txtEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  txtEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The editor keeps its own five snapshots; the box's own undo would disagree.
  txtEdit->setUndoRedoEnabled(false);
  txtEdit->installEventFilter(this);
  setCentralWidget(txtEdit);
  // Edits, Undo and Replace all end in this signal and mark the text as unsaved. While a file or
  // report is being loaded, loading_ holds the mark back, since filling the box is no change by
  // the user.
  connect(txtEdit, &QPlainTextEdit::textChanged, this, [this] {
    if (!loading_) ChangesSaved = false;
  });

  BuildMenus();

  Settings::PlacementDefaults d;
  d.top = "0";
  d.left = "0";
  d.height = "8340";
  d.width = "10650";
  Settings::RestorePlacement(this, QStringLiteral("frmEdit"), QString(), d);
}

// The name is the key under which Item finds the action later, so it must be unique among the menu
// entries.
QAction* frmEdit::AddItem(const QString& name, const QString& caption) {
  auto* a = new QAction(caption, this);
  a->setObjectName(name);
  items_.insert(name, a);
  return a;
}

void frmEdit::BuildMenus() {
  QMenuBar* bar = menuBar();
  bar->setNativeMenuBar(false);
  auto menu = [&](const QString& name, const QString& caption) {
    QMenu* m = bar->addMenu(caption);
    m->setObjectName(name);
    m->menuAction()->setObjectName(name);
    // A menu is registered through its own action, so that SetEditable can hide the whole Edit
    // menu by name like a single item.
    items_.insert(name, m->menuAction());
    return m;
  };
  // With a null menu the action goes straight on the bar and runs at a click, as PageUp, Undo and
  // Exit do.
  auto item = [&](QMenu* m, const QString& name, const QString& caption, void (frmEdit::*fn)()) {
    QAction* a = AddItem(name, caption);
    connect(a, &QAction::triggered, this, fn);
    if (m)
      m->addAction(a);
    else
      bar->addAction(a);
    return a;
  };
  auto sep = [&](QMenu* m, const QString& name) {
    QAction* a = m->addSeparator();
    a->setObjectName(name);
    items_.insert(name, a);
  };

  QMenu* file = menu("mnuFile", "&File");
  item(file, "mnuSaveFile", "&Save", &frmEdit::mnuSaveFile_Click);
  sep(file, "mnusep1");
  item(file, "mnuPrint", "&Print", &frmEdit::mnuPrint_Click);
  sep(file, "mnusep2");
  item(file, "mnuCloseEditor", "&Close", &frmEdit::mnuCloseEditor_Click);
  QMenu* edit = menu("mnuEdit", "&Edit");
  item(edit, "mnuCut", "Cu&t", &frmEdit::mnuCut_Click);
  item(edit, "mnuCopy", "&Copy", &frmEdit::mnuCopy_Click);
  item(edit, "mnuPaste", "&Paste", &frmEdit::mnuPaste_Click);
  QMenu* search = menu("mnuSearch", "&Search");
  item(search, "mnuSearchFind", "&Find", &frmEdit::mnuSearchFind_Click);
  item(search, "mnuSearchReplace", "&Replace", &frmEdit::mnuSearchReplace_Click);
  item(nullptr, "mnuPageUp", "PageUp", &frmEdit::mnuPageUp_Click);
  item(nullptr, "mnuPageDown", "PageDown", &frmEdit::mnuPageDown_Click);
  item(nullptr, "mnuHome", "&Home", &frmEdit::mnuHome_Click);
  item(nullptr, "mnuEnd", "E&nd", &frmEdit::mnuEnd_Click);
  item(nullptr, "mnuBackSpace", "&Bkspc", &frmEdit::mnuBackSpace_Click);
  item(nullptr, "mnuUndo", "&Undo", &frmEdit::mnuUndo_Click);
  item(nullptr, "mnuExit", "E&xit", &frmEdit::mnuExit_Click);
}

// Gives null for an unknown name. The callers here use the result without a check, so the names
// they pass must match those in BuildMenus.
QAction* frmEdit::Item(const QString& name) const { return items_.value(name, nullptr); }

// The text box's read-only flag is the one record of whether the text may be edited. It stops
// typing but not changes made through a cursor or setPlainText, which is why the commands that
// edit ask here first.
bool frmEdit::Locked() const { return txtEdit->isReadOnly(); }

QString frmEdit::Text() const {
  // The raw text: toPlainText() would turn every no-break space (byte 0xA0) into a blank.
  QString t = txtEdit->document()->toRawText();
  t.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return t;
}

// Counts as a change: outside a load, the textChanged signal clears ChangesSaved. The cursor goes
// back to the start.
void frmEdit::SetText(const QString& text) { txtEdit->setPlainText(text); }

void frmEdit::SetEditable(bool edit) {
  txtEdit->setReadOnly(!edit);
  // Hiding mnuEdit takes Cut, Copy and Paste with it. Find, Print and the movement commands stay
  // for a text that is just viewed.
  for (const char* name : {"mnuBackSpace", "mnuEdit", "mnuSaveFile", "mnuSearchReplace", "mnuUndo"})
    Item(QString::fromLatin1(name))->setVisible(edit);
}

// Keeps the present text for Undo, so it has to be called before the change it is to take back.
void frmEdit::StoreOldText() { undo_.Push(U16(Text())); }

void frmEdit::ViewFile(const QString& FName, bool booEdit) {
  fileName_ = FName;
  const QFileInfo fi(FName);
  // exists() is also true for a folder, so folders are turned away separately. On a failed check
  // the window is not shown.
  if (FName.isEmpty() || !fi.exists() || fi.isDir()) {
    Ui::MsgBox(QStringLiteral("File not found!"), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  std::string bytes;
  if (!Text::ReadFileBytes(QFile::encodeName(FName).toStdString(), bytes)) {
    Ui::MsgBox(QStringLiteral("Unable to read the file ") + FName + QStringLiteral("."), Ui::Buttons::OK,
               Ui::Icon::None, Ui::kTitle);
    return;
  }
  loading_ = true;
  txtEdit->setPlainText(Q(EditText::LoadText(bytes)));
  loading_ = false;
  SetEditable(booEdit);
  // The flag is added to the present state, leaving other state flags as they are.
  setWindowState(windowState() | Qt::WindowMaximized);
  Ui::ShowModal(this);
}

void frmEdit::ShowReport(const QString& caption, const QString& text) {
  // A report has no file: no name for Save to write to, and no Save.
  fileName_.clear();
  setWindowTitle(caption);
  QString t = text;
  // The pairs must go first. With the lone '\r' replaced first, "a\r\nb" would become "a\n\nb" and
  // gain an empty line.
  t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  loading_ = true;
  txtEdit->setPlainText(t);
  loading_ = false;
  // A new report has no changes to save, whatever the previous text left in this flag.
  ChangesSaved = true;
  SetEditable(false);
  setWindowState(windowState() | Qt::WindowMaximized);
  Ui::ShowModal(this);
}

// An empty ErrMsg means success. A failed save returns early and leaves ChangesSaved and the undo
// snapshots as they were, so the text still counts as unsaved.
void frmEdit::SaveFile(const QString& FName, std::string& ErrMsg) {
  ErrMsg.clear();
  if (FName.isEmpty()) {
    ErrMsg = "There is no file to save this text to.";
    return;
  }
  const QString text = Text();
  // The text is checked in full before the file is touched. A positive result is the number of the
  // offending line, named in the message.
  const int badLine = EditText::FirstLineNotInCp1252(U16(text));
  if (badLine > 0) {
    // Writing '?' in its place would change the text without a word: nothing is written.
    ErrMsg = "The text cannot be saved: line " + std::to_string(badLine) +
             " holds a character that a Windows-1252 text file cannot hold.";
    return;
  }
  // The durable writer refuses a read-only file and replaces the file a link
  // names (the link stays a link).
  if (!UserFile::WriteWhole(Files::PathBytes(FName), EditText::SaveBytes(U16(text)), ErrMsg)) {
    // Makes sure a failed write is reported even when the writer gives no reason, because callers
    // take an empty message for success.
    if (ErrMsg.empty()) ErrMsg = "Unable to write the file " + Files::PathBytes(FName) + ".";
    return;
  }
  ChangesSaved = true;
  // After a save the snapshots are gone, so Undo cannot go back past it.
  undo_.Clear();
}

void frmEdit::SaveFromMenu() {
  std::string err;
  // Cleared so that a number left by some earlier call does not appear in the message, and copied
  // right after the save, before later calls can change it.
  errno = 0;
  SaveFile(fileName_, err);
  const int number = errno;
  if (!err.empty())
    Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, QStringLiteral("Error No.") + QString::number(number));
  Ui::TellGroupChanges();
}

void frmEdit::mnuSaveFile_Click() {
  if (Locked()) return;
  SaveFromMenu();
}

void frmEdit::mnuPrint_Click() {
  QPrinter& printer = Printer::Current();
  if (!Ui::ChoosePrinter(printer, QStringLiteral("Select Printer"))) return;
  Printer::TextJob job;
  job.landscape = false;
  job.fontFamily = QStringLiteral("Courier New");
  job.fontPoints = 10;
  QStringList lines = Text().split(QLatin1Char('\n'));
  // Text that ends in a line break splits into one empty part too many: "A\nB\n" gives three parts
  // but prints as two lines.
  if (!lines.isEmpty() && lines.back().isEmpty()) lines.pop_back();
  // linesPerPage must be above zero, or the loop would not advance. With 60 lines a page, 130
  // lines make pages of 60, 60 and 10.
  for (qsizetype i = 0; i < lines.size(); i += job.linesPerPage)
    job.pages.push_back(lines.mid(i, job.linesPerPage));
  // An empty text still gives the printer one blank page.
  if (job.pages.empty()) job.pages.push_back(QStringList());
  std::string err;
  if (!Printer::PrintText(printer, job, err)) {
    Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  Ui::MsgBox(QStringLiteral("Printing complete"), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
}

void frmEdit::SavePlacementAsIs() {
  // Close keeps the window's place as it is, maximised or not.
  const auto tw = [](int px) { return QString::number(static_cast<long long>(px) * Settings::kTwipsPerPixel); };
  Settings::SaveSetting(QStringLiteral("frmEdit"), QStringLiteral("Left"), tw(x()));
  Settings::SaveSetting(QStringLiteral("frmEdit"), QStringLiteral("Top"), tw(y()));
  Settings::SaveSetting(QStringLiteral("frmEdit"), QStringLiteral("Height"), tw(height()));
  Settings::SaveSetting(QStringLiteral("frmEdit"), QStringLiteral("Width"), tw(width()));
}

// The way out shared by Close, Exit and the window manager. The question comes up just for an
// editable text with unsaved changes, and the window is then hidden, which ends its use but keeps
// the object.
void frmEdit::CloseEditor() {
  SavePlacementAsIs();
  if (!Locked() && !ChangesSaved) {
    if (Ui::MsgBox(QStringLiteral("Save Changes?"), Ui::Buttons::YesNo, Ui::Icon::None, Ui::kTitle) ==
        Ui::Answer::Yes)
      SaveFromMenu();
  }
  hide();
}

void frmEdit::mnuCloseEditor_Click() { CloseEditor(); }
void frmEdit::mnuExit_Click() { CloseEditor(); }

void frmEdit::closeEvent(QCloseEvent* e) {
  // Closed by the window manager: the same as Close, question included.
  if (isVisible()) CloseEditor();
  e->accept();
}

void frmEdit::resizeEvent(QResizeEvent* e) { QMainWindow::resizeEvent(e); }

void frmEdit::mnuCopy_Click() {
  QClipboard* cb = QApplication::clipboard();
  cb->clear();
  cb->setText(Selected(txtEdit));
  // Copy and Cut switch themselves off and Paste on; mnuPaste_Click turns the three back the other
  // way.
  Item("mnuCut")->setEnabled(false);
  Item("mnuCopy")->setEnabled(false);
  Item("mnuPaste")->setEnabled(true);
}

void frmEdit::mnuCut_Click() {
  QClipboard* cb = QApplication::clipboard();
  cb->clear();
  cb->setText(Selected(txtEdit));
  StoreOldText();
  if (!Locked()) {
    // textCursor() returns a copy. Its edits reach the document, but the visible cursor follows
    // only once the copy is set back.
    QTextCursor c = txtEdit->textCursor();
    c.removeSelectedText();
    txtEdit->setTextCursor(c);
  }
  Item("mnuCut")->setEnabled(false);
  Item("mnuCopy")->setEnabled(false);
  Item("mnuPaste")->setEnabled(true);
}

void frmEdit::mnuPaste_Click() {
  // Stored before the selection is removed, so one Undo can bring back the replaced text along
  // with taking out the pasted one.
  StoreOldText();
  if (!Locked()) {
    QTextCursor c = txtEdit->textCursor();
    c.removeSelectedText();
    const QString t = QApplication::clipboard()->text();
    if (!t.isEmpty()) c.insertText(t);
    txtEdit->setTextCursor(c);
  }
  Item("mnuCut")->setEnabled(true);
  Item("mnuCopy")->setEnabled(true);
  Item("mnuPaste")->setEnabled(false);
}

void frmEdit::mnuPageUp_Click() { SendKey(txtEdit, Qt::Key_PageUp); }
void frmEdit::mnuPageDown_Click() { SendKey(txtEdit, Qt::Key_PageDown); }

void frmEdit::mnuBackSpace_Click() {
  StoreOldText();
  SendKey(txtEdit, Qt::Key_Backspace);
}

// Goes to the start of the whole text, not of the line, and drops the selection, as the anchor
// moves along.
void frmEdit::mnuHome_Click() {
  QTextCursor c = txtEdit->textCursor();
  c.movePosition(QTextCursor::Start);
  txtEdit->setTextCursor(c);
}

void frmEdit::mnuEnd_Click() {
  QTextCursor c = txtEdit->textCursor();
  c.movePosition(QTextCursor::End);
  txtEdit->setTextCursor(c);
}

void frmEdit::mnuUndo_Click() {
  std::u16string t;
  // Undo reports false when it has no text to give, and the editor then stays as it is. A text
  // brought back counts as an unsaved change.
  if (undo_.Undo(t)) SetText(Q(t));
}

// The menu command starts afresh and asks for the text; F3 passes true and goes on from the last
// position.
void frmEdit::mnuSearchFind_Click() { FindText(false); }

void frmEdit::mnuSearchReplace_Click() {
  if (Locked()) return;
  Ui::ShowModal(diaReplace::Instance());
}

// FindString and FindPos carry the search from one call to the next. F3 without an earlier search
// text falls into the prompt as well, and after a cancelled prompt FindString is still empty, so
// the next F3 asks again.
void frmEdit::FindText(bool repeat) {
  if (!repeat) {
    FindString.clear();
    FindPos = 0;
  }
  if (FindString.isEmpty()) {
    dlgText* d = dlgText::Instance();
    d->setWindowTitle(QStringLiteral("Find Text"));
    d->txtEntry->clear();
    d->Tag.clear();
    Ui::ShowModal(d);
    if (d->Tag == QLatin1String("Canceled")) return;
    // The search text is held in capitals. A prompt closed without OK leaves an empty tag, which
    // ends the search below.
    FindString = Q(EditText::UpperAscii(U16(d->Tag)));
  }
  if (FindString.isEmpty()) return;
  // Text() swaps one separator for one '\n', so offsets in it are also cursor positions in the
  // document.
  const EditText::FindStep step = EditText::FindNext(U16(Text()), U16(FindString), FindPos);
  QTextCursor c = txtEdit->textCursor();
  c.setPosition(step.selStart);
  // KeepAnchor stretches the selection from the first position: a start of 10 and a length of 5
  // select positions 10 to 15.
  c.setPosition(step.selStart + step.selLength, QTextCursor::KeepAnchor);
  txtEdit->setTextCursor(c);
  FindPos = step.findPos;
}

bool frmEdit::eventFilter(QObject* watched, QEvent* event) {
  if (watched == txtEdit && event->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(event);
    if (k->key() == Qt::Key_F3) {
      FindText(true);
      StoreOldText();
      return true;
    }
    // Taken before the key reaches the box, so the snapshot holds the text without that keystroke.
    StoreOldText();
    const QString t = k->text();
    // Typed small letters go in as capitals and the original key is stopped. Shift is left out of
    // the test, so a small letter typed with Shift under Caps Lock is converted too, while Ctrl,
    // Alt and Meta combinations pass on as shortcuts. Pasted text does not come this way and keeps
    // its case.
    if (t.size() == 1 && t[0] >= QLatin1Char('a') && t[0] <= QLatin1Char('z') &&
        !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
      // In a locked text the letter is swallowed without effect; the check is needed because
      // insertText on a cursor ignores the read-only flag.
      if (!Locked()) {
        txtEdit->textCursor().insertText(Q(EditText::UpperAscii(U16(t))));
        txtEdit->ensureCursorVisible();
      }
      return true;
    }
  }
  return QMainWindow::eventFilter(watched, event);
}

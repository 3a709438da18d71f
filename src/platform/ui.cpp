/*
 * Puts questions to the user through Qt's dialogs, or to an installed Responder that answers in
 * their place. The dialog functions test g_responder before opening anything: when it is set they
 * fill a Prompt, pass it to Ask() and turn the Reply into the kind of result the Qt branch gives.
 * What Prompt::text holds depends on the kind: a message, a start folder, a font family or an
 * object name. Cancelling gives an empty text or list, or false with the caller's colour or font
 * left unchanged. ShowModal() does the same for the program's own windows.
 */
#include "platform/ui.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialog>
#include <QEventLoop>
#include <QDir>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QSpacerItem>
#include <QGridLayout>
#include <QFontMetrics>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QStringDecoder>
#include <QWidget>

#include "platform/cp1252.h"

namespace Ui {
namespace {
Responder* g_responder = nullptr;

QWidget* ParentWindow() {
  // Null when no window of the program is active; the dialog then opens without a parent.
  QWidget* w = QApplication::activeWindow();
  return w;
}

QMessageBox::StandardButtons QtButtons(Buttons b) {
  switch (b) {
    case Buttons::OK: return QMessageBox::Ok;
    case Buttons::OKCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case Buttons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case Buttons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Buttons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    case Buttons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
  }
  return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(Icon i) {
  switch (i) {
    case Icon::None: return QMessageBox::NoIcon;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::Exclamation: return QMessageBox::Warning;
    case Icon::Information: return QMessageBox::Information;
  }
  return QMessageBox::NoIcon;
}

// The answer when the box is closed without a button (Esc, close box).
Answer EscapeAnswer(Buttons b) {
  switch (b) {
    case Buttons::OK: return Answer::OK;
    case Buttons::YesNo: return Answer::No;
    case Buttons::AbortRetryIgnore: return Answer::Abort;
    // Covers the three kinds of box that have a Cancel button.
    default: return Answer::Cancel;
  }
}

// Uses g_responder without a test, so callers must have checked that one is installed.
Reply Ask(const Prompt& p) { return g_responder->Answer(p); }

// The prompt of a file dialog: its title, start folder and filter.
Prompt FilePrompt(Kind kind, const QString& title, const QString& dir, const QString& filter) {
  Prompt p;
  p.kind = kind;
  p.title = title;
  p.text = dir;
  p.filter = filter;
  p.buttons = Buttons::OKCancel;
  return p;
}

// Runs a window of the program modally until it is hidden or destroyed.
class HideWatcher : public QObject {
 public:
  explicit HideWatcher(QEventLoop* loop) : loop_(loop) {}
  bool eventFilter(QObject*, QEvent* e) override {
    if (e->type() == QEvent::Hide) loop_->quit();
    // The filter only watches; returning false lets the window handle the event as usual.
    return false;
  }

 private:
  QEventLoop* loop_;
};
}  // namespace

void SetResponder(Responder* responder) { g_responder = responder; }

int TitleWidth(const QString& title) {
  // The title bar's font is the window manager's; the application's bold font
  // is a fair stand-in. Room for the icon and the close button on top.
  QFont f = QApplication::font();
  f.setBold(true);
  // The sum is in pixels: a title 200 wide asks for 320.
  return QFontMetrics(f).horizontalAdvance(title) + 120;
}

// Call it before the box is shown, because changing window flags hides a visible window. The flags
// given replace the old ones, so the title and close button are named explicitly. The spacer takes
// a new last row across all columns and has no height, so it only sets a least width.
void ShapeMessageBox(QMessageBox& box) {
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  // A message box is as wide as its text; its title must show whole too.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(TitleWidth(box.windowTitle()), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}
Responder* CurrentResponder() { return g_responder; }

Answer MsgBox(const QString& text, Buttons buttons, Icon icon, const QString& title, int defaultButton) {
  if (g_responder) {
    Prompt p;
    p.kind = Kind::MsgBox;
    p.title = title;
    p.text = text;
    p.icon = icon;
    p.buttons = buttons;
    p.defaultButton = defaultButton;
    return Ask(p).answer;
  }
  QMessageBox box(QtIcon(icon), title, text, QtButtons(buttons), ParentWindow());
  // Without this Qt may take text that contains tags for rich text and not show it as written.
  box.setTextFormat(Qt::PlainText);
  ShapeMessageBox(box);
  if (defaultButton >= 1 && defaultButton <= 3) {
    // The buttons in the order they are named, for each kind of box.
    static const QMessageBox::StandardButton order[][3] = {
        {QMessageBox::Ok}, {QMessageBox::Ok, QMessageBox::Cancel}, {QMessageBox::Yes, QMessageBox::No},
        {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel}, {QMessageBox::Retry, QMessageBox::Cancel},
        {QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore}};
    // The value of the enum is the row number, so the rows must stay in the order of the Buttons
    // values.
    const int row = static_cast<int>(buttons);
    // defaultButton counts from 1: in the Yes, No, Cancel row, 2 reads index 1, which is No.
    // Unused places in the shorter rows are zero, which is NoButton, so asking for button 3 of an
    // OK and Cancel box leaves Qt's own default.
    if (order[row][defaultButton - 1] != QMessageBox::NoButton) box.setDefaultButton(order[row][defaultButton - 1]);
  }
  // Esc and the close box then answer No, in agreement with EscapeAnswer().
  if (buttons == Buttons::YesNo) box.setEscapeButton(QMessageBox::No);
  int r = box.exec();
  switch (r) {
    case QMessageBox::Ok: return Answer::OK;
    case QMessageBox::Cancel: return Answer::Cancel;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Retry: return Answer::Retry;
    case QMessageBox::Abort: return Answer::Abort;
    case QMessageBox::Ignore: return Answer::Ignore;
    default: return EscapeAnswer(buttons);
  }
}

// An empty result can mean either that the user cancelled or that an empty text was accepted;
// callers cannot tell the two apart by isEmpty().
QString InputBox(const QString& prompt, const QString& title, const QString& defaultText) {
  if (g_responder) {
    Prompt p;
    p.kind = Kind::InputBox;
    p.title = title;
    p.text = prompt;
    p.defaultText = defaultText;
    p.buttons = Buttons::OKCancel;
    Reply r = Ask(p);
    return r.answer == Answer::OK ? r.text : QString();
  }
  bool ok = false;
  QString s = QInputDialog::getText(ParentWindow(), title, prompt, QLineEdit::Normal, defaultText, &ok);
  return ok ? s : QString();
}

// A file dialog given no start folder starts in the user's home folder, not in
// whatever folder the program was started from (the build or program folder,
// full of the program's own support files).
namespace {
QString StartFolder(const QString& dir) { return dir.isEmpty() ? QDir::homePath() : dir; }
}  // namespace

QString GetOpenFileName(const QString& title, const QString& dirGiven, const QString& filter) {
  const QString dir = StartFolder(dirGiven);
  if (g_responder) {
    Reply r = Ask(FilePrompt(Kind::OpenFile, title, dir, filter));
    return r.answer == Answer::OK ? r.text : QString();
  }
  return QFileDialog::getOpenFileName(ParentWindow(), title, dir, filter);
}

QStringList GetOpenFileNames(const QString& title, const QString& dirGiven, const QString& filter) {
  const QString dir = StartFolder(dirGiven);
  if (g_responder) {
    Reply r = Ask(FilePrompt(Kind::OpenFiles, title, dir, filter));
    if (r.answer != Answer::OK) return {};
    // A responder may answer with a single name in text instead of filling files; it becomes a
    // list of one.
    if (r.files.isEmpty() && !r.text.isEmpty()) return {r.text};
    return r.files;
  }
  return QFileDialog::getOpenFileNames(ParentWindow(), title, dir, filter);
}

QString GetSaveFileName(const QString& title, const QString& dirGiven, const QString& filter,
                        bool confirmOverwrite) {
  const QString dir = StartFolder(dirGiven);
  if (g_responder) {
    Reply r = Ask(FilePrompt(Kind::SaveFile, title, dir, filter));
    return r.answer == Answer::OK ? r.text : QString();
  }
  QFileDialog::Options opts;
  // Affects only Qt's dialog; the responder's prompt does not carry confirmOverwrite.
  if (!confirmOverwrite) opts |= QFileDialog::DontConfirmOverwrite;
  return QFileDialog::getSaveFileName(ParentWindow(), title, dir, filter, nullptr, opts);
}

bool ChooseColor(const QString& title, int& colour) {
  if (g_responder) {
    Prompt p;
    p.kind = Kind::Color;
    p.title = title;
    p.buttons = Buttons::OKCancel;
    Reply r = Ask(p);
    if (r.answer != Answer::OK) return false;
    colour = r.colour;
    return true;
  }
  QColor c = QColorDialog::getColor(WinColor(colour), ParentWindow(), title);
  // Qt reports a cancelled colour dialog as an invalid colour.
  if (!c.isValid()) return false;
  colour = WinColorValue(c);
  return true;
}

// Red is in the lowest byte, then green, then blue; higher bits are ignored. 33023 gives red 255,
// green 128 and blue 0, and WinColorValue() goes back: 255 + 256 * 128 = 33023.
QColor WinColor(int colour) { return QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF); }

int WinColorValue(const QColor& c) { return c.red() + 256 * c.green() + 65536 * c.blue(); }

QString CoreText(std::string_view text) {
  // Stateless makes a sequence cut off at the end count as an error instead of being held for a
  // next call.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  // decode() converts only when its result is assigned to a QString, so this must come before
  // hasError() is asked.
  QString s = utf8.decode(bytes);
  if (!utf8.hasError()) return s;
  // One bad sequence sends the whole text through Cp1252, so a string is not decoded half one way
  // and half the other.
  return Cp1252::ToQString(text);
}

bool ChoosePrinter(QPrinter& printer, const QString& title) {
  if (g_responder) {
    Prompt p;
    p.kind = Kind::Printer;
    p.title = title;
    // The responder gets the caller's own printer, so it can set it up as the dialog would.
    p.printer = &printer;
    p.buttons = Buttons::OKCancel;
    return Ask(p).answer == Answer::OK;
  }
  QPrintDialog dlg(&printer, ParentWindow());
  dlg.setWindowTitle(title);
  return dlg.exec() == QDialog::Accepted;
}

bool ChooseFont(QString& family, double& points, const QString& title) {
  if (g_responder) {
    Prompt p;
    p.kind = Kind::Font;
    p.title = title;
    p.text = family;
    p.buttons = Buttons::OKCancel;
    Reply r = Ask(p);
    if (r.answer != Answer::OK) return false;
    family = r.fontName;
    points = r.fontPoints;
    return true;
  }
  QFont initial(family);
  // A size of zero or less is not valid for a font, so Qt's default size stands.
  if (points > 0) initial.setPointSizeF(points);
  bool ok = false;
  const QFont f = QFontDialog::getFont(&ok, initial, ParentWindow(), title);
  if (!ok) return false;
  family = f.family();
  points = f.pointSizeF();
  return true;
}

QAction* PopupMenu(QMenu* menu, const QPoint& globalPos) {
  if (!menu) return nullptr;
  if (g_responder) {
    Prompt p;
    p.kind = Kind::Popup;
    p.title = menu->title();
    p.text = menu->objectName();
    p.window = menu;
    const Reply r = Ask(p);
    if (r.answer != Answer::OK || r.text.isEmpty()) return nullptr;
    // Looks at the menu's direct entries only, not inside submenus. An entry that is disabled or
    // hidden cannot be chosen, just as with the mouse.
    for (QAction* a : menu->actions())
      if (a->objectName() == r.text && a->isEnabled() && a->isVisible()) {
        // exec() triggers the chosen action itself, so this branch must do so too for connected
        // slots to run.
        a->trigger();
        return a;
      }
    return nullptr;
  }
  return menu->exec(globalPos);
}

void Beep() {
  if (g_responder) {
    Prompt p;
    p.kind = Kind::Beep;
    Ask(p);
    return;
  }
  QApplication::beep();
}

void ShowModal(QWidget* window) {
  if (!window) return;
  if (g_responder) {
    // The window is shown as the user would see it; the responder works it and
    // returns. A window it left open is closed as by its close box.
    QPointer<QWidget> w(window);
    const Qt::WindowModality old = w->windowModality();
    w->setWindowModality(Qt::ApplicationModal);
    w->show();
    Prompt p;
    p.kind = Kind::Modal;
    p.title = w->windowTitle();
    p.text = w->objectName();
    p.window = w;
    Ask(p);
    // The responder may have destroyed the window, so the QPointer is tested again at each step. A
    // window can refuse close(), and hide() then takes it off the screen anyway.
    if (w && w->isVisible()) w->close();
    if (w && w->isVisible()) w->hide();
    if (w) w->setWindowModality(old);
    return;
  }
  // A QDialog brings its own modal loop, so only other widgets need the one below.
  if (auto* dlg = qobject_cast<QDialog*>(window)) {
    dlg->exec();
    return;
  }
  QPointer<QWidget> w(window);
  QEventLoop loop;
  HideWatcher watcher(&loop);
  Qt::WindowModality old = w->windowModality();
  // Set before show(), because a change of modality on a visible window takes effect only after it
  // is hidden and shown again.
  w->setWindowModality(Qt::ApplicationModal);
  w->installEventFilter(&watcher);
  // Ends the wait also when the window is destroyed, after which the QPointer is null and the
  // clean-up is skipped.
  QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
  w->show();
  // A window hidden again during show() has already called quit() with no loop running, so
  // entering the loop would wait for a Hide that has passed.
  if (w->isVisible()) loop.exec();
  if (w) {
    w->removeEventFilter(&watcher);
    // The window gets its former modality back, so a later plain show() does not block the rest of
    // the program.
    w->setWindowModality(old);
  }
}

}  // namespace Ui

/*
 * Plays the user in window tests: the chained Expect calls fill a queue of expected prompts with
 * prepared replies, and the program's prompts consume it from the front. While a ScriptedResponder
 * is installed, Answer records each prompt, compares it with the front expectation and returns the
 * reply, running a callback first for modal windows and printers. A mismatch is reported as a test
 * failure and answered Cancel, so the program under test can go on. GuiTestEnv supplies the
 * surroundings, pointing global paths, settings and hooks at temporary folders and clearing them
 * at its end.
 */
#include "gui/scripted_ui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QWidget>
#include <gtest/gtest.h>

#include "common/config.h"
#include "core/fixture_path.h"
#include "platform/app_path.h"
#include "platform/clock.h"
#include "platform/settings.h"
#include "platform/shell.h"

namespace testsupport {

// The switch has no default, which lets a compiler warn when Ui::Kind gains a value that is not
// named here; such a value reads "?".
const char* KindName(Ui::Kind k) {
  switch (k) {
    case Ui::Kind::MsgBox: return "MsgBox";
    case Ui::Kind::InputBox: return "InputBox";
    case Ui::Kind::OpenFile: return "OpenFile";
    case Ui::Kind::OpenFiles: return "OpenFiles";
    case Ui::Kind::SaveFile: return "SaveFile";
    case Ui::Kind::Color: return "Color";
    case Ui::Kind::Printer: return "Printer";
    case Ui::Kind::Modal: return "Modal";
    case Ui::Kind::Font: return "Font";
    case Ui::Kind::Popup: return "Popup";
    case Ui::Kind::Beep: return "Beep";
  }
  return "?";
}

// The window part is added only when the prompt carries one. A message box gives, for example,
// MsgBox title="Index" text="Done".
std::string Describe(const Ui::Prompt& p) {
  std::string s = KindName(p.kind);
  s += " title=\"" + p.title.toStdString() + "\" text=\"" + p.text.toStdString() + "\"";
  if (p.window) s += std::string(" window=") + p.window->metaObject()->className();
  return s;
}

// The earlier responder is kept so that the destructor can put it back; responders therefore nest,
// and must end in the reverse order of their creation.
ScriptedResponder::ScriptedResponder() {
  previous_ = Ui::CurrentResponder();
  Ui::SetResponder(this);
}

// The earlier responder returns first, then every expectation still queued is reported as a
// failure of its own, so one run lists them all.
ScriptedResponder::~ScriptedResponder() {
  Ui::SetResponder(previous_);
  for (const Expectation& e : queue_)
    ADD_FAILURE() << "Expected prompt never came: " << KindName(e.kind) << " matching \""
                  << e.match.toStdString() << "\"";
}

// Serves the kinds whose reply is known in advance: both callbacks stay empty, so Answer returns
// the reply as given. Kinds that need a callback push their entry themselves.
ScriptedResponder& ScriptedResponder::Expect(Ui::Kind kind, const QString& match, const Ui::Reply& reply) {
  queue_.push_back({kind, match, reply, {}, {}});
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectMsgBox(const QString& match, Ui::Answer answer) {
  Ui::Reply r;
  r.answer = answer;
  return Expect(Ui::Kind::MsgBox, match, r);
}

ScriptedResponder& ScriptedResponder::ExpectInput(const QString& match, const QString& text) {
  Ui::Reply r;
  r.text = text;
  return Expect(Ui::Kind::InputBox, match, r);
}

ScriptedResponder& ScriptedResponder::ExpectInputCancel(const QString& match) {
  Ui::Reply r;
  r.answer = Ui::Answer::Cancel;
  return Expect(Ui::Kind::InputBox, match, r);
}

// An empty path stands for a cancelled dialog, so one call covers both outcomes for the open and
// save dialogs.
static Ui::Reply PathReply(const QString& path) {
  Ui::Reply r;
  r.text = path;
  r.answer = path.isEmpty() ? Ui::Answer::Cancel : Ui::Answer::OK;
  return r;
}

ScriptedResponder& ScriptedResponder::ExpectOpenFile(const QString& path, const QString& match) {
  return Expect(Ui::Kind::OpenFile, match, PathReply(path));
}

ScriptedResponder& ScriptedResponder::ExpectOpenFiles(const QStringList& paths, const QString& match) {
  Ui::Reply r;
  r.files = paths;
  r.answer = paths.isEmpty() ? Ui::Answer::Cancel : Ui::Answer::OK;
  return Expect(Ui::Kind::OpenFiles, match, r);
}

ScriptedResponder& ScriptedResponder::ExpectSaveFile(const QString& path, const QString& match) {
  return Expect(Ui::Kind::SaveFile, match, PathReply(path));
}

ScriptedResponder& ScriptedResponder::ExpectColor(int colour, const QString& match) {
  Ui::Reply r;
  r.colour = colour;
  return Expect(Ui::Kind::Color, match, r);
}

ScriptedResponder& ScriptedResponder::ExpectColorCancel(const QString& match) {
  Ui::Reply r;
  r.answer = Ui::Answer::Cancel;
  return Expect(Ui::Kind::Color, match, r);
}

// The PDF path has to be set on the dialog's QPrinter, which exists only once the prompt comes, so
// it travels in a callback. The lambda holds its own copy of the path because it runs later, from
// Answer.
ScriptedResponder& ScriptedResponder::ExpectPrinter(const QString& pdfPath, const QString& match) {
  if (pdfPath.isEmpty()) {
    Ui::Reply r;
    r.answer = Ui::Answer::Cancel;
    return Expect(Ui::Kind::Printer, match, r);
  }
  return ExpectPrinterSetup(
      [pdfPath](QPrinter* p) {
        p->setOutputFormat(QPrinter::PdfFormat);
        p->setOutputFileName(pdfPath);
        return true;
      },
      match);
}

// No reply is prepared here: Answer makes one from what setup returns, OK for true and Cancel for
// false.
ScriptedResponder& ScriptedResponder::ExpectPrinterSetup(std::function<bool(QPrinter*)> setup,
                                                         const QString& match) {
  queue_.push_back({Ui::Kind::Printer, match, {}, {}, std::move(setup)});
  return *this;
}

ScriptedResponder& ScriptedResponder::ExpectFont(const QString& family, double points, const QString& match) {
  Ui::Reply r;
  r.fontName = family;
  r.fontPoints = points;
  return Expect(Ui::Kind::Font, match, r);
}

ScriptedResponder& ScriptedResponder::ExpectFontCancel(const QString& match) {
  Ui::Reply r;
  r.answer = Ui::Answer::Cancel;
  return Expect(Ui::Kind::Font, match, r);
}

ScriptedResponder& ScriptedResponder::ExpectPopup(const QString& item, const QString& match) {
  Ui::Reply r;
  r.text = item;
  r.answer = item.isEmpty() ? Ui::Answer::Cancel : Ui::Answer::OK;
  return Expect(Ui::Kind::Popup, match, r);
}

// The match is empty because a beep needs no text, yet it takes its place in the order like any
// prompt: a beep that is not expected next fails the test.
ScriptedResponder& ScriptedResponder::ExpectBeep() { return Expect(Ui::Kind::Beep, {}, Ui::Reply{}); }

ScriptedResponder& ScriptedResponder::ExpectModal(const QString& match, ModalFn fn) {
  queue_.push_back({Ui::Kind::Modal, match, {}, std::move(fn), {}});
  return *this;
}

// Includes message boxes that failed the test as unexpected, since Answer records a prompt before
// checking it.
QStringList ScriptedResponder::MessageTexts() const {
  QStringList r;
  for (const Ui::Prompt& p : prompts_)
    if (p.kind == Ui::Kind::MsgBox) r << p.text;
  return r;
}

// Texts and titles match on a part, but objectName and class name must be equal: "frmMain" does
// not match a class frmMainMap, though it does match a window titled "frmMain 2". Comparison is
// case sensitive.
static bool Matches(const QString& match, const Ui::Prompt& p) {
  if (match.isEmpty()) return true;
  if (p.text.contains(match) || p.title.contains(match)) return true;
  if (p.window) {
    if (p.window->objectName() == match) return true;
    if (QString::fromLatin1(p.window->metaObject()->className()) == match) return true;
    if (p.window->windowTitle().contains(match)) return true;
  }
  return false;
}

Ui::Reply ScriptedResponder::Answer(const Ui::Prompt& prompt) {
  // Growing the vector can move its elements, so a reference taken from Prompts() may not survive
  // the next prompt.
  prompts_.push_back(prompt);
  Ui::Reply cancel;
  cancel.answer = Ui::Answer::Cancel;
  if (queue_.empty()) {
    ADD_FAILURE() << "Unexpected prompt: " << Describe(prompt);
    return cancel;
  }
  // On a mismatch the front expectation stays queued. If its prompt comes later it is still
  // answered; if not, the destructor reports it as well.
  if (queue_.front().kind != prompt.kind || !Matches(queue_.front().match, prompt)) {
    ADD_FAILURE() << "Unexpected prompt: " << Describe(prompt) << "\n  next expected: "
                  << KindName(queue_.front().kind) << " matching \"" << queue_.front().match.toStdString()
                  << "\"";
    return cancel;
  }
  // Taken off the queue before it runs: a modal callback may cause prompts of its own.
  Expectation e = std::move(queue_.front());
  queue_.pop_front();
  // The callback works the window while the program waits for this reply, so clicks in it run the
  // real handlers and may re-enter Answer.
  if (prompt.kind == Ui::Kind::Modal) {
    if (e.modal) e.modal(prompt.window);
    return e.reply;
  }
  if (prompt.kind == Ui::Kind::Printer && e.printer) {
    Ui::Reply r;
    r.answer = e.printer(prompt.printer) ? Ui::Answer::OK : Ui::Answer::Cancel;
    return r;
  }
  return e.reply;
}

// ---------------------------------------------------------------------------

GuiTestEnv::GuiTestEnv() {
  EXPECT_TRUE(dir_.isValid());
  EXPECT_TRUE(settings_.isValid());
  QDir support(QString::fromStdString(SupportPath()));
  // Only plain files at the top level are taken; subfolders of the support folder are left out.
  for (const QString& name : support.entryList(QDir::Files))
    QFile::copy(support.filePath(name), dir_.filePath(name));
  App::SetPath(dir_.path());
  App::SetLockFolder(settings_.path());
  Settings::SetStoreFile(SettingsFile());
  Config::SupportPath = QFile::encodeName(dir_.path()).toStdString() + "/";
  Config::HelpFile = QFile::encodeName(dir_.filePath("Kormanet.html")).toStdString();
  Config::EllipsoidA = 6378137.0;
  Config::EllipsoidE2 = 0.00669438002290;
  // Derived from the line above so that the two always agree: 0.00669438 / 0.99330562 is about
  // 0.0067395.
  Config::EllipsoidEp2 = Config::EllipsoidE2 / (1.0 - Config::EllipsoidE2);
  // No test opens a browser or waits on the clock unless it asks to.
  Shell::SetOpenHook([](const QUrl&) { return true; });
  Clock::SetWaitHook([](int) {});
}

// Global values are cleared, not returned to what they were before, so two environments must not
// overlap. The Ini texts are cleared too, although the constructor sets none, to keep values read
// in one test out of the next. All this runs before the temporary folders are removed with the
// members.
GuiTestEnv::~GuiTestEnv() {
  Clock::SetWaitHook({});
  Shell::SetOpenHook({});
  Settings::SetStoreFile({});
  App::SetLockFolder({});
  App::SetPath({});
  Config::SupportPath.clear();
  Config::HelpFile.clear();
  Config::EllipsoidA = Config::EllipsoidE2 = Config::EllipsoidEp2 = 0.0;
  Config::IniState.clear();
  Config::IniCountry.clear();
  Config::IniHemi1.clear();
  Config::IniHemi2.clear();
  Config::IniGroup.clear();
  Config::IniAgency.clear();
  Config::IniCOP.clear();
  Config::IniUnits.clear();
}

std::string GuiTestEnv::DirBytes() const { return QFile::encodeName(dir_.path()).toStdString(); }

std::string GuiTestEnv::FilePathBytes(const QString& name) const {
  return QFile::encodeName(dir_.filePath(name)).toStdString();
}

// The file is closed when f goes out of scope, so its bytes are on hand for whoever opens the
// returned path.
QString GuiTestEnv::Write(const QString& name, const std::string& bytes) const {
  QString path = dir_.filePath(name);
  QDir().mkpath(QFileInfo(path).absolutePath());
  QFile f(path);
  EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
  f.write(bytes.data(), static_cast<qint64>(bytes.size()));
  return path;
}

}  // namespace testsupport

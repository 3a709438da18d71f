#pragma once
// Window tests: a scripted Ui responder and a temporary program folder.
//
//   #include "gui/scripted_ui.h"
//
//   TEST(Reindex, TellsWhenDone) {
//     testsupport::GuiTestEnv env;                   // temp program folder, settings store,
//                                                    // support files, GRS 80 ellipsoid
//     testsupport::ScriptedResponder ui;             // installed until the end of the scope
//     ui.ExpectOpenFile(env.File("md.dat"))          // answers the next open-file dialog
//       .ExpectMsgBox("Index file created.")         // a message box whose text or title
//                                                    // contains this; answered OK
//       .ExpectMsgBox("Replace it?", Ui::Answer::No) // answered No
//       .ExpectModal("frmSelectPoints", [](QWidget* w) {
//          // fill controls, then press a button: the window's handlers run as usual
//          w->findChild<QPushButton*>("cmdOkay")->click();
//        });
//     frmMain main;
//     main.mnuOpenDat_Click();
//     EXPECT_EQ(ui.Pending(), 0);                    // (the destructor checks this too)
//     EXPECT_EQ(ui.Prompts()[1].icon, Ui::Icon::Information);
//   }
//
// Expectations are consumed in order. A prompt that does not match the next
// expectation (kind and substring), or comes when none is left, fails the test
// (ADD_FAILURE) and is answered Cancel; expectations left at the destructor fail it
// too. An empty match text matches any prompt of that kind. Every prompt is
// recorded in Prompts(), expected or not. A Modal expectation matches the window's
// objectName, class name or title; when the callback returns and the window is
// still showing, it is closed as by its close box. The callback may cause further
// prompts; they take the following expectations.
#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/ui.h"

class QPrinter;
class QWidget;

namespace testsupport {

class ScriptedResponder : public Ui::Responder {
 public:
  using ModalFn = std::function<void(QWidget*)>;
  using PrinterFn = std::function<void(QPrinter*)>;

  ScriptedResponder();            // installs itself (Ui::SetResponder)
  ~ScriptedResponder() override;  // uninstalls; fails on unconsumed expectations

  ScriptedResponder(const ScriptedResponder&) = delete;
  ScriptedResponder& operator=(const ScriptedResponder&) = delete;

  // A message box whose text or title contains match; answered with answer.
  ScriptedResponder& ExpectMsgBox(const QString& match, Ui::Answer answer = Ui::Answer::OK);
  // An input box whose prompt or title contains match; answered with text (OK).
  ScriptedResponder& ExpectInput(const QString& match, const QString& text);
  ScriptedResponder& ExpectInputCancel(const QString& match = {});
  // File dialogs, answered with a path; an empty path cancels. match: the title.
  ScriptedResponder& ExpectOpenFile(const QString& path, const QString& match = {});
  ScriptedResponder& ExpectOpenFiles(const QStringList& paths, const QString& match = {});
  ScriptedResponder& ExpectSaveFile(const QString& path, const QString& match = {});
  // Colour dialog: answered with colour (Windows form), or cancelled.
  ScriptedResponder& ExpectColor(int colour, const QString& match = {});
  ScriptedResponder& ExpectColorCancel(const QString& match = {});
  // Printer dialog: the printer is set to write a PDF at pdfPath; an empty path cancels.
  ScriptedResponder& ExpectPrinter(const QString& pdfPath, const QString& match = {});
  // Printer dialog with a setup of one's own (return true for OK).
  ScriptedResponder& ExpectPrinterSetup(std::function<bool(QPrinter*)> setup, const QString& match = {});
  // Font dialog: answered with a font, or cancelled. match: the title or the
  // family shown.
  ScriptedResponder& ExpectFont(const QString& family, double points, const QString& match = {});
  ScriptedResponder& ExpectFontCancel(const QString& match = {});
  // A popup menu (match: its objectName or title); the item named item (its
  // objectName) is chosen; an empty item dismisses the menu.
  ScriptedResponder& ExpectPopup(const QString& item, const QString& match = {});
  // The system's beep.
  ScriptedResponder& ExpectBeep();
  // A window shown modally through Ui::ShowModal; fn works it.
  ScriptedResponder& ExpectModal(const QString& match, ModalFn fn);
  // Any kind, with a prepared reply.
  ScriptedResponder& Expect(Ui::Kind kind, const QString& match, const Ui::Reply& reply);

  // Every prompt seen so far, in order.
  const std::vector<Ui::Prompt>& Prompts() const { return prompts_; }
  // Expectations not yet consumed.
  int Pending() const { return static_cast<int>(queue_.size()); }
  // Texts of the message boxes seen, in order (a short way to compare).
  QStringList MessageTexts() const;

  Ui::Reply Answer(const Ui::Prompt& prompt) override;

 private:
  struct Expectation {
    Ui::Kind kind;
    QString match;
    Ui::Reply reply;
    ModalFn modal;
    std::function<bool(QPrinter*)> printer;
  };
  std::deque<Expectation> queue_;
  std::vector<Ui::Prompt> prompts_;
  Ui::Responder* previous_ = nullptr;
};

// Describes a prompt for failure messages.
std::string Describe(const Ui::Prompt& p);
const char* KindName(Ui::Kind k);

// A temporary program folder holding copies of the shipped support files and
// Kormanet.ini; App::SetPath and the settings store (a file in a second temporary
// folder) point there, Config::SupportPath is the folder with a trailing "/", the
// ellipsoid is GRS 80, and the single-instance lock lives in the temporary folder.
// Everything is put back at destruction.
class GuiTestEnv {
 public:
  GuiTestEnv();
  ~GuiTestEnv();
  GuiTestEnv(const GuiTestEnv&) = delete;
  GuiTestEnv& operator=(const GuiTestEnv&) = delete;

  QString Dir() const { return dir_.path(); }              // the program folder
  std::string DirBytes() const;                             // the same as bytes
  QString File(const QString& name) const { return dir_.filePath(name); }
  std::string FilePathBytes(const QString& name) const;  // File(name) as local 8-bit bytes
  QString SettingsFile() const { return settings_.filePath("settings.ini"); }
  // Writes bytes to a file in the program folder (name may hold subfolders).
  QString Write(const QString& name, const std::string& bytes) const;

 private:
  QTemporaryDir dir_;
  QTemporaryDir settings_;
};

}  // namespace testsupport

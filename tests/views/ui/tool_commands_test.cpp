// Main-window commands of the editor and the problem-character report.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "gui/scripted_ui.h"
#include "views/ui/frm_edit.h"
#include "views/ui/frm_view.h"
#include "views/prob_char.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

TEST(StreetAtlasCommands, MissingFileIsReported) {
  GuiTestEnv env;
  frmMain main;
  // Covers a null name and a name with no file behind it. Each command must answer with its own
  // message, hence two expected boxes per pass.
  for (const QString& sa6 : {QString(), env.File("none_sa6.txt")}) {
    main.SA6File = sa6;
    ScriptedResponder ui;
    ui.ExpectMsgBox("File not found!").ExpectMsgBox("File not found!");
    main.mnuEditSA_Click();
    main.mnuViewSAFile_Click();
  }
}

TEST(StreetAtlasCommands, EditAndViewOpenTheEditor) {
  GuiTestEnv env;
  frmMain main;
  const QString real = env.Write("md_sa6.txt", "P1|A\r\n");
  main.SA6File = env.File("md_SA6.txt");  // found without regard to case
  for (bool edit : {true, false}) {
    ScriptedResponder ui;
    ui.ExpectModal("frmEdit", [&](QWidget* w) {
      // The title and FileName() carry the name as it stands on disk, md_sa6.txt, not the
      // md_SA6.txt that was set in SA6File.
      EXPECT_EQ(w->windowTitle(), "Edit Street Atlas File - " + real);
      // Both commands open the same form; only the lock tells viewing from editing.
      EXPECT_EQ(frmEdit::Instance()->Locked(), !edit);
      EXPECT_EQ(frmEdit::Instance()->FileName(), real);
      // Closes the form from inside the modal callback, so the command can return and the next
      // pass can open it again.
      frmEdit::Instance()->mnuCloseEditor_Click();
    });
    if (edit)
      main.mnuEditSA_Click();
    else
      main.mnuViewSAFile_Click();
  }
}

class ProbCharCommandTest : public ::testing::Test {
 protected:
  // Declared before main_, so the environment is built before the window and destroyed after it.
  GuiTestEnv env_;
  frmMain main_;
};

TEST_F(ProbCharCommandTest, ReportBesideTheFileShownInTheViewer) {
  // The folder has a dot and the file has no extension. The report name must come from the file
  // name alone: cutting the whole path at its last dot would give v1-rpt.txt instead of
  // v1.2/sample-rpt.txt.
  QDir().mkpath(env_.Dir() + "/v1.2");
  std::string bytes = "A\tB\r\n";
  bytes += std::string(2500, 'x');
  const QString file = env_.Write("v1.2/sample", bytes);
  const QString report = env_.File("v1.2/sample-rpt.txt");
  // A viewer left with another caption (the index view's) before.
  frmView::Instance()->setWindowTitle("Index File - " + env_.File("md.ndx"));
  ScriptedResponder ui;
  ui.ExpectOpenFile(file, "Open Text File").ExpectModal("frmView", [&](QWidget* w) {
    auto* v = static_cast<frmView*>(w);
    EXPECT_EQ(v->TextBytes(), WriteDesc::ProblemCharReport(bytes));
    EXPECT_EQ(v->Tag, report);
    EXPECT_EQ(v->windowTitle(), "Problem Characters - " + report);
    // The progress dialog must be gone by the time the viewer opens, not just when the command
    // ends.
    EXPECT_FALSE(dlgProcessing::Instance()->isVisible());
    v->mnuExit_Click();
  });
  main_.mnuFindProbChar_Click();
  std::string written;
  ASSERT_TRUE(Text::ReadFileBytes(QFile::encodeName(report).toStdString(), written));
  EXPECT_EQ(written, WriteDesc::ProblemCharReport(bytes));
  // 2505 bytes: the bar went from 1 to its maximum of 2.
  dlgProcessing* d = dlgProcessing::Instance();
  // The dialog is a shared instance, so its texts and bar values can still be read after it was
  // hidden.
  EXPECT_EQ(d->lblProcessing->text(), "Checking file byte-by-byte");
  EXPECT_EQ(d->lblInfo->text(), "This may take some time - be patient...");
  EXPECT_EQ(d->Prgb->maximum(), 2);
  EXPECT_EQ(d->Prgb->value(), 2);
  EXPECT_EQ(d->windowModality(), Qt::NonModal);
  EXPECT_EQ(ui.Prompts()[0].filter.contains("*.rpt"), true);
}

TEST_F(ProbCharCommandTest, SmallFileShowsNoProgressAndCancelIsSilent) {
  const QString file = env_.Write("small.txt", std::string(1000, 'y'));
  dlgProcessing* d = dlgProcessing::Instance();
  // Marker text in the shared dialog: if the run on 1000 bytes set its own progress lines, the
  // marker would be gone.
  d->SetLines("untouched", "");
  ScriptedResponder ui;
  // The empty answer cancels the first call, and no box is scripted for it; the second call gets
  // the real file.
  ui.ExpectOpenFile("")
      .ExpectOpenFile(file)
      .ExpectModal("frmView", [](QWidget* w) { static_cast<frmView*>(w)->mnuExit_Click(); });
  main_.mnuFindProbChar_Click();
  main_.mnuFindProbChar_Click();
  EXPECT_EQ(d->lblProcessing->text(), "untouched");
  // The report is written even when no progress is shown.
  EXPECT_TRUE(QFile::exists(env_.File("small-rpt.txt")));
}

TEST_F(ProbCharCommandTest, UnwritableReportFolderIsReported) {
  QDir().mkpath(env_.Dir() + "/ro");
  const QString file = env_.Write("ro/in.txt", "abc\r\n");
  // A folder in the report's place makes the report impossible to write.
  QDir().mkpath(env_.Dir() + "/ro/in-rpt.txt/sub");
  ScriptedResponder ui;
  ui.ExpectOpenFile(file).ExpectMsgBox("");
  main_.mnuFindProbChar_Click();
  // The file prompt and the error box. ASSERT ends the test here if the box is absent, before
  // index 1 is read.
  ASSERT_EQ(ui.Prompts().size(), 2u);
  EXPECT_EQ(ui.Prompts()[1].title, "Find Problem Characters");
  EXPECT_EQ(ui.Prompts()[1].icon, Ui::Icon::Critical);
}

}  // namespace

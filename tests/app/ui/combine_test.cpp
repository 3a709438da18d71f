// Combining datasheet files through the main window: the command and its file picker.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/ui/frm_get_file.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// Shows the folder in the picker, selects the named files and presses OK.
ScriptedResponder::ModalFn PickAndOk(const QString& folder, QStringList names) {
  // Captured by value, because the handler runs later, when the arguments of this call may be
  // gone.
  return [folder, names](QWidget* w) {
    auto* p = static_cast<frmGetFile*>(w);
    EXPECT_EQ(p->windowTitle(), "Select .dat Files to Combine");
    p->dirDirectory_Change(folder);
    // The picker is one shared instance that keeps its selection between uses, so files left
    // selected by an earlier test would be combined too.
    p->filFiles->clearSelection();
    for (const QString& n : names) {
      auto found = p->filFiles->findItems(n, Qt::MatchExactly);
      // ASSERT leaves only this handler, before OK is pressed, and so keeps found[0] from being
      // read on an empty list.
      ASSERT_EQ(found.size(), 1) << n.toStdString();
      found[0]->setSelected(true);
    }
    p->cmdOK->click();
  };
}

// Gives each test a main window and a folder "sources" of its own. Targets mostly go to the folder
// above it, so that they do not turn up in the picker's list.
class CombineCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src_ = env_.Dir() + "/sources";
    QDir().mkpath(src_);
    // Datasheet files (a start line first), one with a lone CR and one whose
    // last line has no line end.
    env_.Write("sources/a.dat", "1      A1\r\nA2");
    env_.Write("sources/b.dat", "1      B1\r\nB2\rB3\r\n");
    env_.Write("sources/C.DAT", "1      C1\r\n");
    env_.Write("sources/notes.txt", "not a datasheet file\r\n");
  }
  std::string Bytes(const QString& path) {
    std::string s;
    // encodeName turns the Qt path into the bytes the file system uses, as the reader takes a
    // plain std::string.
    Text::ReadFileBytes(QFile::encodeName(path).toStdString(), s);
    return s;
  }
  // Declared before main_, so the environment is built before the main window and destroyed after
  // it.
  GuiTestEnv env_;
  QString src_;
  frmMain main_;
};

TEST_F(CombineCommandTest, PickedFilesAreJoinedInListOrder) {
  const QString target = env_.Dir() + "/all";  // the default extension is added
  ScriptedResponder ui;
  ui.ExpectSaveFile(target, "Create Combined Dat File")
      .ExpectModal("frmGetFile", [&](QWidget* w) {
        auto* p = static_cast<frmGetFile*>(w);
        p->dirDirectory_Change(src_);
        EXPECT_EQ(p->lblDirName->text(), src_);
        QStringList names;
        for (int i = 0; i < p->filFiles->count(); ++i) names << p->filFiles->item(i)->text();
        // Capitals sort before small letters, the extension matches in any case, and notes.txt is
        // left out.
        EXPECT_EQ(names, QStringList({"C.DAT", "a.dat", "b.dat"}));
        // The files are named in the reverse of the list's order, so the result below shows that
        // the list decides and not the order of selection.
        PickAndOk(src_, {"b.dat", "a.dat", "C.DAT"})(w);
      })
      .ExpectMsgBox("Files combined.");
  main_.mnuCombineDat_Click();
  EXPECT_EQ(ui.Prompts().back().title, "Combine .dat Files");
  // The missing line end after A2 is added and the lone CR after B2 becomes CR LF, so no line runs
  // into the next file's first line.
  EXPECT_EQ(Bytes(target + ".dat"), "1      C1\r\n1      A1\r\nA2\r\n1      B1\r\nB2\r\nB3\r\n");
  EXPECT_FALSE(frmGetFile::Instance()->isVisible());
  // An OK leaves the tag empty; the cancelled uses below leave "Canceled", which tells the two
  // apart.
  EXPECT_EQ(frmGetFile::Instance()->Tag, "");
}

TEST_F(CombineCommandTest, ExistingTargetIsReplacedOnlyWhenConfirmed) {
  const QString target = env_.Write("old.dat", "OLD\r\n");
  {
    // The block ends this responder before the next one is set up for the second run.
    ScriptedResponder ui;
    ui.ExpectSaveFile(target).ExpectMsgBox("already exists", Ui::Answer::No);
    main_.mnuCombineDat_Click();
    EXPECT_EQ(Bytes(target), "OLD\r\n");
    // Prompt 0 is the save dialog, so the question is prompt 1.
    EXPECT_EQ(ui.Prompts().at(1).defaultButton, 2);  // Enter answers No
  }
  ScriptedResponder ui;
  ui.ExpectSaveFile(target)
      .ExpectMsgBox("already exists", Ui::Answer::Yes)
      .ExpectModal("frmGetFile", PickAndOk(src_, {"a.dat"}))
      .ExpectMsgBox("Files combined.");
  main_.mnuCombineDat_Click();
  EXPECT_EQ(Bytes(target), "1      A1\r\nA2\r\n");
}

TEST_F(CombineCommandTest, CancelEscAndCloseBoxLeaveEverythingAsItWas) {
  const QString target = env_.Dir() + "/new.dat";
  // Button, Esc and close box must all count as cancelling, with the same tag and no file written.
  const std::function<void(frmGetFile*)> ways[] = {
      [](frmGetFile* p) { p->cmdCancel->click(); },
      [](frmGetFile* p) { QTest::keyClick(p, Qt::Key_Escape); },
      [](frmGetFile* p) { p->close(); },
  };
  for (const auto& way : ways) {
    ScriptedResponder ui;
    ui.ExpectSaveFile(target).ExpectModal("frmGetFile", [&](QWidget* w) {
      auto* p = static_cast<frmGetFile*>(w);
      p->dirDirectory_Change(src_);
      // A file is selected, so it is the cancelling that prevents the target and not an empty
      // selection.
      p->filFiles->item(1)->setSelected(true);
      way(p);
      EXPECT_FALSE(p->isVisible());
    });
    main_.mnuCombineDat_Click();
    EXPECT_EQ(frmGetFile::Instance()->Tag, "Canceled");
    EXPECT_FALSE(QFileInfo::exists(target));
  }
  // Cancelling the save dialog ends the command silently.
  ScriptedResponder ui;
  // An empty name stands for the cancelled dialog; no picker is expected after it.
  ui.ExpectSaveFile("");
  main_.mnuCombineDat_Click();
}

TEST_F(CombineCommandTest, FailedOkKeepsThePickerOpenAndTheTargetUntouched) {
  const QString target = env_.Write("keep.dat", "KEEP\r\n");
  ScriptedResponder ui;
  // The last expectation, the message naming b.dat, is met while the picker's handler is still
  // running, because pressing OK there raises it.
  ui.ExpectSaveFile(target)
      .ExpectMsgBox("already exists", Ui::Answer::Yes)
      .ExpectModal("frmGetFile", [&](QWidget* w) {
        auto* p = static_cast<frmGetFile*>(w);
        p->dirDirectory_Change(src_);
        p->filFiles->clearSelection();
        p->filFiles->findItems("a.dat", Qt::MatchExactly)[0]->setSelected(true);
        p->filFiles->findItems("b.dat", Qt::MatchExactly)[0]->setSelected(true);
        QFile::remove(src_ + "/b.dat");  // gone after the list was filled
        p->cmdOK->click();
        EXPECT_TRUE(p->isVisible());
        // The selection still holds both files, so the user can correct it and try again.
        EXPECT_EQ(p->SelectedFiles().size(), 2);
        // The picker stays open after the failure, and the command returns only once it is closed.
        p->cmdCancel->click();
      })
      .ExpectMsgBox("b.dat");
  main_.mnuCombineDat_Click();
  // Counted from 0: save dialog, question, picker, error message.
  EXPECT_TRUE(ui.Prompts()[3].title.startsWith("Error No."));
  EXPECT_EQ(Bytes(target), "KEEP\r\n");
  EXPECT_EQ(QDir(env_.Dir()).entryList({"keep.dat*"}, QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(CombineCommandTest, EnterOnAFolderOpensItAndCombinesNothing) {
  const QString target = env_.Dir() + "/enter.dat";
  // Made before the picker reads the folder, so that "deeper" is in its list.
  QDir().mkpath(src_ + "/deeper");
  ScriptedResponder ui;
  ui.ExpectSaveFile(target).ExpectModal("frmGetFile", [&](QWidget* w) {
    auto* p = static_cast<frmGetFile*>(w);
    p->dirDirectory_Change(src_);
    // With a file selected, an Enter that reached the OK button would combine it and create the
    // target, which the last check rules out.
    p->filFiles->findItems("a.dat", Qt::MatchExactly)[0]->setSelected(true);
    // Enter must arrive at the folder list with "deeper" as its current item, as it does for a
    // user who moved there by keyboard.
    p->dirDirectory->setFocus();
    p->dirDirectory->setCurrentItem(p->dirDirectory->findItems("deeper", Qt::MatchExactly)[0]);
    QTest::keyClick(p->dirDirectory, Qt::Key_Return);
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->Folder(), src_ + "/deeper");
    p->cmdCancel->click();
  });
  main_.mnuCombineDat_Click();
  EXPECT_FALSE(QFileInfo::exists(target));
}

TEST_F(CombineCommandTest, SecondUseKeepsFolderAndSelection) {
  const QString target = env_.Dir() + "/second.dat";
  {
    ScriptedResponder ui;
    ui.ExpectSaveFile(target).ExpectModal("frmGetFile", [&](QWidget* w) {
      auto* p = static_cast<frmGetFile*>(w);
      p->dirDirectory_Change(src_);
      p->filFiles->clearSelection();
      p->filFiles->findItems("b.dat", Qt::MatchExactly)[0]->setSelected(true);
      // Cancelling drops the command but not the picker's folder and selection, which the second
      // use relies on.
      p->cmdCancel->click();
    });
    main_.mnuCombineDat_Click();
  }
  ScriptedResponder ui;
  ui.ExpectSaveFile(target)
      .ExpectModal("frmGetFile", [&](QWidget* w) {
        auto* p = static_cast<frmGetFile*>(w);
        EXPECT_EQ(p->Folder(), src_);
        EXPECT_EQ(p->SelectedFiles(), QStringList({src_ + "/b.dat"}));
        // Nothing is chosen in this second use; OK works on what was kept, and the bytes below are
        // those of b.dat.
        p->cmdOK->click();
      })
      .ExpectMsgBox("Files combined.");
  main_.mnuCombineDat_Click();
  EXPECT_EQ(Bytes(target), "1      B1\r\nB2\r\nB3\r\n");
}

// The open file is both a source and the target, so its length and its marks change under the
// index. The command has to build the index again, which the second "Index file created." shows.
TEST_F(CombineCommandTest, OpenDatasheetFileIsSetUpAgainAfterwards) {
  testsupport::DatasheetFields first, second;
  first.Pid = "AA0001";
  second.Pid = "AA0002";
  const QString dat = env_.Write("sources/open.dat", testsupport::DatasheetText(first));
  env_.Write("sources/more.dat", testsupport::DatasheetText(second));
  main_.DatFile = dat;
  {
    ScriptedResponder ui;
    // The first index covers AA0001 alone; without it there would be no old state to replace.
    ui.ExpectMsgBox("Index file created.");
    main_.SetUpDatFile();
  }
  ScriptedResponder ui;
  ui.ExpectSaveFile(dat)
      .ExpectMsgBox("already exists", Ui::Answer::Yes)
      .ExpectModal("frmGetFile", PickAndOk(src_, {"more.dat", "open.dat"}))
      .ExpectMsgBox("Files combined.")
      .ExpectMsgBox("Index file created.");
  main_.mnuCombineDat_Click();
  std::vector<std::string> pids;
  for (const std::string& l : modVornex::IndexLines)
    if (modVornex::IsMarkLine(l)) pids.push_back(modVornex::LinePid(l));
  // more.dat comes before open.dat in the list, so the second sheet's PID leads. A stale index
  // would hold AA0001 only.
  EXPECT_EQ(pids, (std::vector<std::string>{"AA0002", "AA0001"}));
  // The index's end line records the combined file's length.
  std::uint64_t recorded = 0;
  // The end line is the one that is neither empty nor a mark line; without one, recorded stays 0
  // and the comparison fails.
  for (const std::string& l : modVornex::IndexLines)
    if (!l.empty() && !modVornex::IsMarkLine(l)) recorded = modVornex::LineOffset(l);
  EXPECT_EQ(recorded, static_cast<std::uint64_t>(QFileInfo(dat).size()));
  // The index lines are global, so they are emptied for the tests that follow.
  modVornex::IndexLines.clear();
}

}  // namespace

namespace {

// The picker's first use starts in the open datasheet file's folder (else the
// home folder), not the program folder, and never offers the program's own
// support files.
TEST_F(CombineCommandTest, PickerStartsWithTheUsersFilesAndHidesTheSupportFiles) {
  // Three starts: no file open, an open file whose folder is gone, and one whose folder exists.
  // Only the last gives the file's own folder.
  EXPECT_EQ(frmGetFile::StartFolder(""), QDir::homePath());
  EXPECT_EQ(frmGetFile::StartFolder(env_.Dir() + "/gone/md.dat"), QDir::homePath());
  EXPECT_EQ(frmGetFile::StartFolder(src_ + "/a.dat"), src_);
  env_.Write("mine.dat", "1      MINE\r\n");  // a datasheet file of the user's beside them
  // Asked before the command runs, because the command creates the picker. When an earlier test
  // has already used it, it keeps that folder, and the start folder cannot be checked.
  const bool firstUse = !frmGetFile::Exists();
  main_.DatFile = src_ + "/a.dat";
  ScriptedResponder ui;
  ui.ExpectSaveFile(env_.Dir() + "/out.dat").ExpectModal("frmGetFile", [&](QWidget* w) {
    auto* p = static_cast<frmGetFile*>(w);
    if (firstUse) {
      EXPECT_EQ(p->Folder(), src_);
    }
    p->dirDirectory_Change(env_.Dir());  // the program folder, which holds the support files
    QStringList names;
    for (int i = 0; i < p->filFiles->count(); ++i) names << p->filFiles->item(i)->text();
    // The support files there end in .dat too, such as Contrib.dat, so the extension alone would
    // not keep them out.
    EXPECT_EQ(names, QStringList({"mine.dat"}));
    p->cmdCancel->click();
  });
  main_.mnuCombineDat_Click();
}

}  // namespace

// Joining datasheet files: the line rule and the file operation.
#include "app/combine.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <filesystem>
#include <fstream>

#include "common/text.h"

namespace {

std::string Read(const std::string& path) {
  std::string s;
  EXPECT_TRUE(Text::ReadFileBytes(path, s)) << path;
  return s;
}
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

TEST(CombineLines, ByteRules) {
  struct Case { std::string in, out; };
  const Case cases[] = {
      {"", ""},
      {"A\r\nB\r\n", "A\r\nB\r\n"},
      {"A\rB\r", "A\r\nB\r\n"},                 // lone CR ends a line
      {"A\r\nB", "A\r\nB\r\n"},                 // last line without a line end
      {"A\nB\n", "A\nB\n\r\n"},                 // a lone LF stays inside the line
      {"A\n\r\nB", "A\n\r\nB\r\n"},
      {"\r\r\n", "\r\n\r\n"},                   // an empty line, then CR LF
      {"\r\n\r\n", "\r\n\r\n"},
      {"d\xE9j\xE0\x80\r\n", "d\xE9j\xE0\x80\r\n"},  // Windows-1252 bytes kept
      {std::string("a\0b\r", 4), std::string("a\0b\r\n", 5)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Combine::JoinedBytes(c.in), c.out) << c.in;
    // Fed one byte at a time (chunk edges anywhere) the result is the same.
    Combine::LineJoiner j;
    std::string out;
    for (char ch : c.in) j.Feed(std::string_view(&ch, 1), out);
    j.Finish(out);
    EXPECT_EQ(out, c.out) << c.in;
    // The same rule as the shared line reader.
    EXPECT_EQ(c.out, Text::JoinLinesCrLf(Text::SplitLines(c.in))) << c.in;
  }
}

class CombineFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.isValid());
    root_ = dir_.path().toStdString();
  }
  std::string P(const std::string& name) const { return root_ + "/" + name; }
  std::size_t Entries() const {
    std::size_t n = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(root_)) ++n;
    return n;
  }
  QTemporaryDir dir_;
  std::string root_;
};

TEST_F(CombineFilesTest, SourcesInListOrderIntoANewFile) {
  Write(P("b.dat"), "B1\r\nB2");
  Write(P("a.dat"), "A1\rA2\r\n");
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({P("b.dat"), P("a.dat"), P("b.dat")}, P("out.dat"), err)) << err;
  EXPECT_EQ(err, "");
  EXPECT_EQ(Read(P("out.dat")), "B1\r\nB2\r\nA1\r\nA2\r\nB1\r\nB2\r\n");
  EXPECT_EQ(Entries(), 3u);  // no work file left
}

TEST_F(CombineFilesTest, TargetAmongTheSourcesKeepsItsOldContentInItsPlace) {
  Write(P("a.dat"), "A\r\n");
  Write(P("t.dat"), "T\r\n");
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({P("a.dat"), P("t.dat")}, P("t.dat"), err)) << err;
  EXPECT_EQ(Read(P("t.dat")), "A\r\nT\r\n");
}

TEST_F(CombineFilesTest, NoSourcesGiveAnEmptyFile) {
  Write(P("t.dat"), "OLD\r\n");
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({}, P("t.dat"), err)) << err;
  EXPECT_EQ(Read(P("t.dat")), "");
}

TEST_F(CombineFilesTest, FailureLeavesTheTargetUntouched) {
  Write(P("a.dat"), "A\r\n");
  Write(P("t.dat"), "OLD\r\n");
  std::filesystem::create_directory(P("folder.dat"));
  struct Case { std::vector<std::string> sources; };
  const Case cases[] = {
      {{P("a.dat"), P("missing.dat")}},  // a source that does not exist
      {{P("a.dat"), P("folder.dat")}},   // a source that cannot be read
  };
  for (const Case& c : cases) {
    std::string err;
    int errNo = 0;
    EXPECT_FALSE(Combine::CombineFiles(c.sources, P("t.dat"), err, &errNo));
    EXPECT_NE(err, "");
    EXPECT_NE(errNo, 0);
    EXPECT_EQ(Read(P("t.dat")), "OLD\r\n");
    EXPECT_EQ(Entries(), 3u);
  }
  // A target in a folder that does not exist.
  std::string err;
  EXPECT_FALSE(Combine::CombineFiles({P("a.dat")}, P("nowhere/t.dat"), err));
  EXPECT_NE(err, "");
  // A read-only target (owner-write bit clear) is not replaced.
  std::filesystem::permissions(P("t.dat"), std::filesystem::perms::owner_write, std::filesystem::perm_options::remove);
  int errNo = 0;
  EXPECT_FALSE(Combine::CombineFiles({P("a.dat")}, P("t.dat"), err, &errNo));
  EXPECT_NE(err.find("read-only"), std::string::npos) << err;
  EXPECT_NE(errNo, 0);
  EXPECT_EQ(Read(P("t.dat")), "OLD\r\n");
  EXPECT_EQ(Entries(), 3u);
}

TEST_F(CombineFilesTest, ALinkedTargetReplacesTheFileItNames) {
  std::filesystem::create_directory(P("real"));
  Write(P("real/t.dat"), "OLD\r\n");
  Write(P("a.dat"), "A");
  std::filesystem::create_symlink(P("real/t.dat"), P("link.dat"));
  std::string err;
  ASSERT_TRUE(Combine::CombineFiles({P("a.dat")}, P("link.dat"), err)) << err;
  EXPECT_TRUE(std::filesystem::is_symlink(P("link.dat")));
  EXPECT_EQ(Read(P("real/t.dat")), "A\r\n");
}

}  // namespace

// ---------------------------------------------------------------------------
// The command and its file picker

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "app/ui/frm_get_file.h"
#include "app/ui/frm_main.h"
#include "gui/scripted_ui.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// Shows the folder in the picker, selects the named files and presses OK.
ScriptedResponder::ModalFn PickAndOk(const QString& folder, QStringList names) {
  return [folder, names](QWidget* w) {
    auto* p = static_cast<frmGetFile*>(w);
    EXPECT_EQ(p->windowTitle(), "Select .dat Files to Combine");
    p->dirDirectory_Change(folder);
    p->filFiles->clearSelection();
    for (const QString& n : names) {
      auto found = p->filFiles->findItems(n, Qt::MatchExactly);
      ASSERT_EQ(found.size(), 1) << n.toStdString();
      found[0]->setSelected(true);
    }
    p->cmdOK->click();
  };
}

class CombineCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    src_ = env_.Dir() + "/sources";
    QDir().mkpath(src_);
    env_.Write("sources/a.dat", "A1\r\nA2");
    env_.Write("sources/b.dat", "B1\rB2\r\n");
    env_.Write("sources/C.DAT", "C1\r\n");
    env_.Write("sources/notes.txt", "not a datasheet file\r\n");
  }
  std::string Bytes(const QString& path) {
    std::string s;
    Text::ReadFileBytes(QFile::encodeName(path).toStdString(), s);
    return s;
  }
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
        EXPECT_EQ(names, QStringList({"C.DAT", "a.dat", "b.dat"}));
        PickAndOk(src_, {"b.dat", "a.dat", "C.DAT"})(w);
      })
      .ExpectMsgBox("Files combined.");
  main_.mnuCombineDat_Click();
  EXPECT_EQ(ui.Prompts().back().title, "Combine .dat Files");
  EXPECT_EQ(Bytes(target + ".dat"), "C1\r\nA1\r\nA2\r\nB1\r\nB2\r\n");
  EXPECT_FALSE(frmGetFile::Instance()->isVisible());
  EXPECT_EQ(frmGetFile::Instance()->Tag, "");
}

TEST_F(CombineCommandTest, ExistingTargetIsReplacedOnlyWhenConfirmed) {
  const QString target = env_.Write("old.dat", "OLD\r\n");
  {
    ScriptedResponder ui;
    ui.ExpectSaveFile(target).ExpectMsgBox("already exists", Ui::Answer::No);
    main_.mnuCombineDat_Click();
    EXPECT_EQ(Bytes(target), "OLD\r\n");
    EXPECT_EQ(ui.Prompts().at(1).defaultButton, 2);  // Enter answers No
  }
  ScriptedResponder ui;
  ui.ExpectSaveFile(target)
      .ExpectMsgBox("already exists", Ui::Answer::Yes)
      .ExpectModal("frmGetFile", PickAndOk(src_, {"a.dat"}))
      .ExpectMsgBox("Files combined.");
  main_.mnuCombineDat_Click();
  EXPECT_EQ(Bytes(target), "A1\r\nA2\r\n");
}

TEST_F(CombineCommandTest, CancelEscAndCloseBoxLeaveEverythingAsItWas) {
  const QString target = env_.Dir() + "/new.dat";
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
  ui.ExpectSaveFile("");
  main_.mnuCombineDat_Click();
}

TEST_F(CombineCommandTest, FailedOkKeepsThePickerOpenAndTheTargetUntouched) {
  const QString target = env_.Write("keep.dat", "KEEP\r\n");
  ScriptedResponder ui;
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
        EXPECT_EQ(p->SelectedFiles().size(), 2);
        p->cmdCancel->click();
      })
      .ExpectMsgBox("b.dat");
  main_.mnuCombineDat_Click();
  EXPECT_TRUE(ui.Prompts()[3].title.startsWith("Error No."));
  EXPECT_EQ(Bytes(target), "KEEP\r\n");
  EXPECT_EQ(QDir(env_.Dir()).entryList({"keep.dat*"}, QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(CombineCommandTest, EnterOnAFolderOpensItAndCombinesNothing) {
  const QString target = env_.Dir() + "/enter.dat";
  QDir().mkpath(src_ + "/deeper");
  ScriptedResponder ui;
  ui.ExpectSaveFile(target).ExpectModal("frmGetFile", [&](QWidget* w) {
    auto* p = static_cast<frmGetFile*>(w);
    p->dirDirectory_Change(src_);
    p->filFiles->findItems("a.dat", Qt::MatchExactly)[0]->setSelected(true);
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
        p->cmdOK->click();
      })
      .ExpectMsgBox("Files combined.");
  main_.mnuCombineDat_Click();
  EXPECT_EQ(Bytes(target), "B1\r\nB2\r\n");
}

}  // namespace

#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"

namespace {

TEST_F(CombineCommandTest, OpenDatasheetFileIsSetUpAgainAfterwards) {
  testsupport::MarkSpec first, second;
  first.Pid = "AA0001";
  second.Pid = "AA0002";
  const QString dat = env_.Write("sources/open.dat", testsupport::DatasheetText(first));
  env_.Write("sources/more.dat", testsupport::DatasheetText(second));
  main_.DatFile = dat;
  {
    ScriptedResponder ui;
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
  EXPECT_EQ(pids, (std::vector<std::string>{"AA0002", "AA0001"}));
  // The index's end line records the combined file's length.
  std::uint64_t recorded = 0;
  for (const std::string& l : modVornex::IndexLines)
    if (!l.empty() && !modVornex::IsMarkLine(l)) recorded = modVornex::LineOffset(l);
  EXPECT_EQ(recorded, static_cast<std::uint64_t>(QFileInfo(dat).size()));
  modVornex::IndexLines.clear();
}

}  // namespace

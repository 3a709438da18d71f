// Opening and creating datasheet files through the main window, and the
// recent-file list, on real files with the settings store and the program
// folder in temporary folders.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "platform/settings.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

std::string Bytes(const QString& path) {
  std::string b;
  Text::ReadFileBytes(QFile::encodeName(path).toStdString(), b);
  return b;
}

std::string Sheets(int count, std::uint64_t seed = 1) {
  testsupport::DatasheetGen gen(seed);
  std::string s;
  for (int i = 0; i < count; ++i) s += gen.Next();
  return s;
}

class OpenFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    modVornex::IndexLines.clear();
    main_.setWindowTitle("before");
  }
  // Opens path through File > Open > Dat File; further prompts as scripted.
  void Open(ScriptedResponder& ui, const QString& path) {
    ui.ExpectOpenFile(path, "Open Dat File");
  }
  QString Mru(int i) { return main_.Item(QString("mnuFileMRUItem(%1)").arg(i))->text(); }
  bool MruShown(int i) { return main_.Item(QString("mnuFileMRUItem(%1)").arg(i))->isVisible(); }

  GuiTestEnv env_;
  frmMain main_;
};

TEST_F(OpenFiles, MissingIndexIsBuiltWithTheProgressDialog) {
  const QString dat = env_.Write("data/md.dat", Sheets(12));
  env_.Write("data/md.hcl", "listing");
  int shownWithCaption = 0;
  ScriptedResponder ui;
  ui.ExpectOpenFile(dat, "Open Dat File").ExpectMsgBox("Index file created.");
  QObject::connect(dlgProcessing::Instance()->Prgb, &QProgressBar::valueChanged, [&](int) {
    if (dlgProcessing::Instance()->isVisible() && dlgProcessing::Instance()->lblProcessing->text() == "Creating index...")
      ++shownWithCaption;
  });
  main_.mnuOpenDat_Click();

  ASSERT_EQ(ui.Prompts().size(), 2u);
  EXPECT_EQ(ui.Prompts()[1].text, "Index file created.");
  EXPECT_EQ(ui.Prompts()[1].title, "Kormanet");
  EXPECT_EQ(ui.Prompts()[1].icon, Ui::Icon::None);
  EXPECT_EQ(main_.DatFile, dat);
  EXPECT_EQ(main_.DatFilePath, env_.Dir() + "/data/");
  EXPECT_EQ(main_.windowTitle(), dat);
  EXPECT_EQ(main_.IndexFile, env_.File("md.ndx"));  // in the program folder
  EXPECT_EQ(main_.HclFile, env_.Dir() + "/data/md.hcl");
  EXPECT_EQ(main_.SA6File, env_.Dir() + "/data/md_SA6.txt");
  EXPECT_TRUE(QFileInfo::exists(main_.IndexFile));
  EXPECT_EQ(modVornex::IndexLines.size(), 13u);
  EXPECT_GT(shownWithCaption, 0);
  EXPECT_FALSE(dlgProcessing::Instance()->isVisible());
  EXPECT_EQ(dlgProcessing::Instance()->lblInfo->text(), "Please wait...");
  EXPECT_EQ(dlgProcessing::Instance()->Prgb->maximum(), static_cast<int>(QFileInfo(dat).size() / 5000));
  // Listing items follow their files.
  EXPECT_TRUE(main_.Item("mnuViewHcl")->isEnabled());
  EXPECT_FALSE(main_.Item("mnuViewVcl")->isEnabled());
  EXPECT_FALSE(main_.Item("mnuViewError")->isEnabled());
  // Settings and the recent-file list.
  EXPECT_EQ(Settings::GetSetting("Settings", "LastDatFullName"), dat);
  EXPECT_EQ(Settings::GetSetting("Settings", "LastDatDirectory"), env_.Dir() + "/data/");
  EXPECT_EQ(Settings::GetSetting("Settings", "PhotoDir"), env_.Dir() + "/data/");
  EXPECT_EQ(Settings::GetSetting("MRUList", "Name1"), dat);
  EXPECT_EQ(Mru(1), "&1 " + dat);
  EXPECT_TRUE(MruShown(1));
  EXPECT_FALSE(MruShown(2));
  EXPECT_TRUE(main_.Item("mnuFileMRUSep")->isVisible());
}

TEST_F(OpenFiles, CurrentIndexIsLoadedAndAStaleOneRebuilt) {
  const QString dat = env_.Write("data/md.dat", Sheets(5));
  std::string err;
  ASSERT_TRUE(modVornex::CreateIndex(dat.toStdString(), env_.FilePathBytes("md.ndx"), err)) << err;
  modVornex::IndexLines.clear();
  {
    ScriptedResponder ui;  // no message: the recorded length matches
    ui.ExpectOpenFile(dat);
    main_.mnuOpenDat_Click();
  }
  EXPECT_EQ(modVornex::IndexLines.size(), 7u);  // loaded: marks, end line, empty text
  EXPECT_EQ(main_.windowTitle(), dat);

  // The file was edited outside the program.
  {
    QFile f(dat);
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(Sheets(1, 9).c_str());
  }
  {
    ScriptedResponder ui;
    ui.ExpectOpenFile(dat).ExpectMsgBox("Index file created.");
    main_.mnuOpenDat_Click();
  }
  EXPECT_EQ(modVornex::IndexLines.size(), 7u);  // built: six marks and the end line
  EXPECT_EQ(modVornex::LineOffset(modVornex::IndexLines.back()), static_cast<std::uint64_t>(QFileInfo(dat).size()));
  EXPECT_NE(Bytes(main_.IndexFile).find(modVornex::IndexLines[5]), std::string::npos);
}

// A datasheet file rewritten to the same length after its index was built
// (a run that blanked datasheets and then stopped) is not described by that
// index: the length check alone would keep the deleted marks listed.
TEST_F(OpenFiles, AnIndexOlderThanItsFileOfTheSameLengthIsRebuilt) {
  const std::string sheets = Sheets(3);
  const QString dat = env_.Write("data/md.dat", sheets);
  const std::string ndx = env_.FilePathBytes("md.ndx");
  std::string err;
  ASSERT_TRUE(modVornex::CreateIndex(dat.toStdString(), ndx, err)) << err;
  const std::string first = modVornex::LinePid(modVornex::IndexLines[0]);
  const std::size_t length = Sheets(1).size();
  // The first datasheet blanked in place, the index left as it was and dated
  // a minute before the file.
  env_.Write("data/md.dat", std::string(length - 2, ' ') + "\r\n" + sheets.substr(length));
  const struct timespec times[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 60, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, ndx.c_str(), times, 0), 0);
  modVornex::IndexLines.clear();
  ScriptedResponder ui;
  ui.ExpectOpenFile(dat).ExpectMsgBox("Index file created.");
  main_.mnuOpenDat_Click();
  ASSERT_EQ(modVornex::IndexLines.size(), 3u);  // two marks and the end line
  EXPECT_LT(modVornex::FindPid(first), 0);
}

TEST_F(OpenFiles, SameNameInTwoFoldersSharesTheIndex) {
  const QString a = env_.Write("a/md.dat", Sheets(3, 1));
  const QString b = env_.Write("b/md.dat", Sheets(4, 2));
  {
    ScriptedResponder ui;
    ui.ExpectOpenFile(a).ExpectMsgBox("Index file created.");
    main_.mnuOpenDat_Click();
  }
  {
    ScriptedResponder ui;  // the shared md.ndx records a's length
    ui.ExpectOpenFile(b).ExpectMsgBox("Index file created.");
    main_.mnuOpenDat_Click();
  }
  EXPECT_EQ(main_.IndexFile, env_.File("md.ndx"));
  EXPECT_EQ(modVornex::IndexLines.size(), 5u);
}

TEST_F(OpenFiles, APathThatDoesNotExistClearsTheIndexAndKeepsTheCaption) {
  const QString dat = env_.Write("data/md.dat", Sheets(2));
  {
    ScriptedResponder ui;
    ui.ExpectOpenFile(dat).ExpectMsgBox("Index file created.");
    main_.mnuOpenDat_Click();
  }
  ASSERT_FALSE(modVornex::IndexLines.empty());
  const QString none = env_.Dir() + "/data/typed.dat";
  {
    ScriptedResponder ui;
    ui.ExpectOpenFile(none);
    main_.mnuOpenDat_Click();
  }
  EXPECT_EQ(main_.DatFile, none);
  EXPECT_EQ(main_.windowTitle(), dat);
  EXPECT_TRUE(modVornex::IndexLines.empty());
  EXPECT_EQ(Settings::GetSetting("Settings", "LastDatFullName"), none);
  EXPECT_EQ(main_.MRUList, (QStringList{none, dat}));
  EXPECT_FALSE(QFileInfo::exists(none));

  // Cancelling the dialog changes nothing.
  ScriptedResponder ui;
  ui.ExpectOpenFile(QString());
  main_.mnuOpenDat_Click();
  EXPECT_EQ(main_.DatFile, none);
  EXPECT_EQ(main_.MRUList.size(), 2);
}

TEST_F(OpenFiles, RecentFileList) {
  // A stored list with gaps: the non-empty keys in key order, duplicates kept.
  Settings::SaveSetting("MRUList", "Name1", "");
  Settings::SaveSetting("MRUList", "Name2", "/x/one.dat");
  Settings::SaveSetting("MRUList", "Name4", "/x/two & more.dat");
  main_.LoadMRUList();
  EXPECT_EQ(main_.MRUList, (QStringList{"/x/one.dat", "/x/two & more.dat"}));
  EXPECT_EQ(Mru(1), "&1 /x/one.dat");
  EXPECT_EQ(Mru(2), "&2 /x/two && more.dat");
  EXPECT_TRUE(MruShown(2));
  EXPECT_FALSE(MruShown(3));
  EXPECT_TRUE(main_.Item("mnuFileMRUSep")->isVisible());

  struct Step {
    QString add;
    QStringList expected;
  } steps[] = {
      {"/x/ONE.dat", {"/x/ONE.dat", "/x/two & more.dat"}},  // same file without regard to case: moves up
      {"/x/two & more.dat", {"/x/two & more.dat", "/x/ONE.dat"}},
  };
  for (const Step& s : steps) {
    main_.AddToMRUList(s.add);
    EXPECT_EQ(main_.MRUList, s.expected);
  }
  for (int i = 3; i <= 9; ++i) main_.AddToMRUList(QString("/y/f%1.dat").arg(i));
  ASSERT_EQ(main_.MRUList.size(), 8);
  EXPECT_EQ(main_.MRUList.first(), "/y/f9.dat");
  EXPECT_EQ(main_.MRUList.last(), "/x/two & more.dat");  // "/x/ONE.dat" left the list
  for (int i = 1; i <= 8; ++i) {
    EXPECT_EQ(Settings::GetSetting("MRUList", QString("Name%1").arg(i)), main_.MRUList[i - 1]);
    EXPECT_TRUE(MruShown(i));
  }

  // An empty list hides the items and the separator.
  for (int i = 1; i <= 8; ++i) Settings::SaveSetting("MRUList", QString("Name%1").arg(i), "");
  main_.LoadMRUList();
  EXPECT_FALSE(MruShown(1));
  EXPECT_FALSE(main_.Item("mnuFileMRUSep")->isVisible());
}

TEST_F(OpenFiles, RecentItemOpensItsFile) {
  const QString dat = env_.Write("data/md.dat", Sheets(3));
  main_.MRUList = {"/elsewhere/other.dat", dat};
  ScriptedResponder ui;
  ui.ExpectMsgBox("Index file created.");
  main_.mnuFileMRUItem_Click(2);
  EXPECT_EQ(main_.DatFile, dat);
  EXPECT_EQ(main_.MRUList, (QStringList{dat, "/elsewhere/other.dat"}));
  EXPECT_EQ(main_.windowTitle(), dat);
  EXPECT_EQ(modVornex::IndexLines.size(), 4u);
  EXPECT_EQ(Settings::GetSetting("Settings", "PhotoDir"), env_.Dir() + "/data/");
}

TEST_F(OpenFiles, NewOnAnExistingFile) {
  const QString open = env_.Write("data/open.dat", Sheets(2, 3));
  const QString target = env_.Write("data/new.dat", Sheets(3, 4));
  env_.Write("new.ndx", "old index");
  env_.Write("data/open.hcl", "x");
  {
    ScriptedResponder ui;
    ui.ExpectOpenFile(open).ExpectMsgBox("Index file created.");
    main_.mnuOpenDat_Click();
  }
  const std::string targetBytes = Bytes(target);
  const auto lines = modVornex::IndexLines;
  {
    ScriptedResponder ui;
    ui.ExpectSaveFile(target, "Create Dat File").ExpectMsgBox("File exists.  Overwrite?", Ui::Answer::No);
    main_.mnuFileNew_Click();
    ASSERT_EQ(ui.Prompts().size(), 2u);
    EXPECT_EQ(ui.Prompts()[1].title, "Create Vornex File");
    EXPECT_EQ(ui.Prompts()[1].buttons, Ui::Buttons::YesNo);
    EXPECT_EQ(ui.Prompts()[1].defaultButton, 1);  // Yes
    EXPECT_EQ(ui.Prompts()[1].icon, Ui::Icon::None);
  }
  EXPECT_EQ(Bytes(target), targetBytes);
  EXPECT_EQ(Bytes(env_.File("new.ndx")), "old index");
  EXPECT_EQ(main_.DatFile, open);
  EXPECT_EQ(modVornex::IndexLines, lines);
  EXPECT_TRUE(main_.Item("mnuViewHcl")->isEnabled());

  {
    ScriptedResponder ui;
    ui.ExpectSaveFile(target).ExpectMsgBox("File exists.  Overwrite?", Ui::Answer::Yes);
    main_.mnuFileNew_Click();
  }
  EXPECT_FALSE(QFileInfo::exists(target));
  EXPECT_FALSE(QFileInfo::exists(env_.File("new.ndx")));
  EXPECT_EQ(main_.DatFile, target);
  EXPECT_EQ(main_.windowTitle(), target);
  EXPECT_EQ(main_.IndexFile, env_.File("new.ndx"));
  EXPECT_TRUE(modVornex::IndexLines.empty());
  EXPECT_FALSE(main_.Item("mnuViewHcl")->isEnabled());
  EXPECT_FALSE(main_.Item("mnuViewVcl")->isEnabled());
  EXPECT_FALSE(main_.Item("mnuViewError")->isEnabled());
  EXPECT_EQ(Settings::GetSetting("Settings", "LastDatFullName"), target);
  EXPECT_EQ(main_.MRUList, (QStringList{open}));  // New does not add to the list

  // A new name that does not exist yet: no question; the default extension.
  ScriptedResponder ui;
  ui.ExpectSaveFile(env_.Dir() + "/data/fresh");
  main_.mnuFileNew_Click();
  EXPECT_EQ(main_.DatFile, env_.Dir() + "/data/fresh.dat");
  EXPECT_FALSE(QFileInfo::exists(main_.DatFile));
}

}  // namespace

#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QPushButton>
#include <random>

#include "app/ui/frm_get_file.h"

namespace {

using testsupport::Replaced;

// Files a surveyor may pick by mistake, and what opening each does: a real
// datasheet file and an empty one open; the others are refused with a message
// that names the file, and the file open before stays open. Compress, Delete
// Descriptions and Combine refuse each refused file, even when it became such
// a file after it was opened, and leave it byte for byte as it was.
TEST_F(OpenFiles, FilesThatAreNoDatasheetFilesAreNotOpenedNorRewritten) {
  const QString open = env_.Write("jobs/open.dat", Sheets(3, 9));
  {
    ScriptedResponder ui;
    ui.ExpectOpenFile(open).ExpectMsgBox("Index file created.");
    main_.mnuOpenDat_Click();
  }
  const QString pngPath = env_.Dir() + "/jobs/photo.dat";
  QImage picture(64, 48, QImage::Format_RGB32);
  picture.fill(Qt::darkGreen);
  ASSERT_TRUE(picture.save(pngPath, "PNG"));
  const std::string png = Bytes(pngPath);
  const std::string noise = testsupport::RandomBytes(2 << 20, 3);
  struct Case {
    const char* name;
    std::string bytes;
    const char* says;  // empty: opened
  } cases[] = {
      {"photo.dat", png, "No datasheet was found in "},
      {"noise.dat", noise, "No datasheet was found in "},
      {"unix.dat", Replaced(Sheets(2), "\r\n", "\n"), "end in LF alone"},
      {"mac.dat", Replaced(Sheets(2), "\r\n", "\r"), "end in CR alone"},
      {"empty.dat", "", ""},
      {"real.dat", Sheets(2), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const QString path = env_.Write(QString("jobs/") + c.name, c.bytes);
    const bool opens = *c.says == '\0';
    {
      ScriptedResponder ui;
      ui.ExpectOpenFile(path, "Open Dat File");
      ui.ExpectMsgBox(opens ? "Index file created." : c.says);
      main_.mnuOpenDat_Click();
      if (!opens) {
        EXPECT_TRUE(ui.Prompts()[1].text.contains(path)) << ui.Prompts()[1].text.toStdString();
        EXPECT_EQ(ui.Prompts()[1].icon, Ui::Icon::Critical);
        EXPECT_EQ(main_.DatFile, open);  // the open file stays open
        EXPECT_EQ(main_.windowTitle(), open);
        EXPECT_NE(main_.MRUList.front(), path);
        EXPECT_EQ(Settings::GetSetting("Settings", "LastDatFullName"), open);
      } else {
        EXPECT_EQ(main_.DatFile, path);
      }
    }
    if (opens) continue;
    // The file became this after it was opened: the rewrites refuse it.
    main_.DatFile = path;
    {
      ScriptedResponder ui;
      ui.ExpectMsgBox(c.says);
      main_.mnuCompDatFile_Click();
    }
    {
      ScriptedResponder ui;
      ui.ExpectMsgBox(c.says);
      main_.mnuDelDesc_Click();
    }
    {
      ScriptedResponder ui;
      const QString target = env_.Dir() + "/combined.dat";
      ui.ExpectSaveFile(target)
          .ExpectModal("frmGetFile",
                       [&](QWidget* w) {
                         auto* p = static_cast<frmGetFile*>(w);
                         p->dirDirectory_Change(env_.Dir() + "/jobs");
                         p->filFiles->clearSelection();
                         p->filFiles->findItems(c.name, Qt::MatchExactly)[0]->setSelected(true);
                         p->cmdOK->click();
                         EXPECT_TRUE(p->isVisible());  // the picker stays open
                         p->cmdCancel->click();
                       })
          .ExpectMsgBox(c.says);
      main_.mnuCombineDat_Click();
      EXPECT_FALSE(QFileInfo::exists(target));
    }
    EXPECT_EQ(Bytes(path), c.bytes);
    main_.DatFile = open;
  }
}

}  // namespace

namespace {

// Two files md.dat of the same length in two folders share the program
// folder's md.ndx. Opening the second one, whose file is older than the index
// that the first one's opening built, must not show the first one's marks:
// the index's first, middle and last lines do not fit it, so it is rebuilt.
TEST_F(OpenFiles, SameNamedFileOfTheSameLengthInAnotherFolderGetsItsOwnIndex) {
  auto sheets = [](const char* prefix) {
    std::string s;
    for (int i = 0; i < 5; ++i) {
      testsupport::DatasheetFields m;
      m.Pid = std::string(prefix) + "000" + std::to_string(i);
      s += testsupport::DatasheetText(m);
    }
    return s;
  };
  const std::string one = sheets("AA"), two = sheets("BB");
  ASSERT_EQ(one.size(), two.size());
  const QString job1 = env_.Write("job1/md.dat", one), job2 = env_.Write("job2/md.dat", two);
  {
    ScriptedResponder ui;
    ui.ExpectOpenFile(job1).ExpectMsgBox("Index file created.");
    main_.mnuOpenDat_Click();
  }
  ASSERT_EQ(modVornex::LinePid(modVornex::IndexLines[0]), "AA0000");
  // job2's file is older than the index.
  const struct timespec past[2] = {{1'000'000'000, 0}, {1'000'000'000, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(job2).constData(), past, 0), 0);
  ScriptedResponder ui;
  ui.ExpectOpenFile(job2).ExpectMsgBox("Index file created.");
  main_.mnuOpenDat_Click();
  std::vector<std::string> pids;
  for (const std::string& l : modVornex::IndexLines)
    if (modVornex::IsMarkLine(l)) pids.push_back(modVornex::LinePid(l));
  EXPECT_EQ(pids, (std::vector<std::string>{"BB0000", "BB0001", "BB0002", "BB0003", "BB0004"}));
  // Opened again, the index now fits: no rebuild, no message.
  ScriptedResponder again;
  again.ExpectOpenFile(job2);
  main_.mnuOpenDat_Click();
}

}  // namespace

// Reindex, Compress and Delete Descriptions through the main window, on real
// datasheet files in the temporary program folder, answered by the scripted
// responder.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "app/maintenance.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// One datasheet in the agency's layout, as far as the index reads it.
std::string Sheet(const std::string& pid, const std::string& designation) {
  const std::vector<std::string> lines = {
      "1      Orvanthe Geodetic Agency,   Retrieval Date = JANUARY 5, 2024",
      " " + pid + " ***********************************************************************",
      " " + pid + "  DESIGNATION -  " + designation,
      " " + pid + "  PID         -  " + pid,
      " " + pid + "  STATE/COUNTY-  MD/MONTGOMERY",
      " " + pid + "* NAD 83(1986)-  39 00 00.00000(N)    077 00 00.00000(W)     ADJUSTED",
      " " + pid + "  HORZ ORDER  -  FIRST",
  };
  return Text::JoinLinesCrLf(lines);
}

std::string Pid(int i) {
  char b[8];
  std::snprintf(b, sizeof b, "AB%04d", i);
  return b;
}
std::string Designation(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "MARK %02d", i);
  return b;
}

// 50 datasheets AB0000..AB0049 designated MARK 00..MARK 49, so that the
// picker's sorted row i is datasheet i.
std::string FiftySheets(const std::vector<int>& leaveOut = {}) {
  std::string s;
  for (int i = 0; i < 50; ++i) {
    bool skip = false;
    for (int k : leaveOut) skip = skip || k == i;
    if (!skip) s += Sheet(Pid(i), Designation(i));
  }
  return s;
}

// The main window with a datasheet file open and indexed.
struct OpenFile {
  explicit OpenFile(const GuiTestEnv& env, const std::string& bytes) {
    main.DatFile = env.Write("work.dat", bytes);
    main.IndexFile = env.File("work.ndx");
    std::string err;
    EXPECT_TRUE(modVornex::CreateIndex(Dat(), Ndx(), err)) << err;
  }
  std::string Dat() const { return main.DatFile.toStdString(); }
  std::string Ndx() const { return main.IndexFile.toStdString(); }
  std::string DatBytes() const {
    std::string b;
    Text::ReadFileBytes(Dat(), b);
    return b;
  }
  std::string NdxBytes() const {
    std::string b;
    Text::ReadFileBytes(Ndx(), b);
    return b;
  }
  frmMain main;
};

// Picks the given rows of the picker and presses Okay.
ScriptedResponder::ModalFn PickRows(std::vector<int> rows) {
  return [rows](QWidget* w) {
    auto* list = w->findChild<QListWidget*>("lstPoints");
    ASSERT_NE(list, nullptr);
    for (int r : rows) list->item(r)->setSelected(true);
    w->findChild<QPushButton*>("cmdOkay")->click();
  };
}

std::vector<std::string> MarkPids() {
  std::vector<std::string> pids;
  for (const std::string& l : modVornex::IndexLines)
    if (modVornex::IsMarkLine(l)) pids.push_back(modVornex::LinePid(l));
  return pids;
}

}  // namespace

TEST(DeleteDescriptions, BlanksTheChosenRowsCompressesAndReindexes) {
  GuiTestEnv env;
  OpenFile f(env, FiftySheets());
  ScriptedResponder ui;
  std::vector<int> bar;  // the bar's values while the descriptions are deleted
  QObject context;  // ends the connection with the test
  QObject::connect(dlgProcessing::Instance()->Prgb, &QProgressBar::valueChanged, &context, [&bar](int v) {
    if (dlgProcessing::Instance()->lblProcessing->text() == "Deleting descriptions" && v != 0) bar.push_back(v);
  });
  ui.ExpectModal("frmSelectPoints",
                 [](QWidget* w) {
                   auto* list = w->findChild<QListWidget*>("lstPoints");
                   ASSERT_EQ(list->count(), 50);
                   EXPECT_EQ(w->windowTitle(), "Select Points to Delete");
                   EXPECT_EQ(list->item(10)->text(),
                             QString::fromStdString(Text::PadRight("MARK 10", 30) + " " +
                                                    Text::PadRight("MONTGOMERY", 23) + " AB0010"));
                   PickRows({10, 40})(w);
                 })
      .ExpectMsgBox("permanently remove", Ui::Answer::Yes)
      .ExpectMsgBox("description(s) deleted!");
  f.main.mnuDelDesc_Click();

  ASSERT_EQ(ui.Prompts().size(), 3u);
  const Ui::Prompt& ask = ui.Prompts()[1];
  EXPECT_EQ(ask.text, "This will permanently remove these discriptions.\r\nContinue?");
  EXPECT_EQ(ask.title, "Delete Descriptions");
  EXPECT_EQ(ask.buttons, Ui::Buttons::YesNo);
  EXPECT_EQ(ask.icon, Ui::Icon::None);
  EXPECT_EQ(ask.defaultButton, 2);  // Enter answers No
  const Ui::Prompt& done = ui.Prompts()[2];
  EXPECT_EQ(done.text, " 2 description(s) deleted!");
  EXPECT_EQ(done.title, "Delete Descriptions");
  EXPECT_EQ(done.icon, Ui::Icon::None);
  EXPECT_EQ(bar, (std::vector<int>{10, 40}));

  EXPECT_EQ(f.DatBytes(), FiftySheets({10, 40}));
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(UserFile::WorkPathFor(f.Dat()))));
  const std::vector<std::string> pids = MarkPids();
  EXPECT_EQ(pids.size(), 48u);
  EXPECT_EQ(std::count(pids.begin(), pids.end(), "AB0010") + std::count(pids.begin(), pids.end(), "AB0040"), 0);
  // The index in memory, on disk and the file agree.
  EXPECT_EQ(f.NdxBytes(), Text::JoinLinesCrLf(modVornex::IndexLines));
  std::string err;
  EXPECT_TRUE(Maintenance::IndexMatchesFile(f.Dat(), pids, err)) << err;
}

// A run that fails half way (the disk fills while the new file is written)
// leaves the file and its index as they were, says so, and reindexes nothing.
TEST(DeleteDescriptions, FailureHalfWayLeavesTheFileAsItWas) {
  GuiTestEnv env;
  OpenFile f(env, FiftySheets() + "   \r\n");
  const std::string before = f.DatBytes(), ndxBefore = f.NdxBytes();
  UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Write ? ENOSPC : 0; });
  ScriptedResponder ui;
  ui.ExpectModal("frmSelectPoints", PickRows({10, 40}))
      .ExpectMsgBox("permanently remove", Ui::Answer::Yes)
      .ExpectMsgBox("No space left on device");
  f.main.mnuDelDesc_Click();
  UserFile::SetFaultHook(nullptr);
  ASSERT_EQ(ui.Prompts().size(), 3u);
  EXPECT_TRUE(ui.Prompts()[2].text.endsWith("\r\nNo description was deleted.")) << ui.Prompts()[2].text.toStdString();
  EXPECT_EQ(ui.Prompts()[2].title, "Kormanet");
  EXPECT_EQ(f.DatBytes(), before);
  EXPECT_EQ(f.NdxBytes(), ndxBefore);
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(UserFile::WorkPathFor(f.Dat()))));
  EXPECT_FALSE(dlgProcessing::Instance()->isVisible());
}

// Two datasheets of one PID give two identical rows; choosing both blanks the
// one the index finds, and the run goes on.
TEST(DeleteDescriptions, PidChosenTwiceIsBlankedOnce) {
  GuiTestEnv env;
  const std::string again = Sheet(Pid(10), Designation(10));
  OpenFile f(env, FiftySheets() + again);
  ScriptedResponder ui;
  ui.ExpectModal("frmSelectPoints", PickRows({10, 11}))
      .ExpectMsgBox("permanently remove", Ui::Answer::Yes)
      .ExpectMsgBox(" 2 description(s) deleted!");
  f.main.mnuDelDesc_Click();
  EXPECT_EQ(f.DatBytes(), FiftySheets({10}) + again);
  EXPECT_EQ(MarkPids().size(), 50u);
}

TEST(DeleteDescriptions, CancelOrNoChangesNothing) {
  for (const bool cancelInPicker : {true, false}) {
    GuiTestEnv env;
    OpenFile f(env, FiftySheets());
    const std::string before = f.DatBytes(), ndxBefore = f.NdxBytes();
    ScriptedResponder ui;
    if (cancelInPicker) {
      ui.ExpectModal("frmSelectPoints", [](QWidget* w) {
        w->findChild<QListWidget*>("lstPoints")->item(3)->setSelected(true);
        w->findChild<QPushButton*>("cmdCancel")->click();
      });
    } else {
      ui.ExpectModal("frmSelectPoints", PickRows({3})).ExpectMsgBox("permanently remove", Ui::Answer::No);
    }
    f.main.mnuDelDesc_Click();
    EXPECT_EQ(f.DatBytes(), before) << cancelInPicker;
    EXPECT_EQ(f.NdxBytes(), ndxBefore) << cancelInPicker;
  }
}

TEST(DeleteDescriptions, NothingChosenStillCompressesAndReindexes) {
  GuiTestEnv env;
  OpenFile f(env, FiftySheets() + "   \r\n");
  ScriptedResponder ui;
  ui.ExpectModal("frmSelectPoints", PickRows({}))
      .ExpectMsgBox("permanently remove", Ui::Answer::Yes)
      .ExpectMsgBox(" 0 description(s) deleted!");
  f.main.mnuDelDesc_Click();
  EXPECT_EQ(f.DatBytes(), FiftySheets());
  EXPECT_EQ(MarkPids().size(), 50u);
}

// The index must describe the file before anything is blanked: offsets of a
// stale index would blank the wrong bytes.
TEST(DeleteDescriptions, StaleIndexBlanksNothing) {
  struct Case {
    const char* what;
    std::string changed;
  };
  std::string swapped = FiftySheets();
  {
    // Datasheets 10 and 11 have the same length: the file keeps its length,
    // but the offsets of both point at the other's text.
    const std::string a = Sheet(Pid(10), Designation(10)), b = Sheet(Pid(11), Designation(11));
    ASSERT_EQ(a.size(), b.size());
    const std::size_t p = swapped.find(a);
    swapped.replace(p, a.size() + b.size(), b + a);
  }
  const Case cases[] = {
      {"text appended", FiftySheets() + Sheet("ZZ0001", "LATE MARK")},
      {"two datasheets swapped", swapped},
  };
  for (const Case& c : cases) {
    GuiTestEnv env;
    OpenFile f(env, FiftySheets());
    env.Write("work.dat", c.changed);
    ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", PickRows({10, 40}))
        .ExpectMsgBox("permanently remove", Ui::Answer::Yes)
        .ExpectMsgBox("reindex");
    f.main.mnuDelDesc_Click();
    EXPECT_EQ(f.DatBytes(), c.changed) << c.what;
    ASSERT_EQ(ui.Prompts().size(), 3u);
    EXPECT_EQ(ui.Prompts()[2].text,
              QString::fromStdString(modVornex::kIndexMismatch) + "\r\nNo description was deleted.")
        << c.what;
  }
}

TEST(Maintenance, CommandsWithoutAnOpenFileSaySo) {
  GuiTestEnv env;
  frmMain main;
  modVornex::IndexLines.clear();
  struct Case {
    const char* command;
    void (frmMain::*handler)();
  };
  const Case cases[] = {
      {"reindex", &frmMain::mnuReindex_Click},
      {"compress", &frmMain::mnuCompDatFile_Click},
      {"delete", &frmMain::mnuDelDesc_Click},
      {"reference objects", &frmMain::mnuCompPos_Click},
  };
  for (const Case& c : cases) {
    ScriptedResponder ui;
    ui.ExpectMsgBox("No datasheet file is open.");
    (main.*c.handler)();
    EXPECT_EQ(ui.Pending(), 0) << c.command;
  }
  // A new file whose index holds no datasheet yet.
  main.DatFile = env.Write("new.dat", "");
  ScriptedResponder ui;
  ui.ExpectMsgBox("lists no descriptions");
  main.mnuDelDesc_Click();
}

TEST(Maintenance, ReindexAndCompress) {
  GuiTestEnv env;
  OpenFile f(env, Sheet("AA0001", "ONE") + "\r\n   \r\n" + Sheet("AA0002", "TWO   "));
  {
    ScriptedResponder ui;
    ui.ExpectMsgBox("Index file created.");
    modVornex::IndexLines.clear();
    std::remove(f.Ndx().c_str());
    f.main.mnuReindex_Click();
    EXPECT_EQ(ui.Prompts().at(0).title, "Kormanet");
    EXPECT_EQ(f.NdxBytes(), Text::JoinLinesCrLf(modVornex::IndexLines));
  }
  {
    ScriptedResponder ui;
    ui.ExpectMsgBox("File Compressed!");
    f.main.mnuCompDatFile_Click();
    EXPECT_EQ(f.DatBytes(), Sheet("AA0001", "ONE") + Sheet("AA0002", "TWO"));
    std::string err;
    EXPECT_TRUE(Maintenance::IndexMatchesFile(f.Dat(), {"AA0001", "AA0002"}, err)) << err;
  }
  {
    // The file removed behind the program's back: told, nothing rebuilt.
    std::remove(f.Dat().c_str());
    const std::string ndx = f.NdxBytes();
    ScriptedResponder ui;
    ui.ExpectMsgBox("not found");
    f.main.mnuReindex_Click();
    EXPECT_EQ(f.NdxBytes(), ndx);
  }
}

// Datasheets that stand next to each other are deleted together, whatever
// order the picker lists them in, and Select All deletes them all: every
// chosen extent is checked before any is taken out, so no check looks for a
// start line that an earlier deletion has just removed. The rest of the file
// stays byte for byte.
TEST(DeleteDescriptions, NeighboursAndSelectAll) {
  const std::string a = Sheet("AA0001", "ALPHA"), b = Sheet("AA0002", "BRAVO"), c = Sheet("AA0003", "CHARLIE"),
                    d = Sheet("AA0004", "DELTA");
  struct Case {
    const char* what;
    std::string file;
    std::vector<int> rows;  // picker rows (sorted by designation); -1: Select All
    std::string rest;
    std::size_t left;  // marks in the rebuilt index
  } cases[] = {
      {"two neighbours, picker in file order", a + b + c + d, {1, 2}, a + d, 2},
      {"two neighbours, picker against file order", a + c + b + d, {1, 2}, a + d, 2},
      {"the last two, the last datasheet among them", a + b + c + d, {2, 3}, a + b, 2},
      {"three neighbours against file order", d + c + b + a, {1, 2, 3}, a, 1},
      {"Select All", a + b + c + d, {-1}, "", 0},
  };
  for (const Case& k : cases) {
    GuiTestEnv env;
    OpenFile f(env, k.file);
    ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints",
                   [&](QWidget* w) {
                     if (k.rows == std::vector<int>{-1}) {
                       w->findChild<QPushButton*>("cmdSelectAll")->click();
                       w->findChild<QPushButton*>("cmdOkay")->click();
                     } else {
                       PickRows(k.rows)(w);
                     }
                   })
        .ExpectMsgBox("permanently remove", Ui::Answer::Yes)
        .ExpectMsgBox("description(s) deleted!");
    f.main.mnuDelDesc_Click();
    EXPECT_EQ(f.DatBytes(), k.rest) << k.what;
    EXPECT_EQ(f.NdxBytes(), Text::JoinLinesCrLf(modVornex::IndexLines)) << k.what;
    EXPECT_EQ(MarkPids().size(), k.left) << k.what;
  }
}

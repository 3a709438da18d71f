// Description views: the commands from the picker to the viewer over a real
// datasheet file.
#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QPushButton>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "core/index_lines.h"
#include "platform/settings.h"
#include "views/ui/frm_view.h"

using viewtest::EndLine;
using viewtest::MarkLine;

// ---------------------------------------------------------------------------
// The commands over a real datasheet file.

namespace {

// Puts a copy of the datasheet in the temporary folder, points the main window at it and builds
// its index. env is declared before main, so it is constructed first and destroyed last, and the
// window lives wholly inside the test environment.
struct DatFixture {
  testsupport::GuiTestEnv env;
  frmMain main;
  DatFixture() {
    std::string bytes;
    // A constructor cannot use the fatal ASSERT forms, so a failed read is only recorded and the
    // test body still runs.
    EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("views/county.dat"), bytes));
    const QString dat = env.Write("county.dat", bytes);
    main.DatFile = dat;
    main.DatFilePath = env.Dir() + "/";
    std::string err;
    EXPECT_TRUE(modVornex::CreateIndex(QFile::encodeName(dat).toStdString(),
                                       QFile::encodeName(env.File("county.ndx")).toStdString(), err))
        << err;
  }
  // The viewer is one shared instance that outlives the fixture. It is hidden here so that a test
  // that stopped early does not leave it open for the next one.
  ~DatFixture() {
    if (frmView::Exists() && frmView::Instance()->isVisible()) frmView::Instance()->hide();
  }
};

// Works the picker: selects the items whose PIDs are given and presses Okay.
testsupport::ScriptedResponder::ModalFn Pick(std::vector<QString> pids) {
  // The PIDs are captured by value because the lambda runs after Pick has returned. An empty list
  // selects nothing and still presses Okay.
  return [pids](QWidget* w) {
    auto* p = static_cast<frmSelectPoints*>(w);
    EXPECT_EQ(p->windowTitle(), "Select Point(s) to View");
    // Selection follows the list, not the order of pids, so the arguments cannot decide the order
    // of the result. A PID that is not listed is passed over without a failure.
    for (int i = 0; i < p->lstPoints->count(); ++i)
      for (const QString& pid : pids)
        if (p->lstPoints->item(i)->text().endsWith(pid)) p->lstPoints->item(i)->setSelected(true);
    p->cmdOkay->click();
  };
}

// The starting state and layout differ from what the tests expect, so a viewer that never came up
// cannot pass for one that did.
struct Seen {
  QString title, tag, type, text;
  int state = -1;
  ViewLayout layout = ViewLayout::Text;
};

// seen is held by reference and must outlive the modal show. The values are copied before
// mnuExit_Click closes the window, and their order in the braces must match the order of the
// fields.
testsupport::ScriptedResponder::ModalFn Record(Seen& seen) {
  return [&seen](QWidget* w) {
    auto* v = static_cast<frmView*>(w);
    seen = {v->windowTitle(), v->Tag, v->strFileType, v->Text(), Settings::WindowState(v), v->PrintLayout};
    v->mnuExit_Click();
  };
}

}  // namespace

TEST(DescViewCommand, PickedMarksShownInPickerOrderWithFirstPidAsTag) {
  DatFixture f;
  testsupport::ScriptedResponder ui;
  Seen seen;
  // Offered and read in designation order: ALPHA (KA0002) before BRAVO TOWER
  // (KA0001), whatever their order in the file.
  ui.ExpectModal("frmSelectPoints", Pick({"KA0001", "KA0002"})).ExpectModal("frmView", Record(seen));
  // The click runs the picker and then the viewer before it returns, so both steps have to be
  // scripted beforehand.
  f.main.mnuAllHorizontal_Click();
  EXPECT_EQ(seen.title, "View Description(s)");
  EXPECT_EQ(seen.tag, "KA0002");
  EXPECT_EQ(seen.type, "dat");
  EXPECT_EQ(seen.state, 2);
  EXPECT_EQ(seen.layout, ViewLayout::Descriptions);
  ASSERT_TRUE(seen.text.startsWith("1      Orvanthe Geodetic Agency"));
  const int alpha = seen.text.indexOf(" KA0002  DESIGNATION -  ALPHA\r\n");
  const int bravo = seen.text.indexOf(" KA0001  DESIGNATION -  BRAVO TOWER\r\n");
  // indexOf gives -1 for a missing text. Without this check, a missing ALPHA would let any
  // position of BRAVO TOWER pass the next comparison.
  EXPECT_GE(alpha, 0);
  EXPECT_GT(bravo, alpha);
  EXPECT_EQ(seen.text.indexOf("KA0003"), -1);
}

// None of these blocks scripts frmView, because each way of ending the command must stop before
// the viewer.
TEST(DescViewCommand, CancelNothingPickedOrNoMarksShowNothing) {
  DatFixture f;
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", [](QWidget* w) { static_cast<frmSelectPoints*>(w)->cmdCancel->click(); });
    f.main.mnuAllHorizontal_Click();
  }
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", Pick({}));
    f.main.mnuAllVert_Click();
  }
  {
    testsupport::ScriptedResponder ui;  // no CORS in the file: an empty picker
    ui.ExpectModal("frmSelectPoints", [](QWidget* w) {
      auto* p = static_cast<frmSelectPoints*>(w);
      EXPECT_EQ(p->lstPoints->count(), 0);
      p->cmdOkay->click();
    });
    f.main.mnuViewCors_Click();
  }
  {
    testsupport::ScriptedResponder ui;  // no file open: no picker, a failure message
    // DatFile is still set in the main window, so it is the empty index that counts as no open
    // file. This block comes last because it takes away the index the others need.
    modVornex::IndexLines.clear();
    ui.ExpectMsgBox("No datasheet file is open.");
    f.main.mnuAllHorizontal_Click();
    EXPECT_EQ(ui.Prompts()[0].icon, Ui::Icon::Critical);
  }
}

TEST(DescViewCommand, ByPidTakesOnlyAnExactPid) {
  DatFixture f;
  // Outer blanks and small letters are forgiven, but the rest must match whole: KA000 is too
  // short, KA00011 too long, and the blank inside KA0 001 is not removed.
  struct Case {
    QString entry;
    QString message;  // empty: the viewer shows the datasheet
  } cases[] = {{"ka0003", ""},
               {"KA0001", ""},
               {" ka0002  ", ""},  // pasted with blanks around it
               {"KA000", "PID not found!"},
               {"KA00011", "PID not found!"},
               {"KA0 001", "PID not found!"},
               {"   ", "PID not found!"},
               {"ZZ9999", "PID not found!"}};
  for (const auto& c : cases) {
    testsupport::ScriptedResponder ui;
    Seen seen;
    ui.ExpectInput("Enter PID:", c.entry);
    if (c.message.isEmpty())
      ui.ExpectModal("frmView", Record(seen));
    else
      ui.ExpectMsgBox(c.message);
    f.main.mnuLocByPid_Click();
    if (c.message.isEmpty()) {
      // Derives the expected tag from the entry, for example " ka0002  " gives KA0002.
      const QString pid = c.entry.trimmed().toUpper();
      EXPECT_EQ(seen.tag, pid);
      EXPECT_EQ(seen.title, "View Description(s)");
      EXPECT_TRUE(seen.text.contains(" " + pid + "  PID         -  ")) << c.entry.toStdString();
    } else {
      EXPECT_EQ(ui.Prompts().back().title, "Kormanet");
    }
  }
  testsupport::ScriptedResponder ui;  // Cancel ends silently
  ui.ExpectInputCancel("Enter PID:");
  f.main.mnuLocByPid_Click();
}

TEST(DescViewCommand, MoreThanTenThousandPickedIsRefused) {
  testsupport::GuiTestEnv env;
  frmMain main;
  std::vector<std::string> index;
  // The bound is inclusive: 0 to 10000 makes 10001 marks, one more than the limit.
  for (int i = 0; i <= 10000; ++i) {
    // A letter and five digits take six characters and the closing null a seventh, so A00000 to
    // A10000 all fit.
    char pid[8];
    std::snprintf(pid, sizeof pid, "A%05d", i);
    index.push_back(MarkLine(pid, "MARK", "ADAMS", {{8, "1"}}));
  }
  index.push_back(EndLine());
  modVornex::IndexLines = index;
  testsupport::ScriptedResponder ui;
  ui.ExpectModal("frmSelectPoints", [](QWidget* w) {
      auto* p = static_cast<frmSelectPoints*>(w);
      // The picker lists all 10001 marks. The refusal comes after Okay, not while the list is
      // filled.
      EXPECT_EQ(p->lstPoints->count(), 10001);
      p->lstPoints->selectAll();
      p->cmdOkay->click();
    }).ExpectMsgBox("at most 10000");
  main.mnuAllHorizontal_Click();
  EXPECT_EQ(ui.Prompts().back().title, "Error Number: 9");
  EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
  EXPECT_FALSE(frmView::Exists() && frmView::Instance()->isVisible());
  // The index lines are global, so the made-up marks are removed before another test can see them.
  modVornex::IndexLines.clear();
}

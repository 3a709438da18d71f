// The point picker, the progress dialog and the combo drop-down height, as real
// windows on the offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "app/ui/combo_drop.h"
#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "platform/settings.h"

namespace {

using testsupport::GuiTestEnv;
using testsupport::ScriptedResponder;

// Reads the rows from top to bottom, so the result shows the order in which the picker sorted
// them, not the order in which they were added.
QStringList Items(const frmSelectPoints* p) {
  QStringList r;
  for (int i = 0; i < p->lstPoints->count(); ++i) r << p->lstPoints->item(i)->text();
  return r;
}

// Composes an index line from the three texts that a pick list row is built from. The offset is 1
// in each line, so lines differ only in these texts.
std::string IndexLine(const std::string& pid, const std::string& designation, const std::string& county) {
  modVornex::MarkIndexLine m;
  m.Pid = pid;
  m.Designation = designation;
  m.County = county;
  m.Offset = 1;
  return m.Compose();
}

TEST(PointPicker, ItemsAreSortedByBytesAndCarryThePidLast) {
  GuiTestEnv env;
  frmSelectPoints* p = frmSelectPoints::Instance();
  p->lstPoints->clear();
  // The row has fixed columns: the designation padded to 30, a space, the county padded to 23, a
  // space and the 6-character PID, 61 in all. CHARLIE (7) gets 23 spaces and HOWARD (6) gets 17.
  const std::string c = modVornex::PickListItem(IndexLine("CC0003", "CHARLIE", "HOWARD"));
  ASSERT_EQ(c.size(), 61u);
  EXPECT_EQ(c, std::string("CHARLIE") + std::string(23, ' ') + " HOWARD" + std::string(17, ' ') + " CC0003");
  p->AddItem(c);
  p->AddItem(modVornex::PickListItem(IndexLine("AA0001", "ALPHA", "HOWARD")));
  p->AddItem(modVornex::PickListItem(IndexLine("BB0002", "BRAVO", "HOWARD")));
  p->AddItem(std::string(61, ' '));                       // a blank row comes first
  // These two rows tell byte order from Unicode order. Byte 0x80 is shown as U+20AC and 0xB0 as
  // U+00B0, so sorting the decoded text would put the degree row first, while sorting the bytes
  // puts the euro row first. The space after each escape also ends it; a hex digit there would be
  // read as part of the number.
  p->AddItem(std::string("\xB0 DEGREE") + std::string(53, ' '));  // 0xB0 after 0x80
  p->AddItem(std::string("\x80 EURO") + std::string(55, ' '));
  QStringList items = Items(p);
  ASSERT_EQ(items.size(), 6);
  EXPECT_TRUE(items[0].trimmed().isEmpty());
  EXPECT_TRUE(items[1].startsWith("ALPHA"));
  EXPECT_TRUE(items[2].startsWith("BRAVO"));
  EXPECT_TRUE(items[3].startsWith("CHARLIE"));
  EXPECT_TRUE(items[4].startsWith(QString::fromUtf8("\u20AC EURO")));
  EXPECT_TRUE(items[5].startsWith(QString::fromUtf8("\u00B0 DEGREE")));
  EXPECT_EQ(modVornex::PidOfPickItem(items[3].toStdString()), "CC0003");
}

TEST(PointPicker, OkayCancelEscAndTheCloseBox) {
  GuiTestEnv env;
  frmMain main;
  frmSelectPoints* p = frmSelectPoints::Instance();
  // Resets the shared picker before each run. The PIDs go in out of order, so row numbers below
  // refer to the sorted list. Tag starts as "Canceled", so only the Okay cases need the dialog to
  // change it.
  auto fill = [&] {
    p->lstPoints->clear();
    for (const char* pid : {"AB0003", "AB0001", "AB0002"})
      p->AddItem(modVornex::PickListItem(IndexLine(pid, std::string("MARK ") + pid, "HOWARD")));
    p->setWindowTitle("Select Point(s) to View");
    p->Tag = "Canceled";
  };

  struct Case {
    const char* name;
    // Runs while the picker is shown modally and has to end by closing it; tag and pids are
    // compared after ShowModal returns.
    std::function<void(QWidget*)> work;
    QString tag;
    QStringList pids;
  } cases[] = {
      {"okay",
       [](QWidget* w) {
         auto* list = w->findChild<QListWidget*>("lstPoints");
         // Rows 0 and 2 of the sorted list are AB0001 and AB0003.
         list->item(0)->setSelected(true);
         list->item(2)->setSelected(true);
         w->findChild<QPushButton*>("cmdOkay")->click();
       },
       "Okay", {"AB0001", "AB0003"}},
      {"select all",
       [](QWidget* w) {
         w->findChild<QPushButton*>("cmdSelectAll")->click();
         w->findChild<QPushButton*>("cmdOkay")->click();
       },
       "Okay", {"AB0001", "AB0002", "AB0003"}},
      {"cancel", [](QWidget* w) { w->findChild<QPushButton*>("cmdCancel")->click(); }, "Canceled", {}},
      {"esc", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, "Canceled", {}},
  };
  for (const Case& c : cases) {
    fill();
    ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", c.work);
    Ui::ShowModal(p);
    EXPECT_FALSE(p->isVisible()) << c.name;
    EXPECT_EQ(p->Tag, c.tag) << c.name;
    // After a cancel only the tag counts, so the selection is not compared.
    if (c.tag == "Okay") {
      EXPECT_EQ(p->SelectedPids(), c.pids) << c.name;
    }
    EXPECT_EQ(Items(p).size(), 3) << c.name;  // kept until the next caller clears
  }

  // The close box: placement saved; the next use finds a fresh picker.
  fill();
  p->resize(700, 500);
  {
    ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", [](QWidget* w) { w->close(); });
    Ui::ShowModal(p);
  }
  EXPECT_FALSE(Settings::GetSetting("frmSelectPoints", "Width").isEmpty());
  // The picker is fetched anew instead of through p. The empty Tag, the empty list and the title
  // "Select Points to Print" show that nothing set by fill carried over.
  frmSelectPoints* again = frmSelectPoints::Instance();
  EXPECT_EQ(again->Tag, "");
  EXPECT_EQ(again->lstPoints->count(), 0);
  EXPECT_EQ(again->windowTitle(), "Select Points to Print");
}

// The one call of the pickers' callers: the PIDs chosen in list order, or
// nothing when the picker was cancelled or closed.
TEST(PointPicker, PickPidsGivesTheChosenPidsOrNothing) {
  GuiTestEnv env;
  frmMain main;
  const std::vector<std::string> items = {modVornex::PickListItem(IndexLine("AB0003", "CHARLIE", "HOWARD")),
                                          modVornex::PickListItem(IndexLine("AB0001", "ALPHA", "HOWARD")),
                                          modVornex::PickListItem(IndexLine("AB0002", "BRAVO", "HOWARD"))};
  // Makes the work for one modal run: select the given rows, then press Okay. The inner lambda
  // copies rows because it runs after pick has returned.
  auto pick = [](std::vector<int> rows) {
    return [rows](QWidget* w) {
      auto* list = w->findChild<QListWidget*>("lstPoints");
      for (int r : rows) list->item(r)->setSelected(true);
      w->findChild<QPushButton*>("cmdOkay")->click();
    };
  };
  {
    ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", [&](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Select Point(s) to View");
      EXPECT_TRUE(w->findChild<QPushButton*>("cmdSelectAll")->isVisibleTo(w));
      // The rows are chosen as 2, then 0, to show that the order of choosing has no effect on the
      // result.
      pick({2, 0})(w);
    });
    std::vector<int> rows;
    const auto pids = frmSelectPoints::PickPids("Select Point(s) to View", items, false, &rows);
    ASSERT_TRUE(pids.has_value());
    EXPECT_EQ(*pids, (std::vector<std::string>{"AB0001", "AB0003"}));  // list (designation) order
    // The numbers are rows of the sorted list, not positions in items: AB0001 is row 0 here but
    // items[1], and AB0003 is row 2 but items[0].
    EXPECT_EQ(rows, (std::vector<int>{0, 2}));
  }
  {
    // One mark wanted: no Select All while it is shown; Okay with nothing chosen gives none.
    ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", [&](QWidget* w) {
      EXPECT_FALSE(w->findChild<QPushButton*>("cmdSelectAll")->isVisibleTo(w));
      pick({})(w);
    });
    const auto pids = frmSelectPoints::PickPids("Select Horizontal Mark:", items, true);
    // Okay with no selection gives a present but empty list. Cancel and the close box give no
    // value, so callers can tell the two apart.
    ASSERT_TRUE(pids.has_value());
    EXPECT_TRUE(pids->empty());
    // The button is available again for the next caller. isVisibleTo is asked because isVisible
    // would be false for any child of a hidden picker.
    EXPECT_TRUE(frmSelectPoints::Instance()->cmdSelectAll->isVisibleTo(frmSelectPoints::Instance()));
  }
  for (const bool closeBox : {false, true}) {
    ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", [closeBox](QWidget* w) {
      // A row is selected first, so the missing result shows that leaving the picker discards an
      // existing choice.
      w->findChild<QListWidget*>("lstPoints")->item(1)->setSelected(true);
      if (closeBox)
        w->close();
      else
        w->findChild<QPushButton*>("cmdCancel")->click();
    });
    EXPECT_FALSE(frmSelectPoints::PickPids("Select Point(s) to View", items).has_value()) << closeBox;
  }
}

TEST(PointPicker, SelectAllOnOneAndOnNoItems) {
  GuiTestEnv env;
  frmSelectPoints* p = frmSelectPoints::Instance();
  p->lstPoints->clear();
  p->cmdSelectAll_Click();
  EXPECT_TRUE(p->SelectedItems().isEmpty());
  p->AddItem(modVornex::PickListItem(IndexLine("AB0001", "ONE", "HOWARD")));
  p->cmdSelectAll_Click();
  EXPECT_EQ(p->SelectedPids(), QStringList{"AB0001"});
}

TEST(PointPicker, LayoutFollowsTheWindowSize) {
  GuiTestEnv env;
  frmSelectPoints* p = frmSelectPoints::Instance();
  constexpr int tw = Settings::kTwipsPerPixel;
  p->show();
  p->resize(600, 400);
  QCoreApplication::processEvents();
  // The layout is computed in twips from the outer frame, not from the client size passed to
  // resize, so the expected values start from frameGeometry too.
  const int W = p->frameGeometry().width() * tw, H = p->frameGeometry().height() * tw;
  EXPECT_EQ(p->lstPoints->width(), (W - 1332) / tw);
  EXPECT_EQ(p->lstPoints->height(), (H - 1488) / tw);
  EXPECT_EQ(p->lstPoints->x(), 600 / tw);
  // The sum is divided once, at the end. Converting each term to pixels first could lose a
  // fraction each time and miss by a pixel.
  EXPECT_EQ(p->cmdOkay->y(), (360 + (H - 1488) + 240) / tw);
  // The buttons start 486 twips left of the quarter, half and three-quarter points. For W = 9000
  // that is 1764, 4014 and 6264 twips, and the list is 7668 wide.
  EXPECT_EQ(p->cmdSelectAll->x(), (W / 4 - 486) / tw);
  EXPECT_EQ(p->cmdOkay->x(), (W / 2 - 486) / tw);
  EXPECT_EQ(p->cmdCancel->x(), (3 * W / 4 - 486) / tw);

  // Smaller than 1332 x 1488 twips: the list keeps its size, the buttons move.
  const QSize list = p->lstPoints->size();
  p->resize(60, 60);
  QCoreApplication::processEvents();
  const int w2 = p->frameGeometry().width() * tw;
  // The platform may not let the window shrink this far, so the checks apply only if the frame
  // really fell within both limits.
  if (w2 <= 1332 && p->frameGeometry().height() * tw <= 1488) {
    EXPECT_EQ(p->lstPoints->size(), list);
    EXPECT_EQ(p->cmdOkay->x(), (w2 / 2 - 486) / tw);
  }
  p->hide();
}

TEST(ProgressDialog, EscHidesItAndTheCoreDrivesItThroughTheReporter) {
  GuiTestEnv env;
  frmMain main;
  dlgProcessing* d = dlgProcessing::Instance();
  modVornex::Progress* r = dlgProcessing::Reporter();
  r->Show("Compress VORNEX file", "Compressing File", "Please wait...", 10);
  EXPECT_TRUE(d->isVisible());
  EXPECT_EQ(d->windowTitle(), "Compress VORNEX file");
  EXPECT_EQ(d->lblProcessing->text(), "Compressing File");
  EXPECT_EQ(d->lblInfo->text(), "Please wait...");
  EXPECT_EQ(r->Maximum(), 10);
  r->SetValue(4);
  EXPECT_EQ(d->Prgb->value(), 4);
  d->Tag = "x";
  // Esc hides the dialog and also empties Tag, which was given a value just above to make that
  // visible.
  QTest::keyClick(d, Qt::Key_Escape);
  EXPECT_FALSE(d->isVisible());
  EXPECT_EQ(d->Tag, "");
  r->SetValue(5);  // the work goes on without the dialog
  EXPECT_EQ(d->Prgb->value(), 5);
  // The bar starts at its maximum, so Step has no room left and the value must stay 2.
  d->SetBar(2, 2);
  d->Step();  // not beyond the maximum
  EXPECT_EQ(d->Prgb->value(), 2);

  ScriptedResponder ui;
  // The expected string is the second argument of Message, while the box's text is the first. The
  // final true gives the Critical icon.
  ui.ExpectMsgBox("Create Mark Index");
  r->Message("Unable to open the datasheet file", "Create Mark Index", true);
  ASSERT_EQ(ui.Prompts().size(), 1u);
  EXPECT_EQ(ui.Prompts()[0].icon, Ui::Icon::Critical);
  EXPECT_EQ(ui.Prompts()[0].text, "Unable to open the datasheet file");
  // Esc already hid the dialog, so this also covers Hide on a hidden one.
  r->Hide();
  EXPECT_FALSE(d->isVisible());
}

TEST(ComboDropHeight, TheListMayGrowTo400Pixels) {
  GuiTestEnv env;
  QWidget form;
  auto* combo = new QComboBox(&form);
  // With 100 items the list is long enough for the height limit to matter.
  for (int i = 0; i < 100; ++i) combo->addItem(QString("Item %1").arg(i));
  combo->setGeometry(10, 20, 150, 24);
  WriteDesc::SetComboDropHeight(&form, combo);
  EXPECT_EQ(combo->geometry(), QRect(10, 20, 150, 24));
  EXPECT_EQ(combo->view()->maximumHeight(), 400);
  // Qt's default is 10 visible items, which would keep the list short even with a 400-pixel limit,
  // so the count has to be raised as well. The closed combo keeps its geometry.
  EXPECT_GT(combo->maxVisibleItems(), 10);
}

}  // namespace

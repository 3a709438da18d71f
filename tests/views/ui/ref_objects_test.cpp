// The reference-object command through the main window: the picker, the report
// in the viewer, a failure's message.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <string>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "platform/cp1252.h"
#include "views/ref_objects.h"
#include "platform/settings.h"
#include "views/ui/frm_view.h"

namespace {
std::string Pad(const std::string& s, std::size_t n) { return Text::PadRight(s, n); }
}  // namespace

// The command: the picker offers the horizontal marks for one pick, the first
// chosen mark's report opens in the viewer; a bad reference-mark number opens
// nothing and says why.
TEST(RefObjects, CommandShowsTheReportOfTheFirstChosenMark) {
  testsupport::GuiTestEnv env;
  std::string bytes;
  ASSERT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("refobj/north.dat"), bytes));
  std::string bad = bytes;
  bad.replace(bad.find("STATION RM 2  "), 14, "RESET RM 11   ");
  for (const bool good : {true, false}) {
    const std::string& file = good ? bytes : bad;
    frmMain main;
    main.DatFile = env.Write("md.dat", file);
    main.IndexFile = env.File("md.ndx");
    std::string err;
    ASSERT_TRUE(modVornex::CreateIndex(main.DatFile.toStdString(), main.IndexFile.toStdString(), err));
    std::string text;
    modVornex::GetDescription(main.DatFile.toStdString(), "AA1234", text, err);
    const std::string expected =
        RefObjects::BuildReport("AA1234", Pad("STATION", 30), text, modVornex::IndexLines, err);

    testsupport::ScriptedResponder ui;
    ui.ExpectModal("frmSelectPoints", [](QWidget* w) {
      EXPECT_EQ(w->windowTitle(), "Select Horizontal Mark:");
      EXPECT_FALSE(w->findChild<QPushButton*>("cmdSelectAll")->isVisible());
      auto* list = w->findChild<QListWidget*>("lstPoints");
      ASSERT_EQ(list->count(), 5);
      // In designation order: CHURCH SPIRE, FAR HILL, NEAR HILL, STATION, STATION RM 1.
      EXPECT_TRUE(list->item(3)->text().endsWith("AA1234"));
      list->item(3)->setSelected(true);
      list->item(4)->setSelected(true);
      w->findChild<QPushButton*>("cmdOkay")->click();
    });
    QString shown;
    if (good) {
      // A listing viewer already open, not maximised, without waiting.
      frmView::Showing listing;
      listing.caption = QStringLiteral("Photo List");
      listing.tag = QStringLiteral("View listing");
      listing.modal = false;
      frmView* v = frmView::Instance();
      Settings::SetWindowState(v, 0);
      frmView::ShowText("PHOTO LIST\r\n", listing);
      ASSERT_TRUE(v->isVisible());
      ASSERT_FALSE(v->isMaximized());
      ui.ExpectModal("frmView", [&shown](QWidget* w) {
        auto* v = static_cast<frmView*>(w);
        EXPECT_EQ(v->windowTitle(), "View Positions of Reference Objects ");
        EXPECT_EQ(v->Tag, "");
        EXPECT_TRUE(v->isMaximized());
        shown = v->Text();
        v->mnuExit_Click();
      });
    } else {
      ui.ExpectMsgBox("RESET RM 11");
    }
    main.mnuCompPos_Click();
    if (good) {
      EXPECT_EQ(shown, Cp1252::ToQString(expected));
      EXPECT_NE(expected.find("FROM RM 1 TO RM 2"), std::string::npos);
    }
  }
}

// Listing reports: the commands showing their report or "None found!".
#include <gtest/gtest.h>

#include <QDateTime>

#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "../listing_fixture.h"
#include "datasheet/mark_index.h"
#include "gui/scripted_ui.h"
#include "platform/clock.h"
#include "views/listing_reports.h"
#include "views/ui/frm_view.h"

using ListingReports::Report;

using namespace listingtest;


// Drives the listing commands of the main window with scripted answers and checks what the user
// sees: a report in the viewer, a message box, or nothing. The blocks share the global index lines
// and the single viewer window, so their order matters.
TEST(ListingReportCommand, ShowsReportModelessOrNoneFound) {
  testsupport::GuiTestEnv env;
  frmMain main;
  modVornex::IndexLines = Index();
  // A fixed date keeps the ten-year limit, and so the marks listed, the same whenever the test
  // runs.
  Clock::SetNow([] { return QDateTime(QDate(2024, 6, 1), QTime(12, 0)); });
  {
    testsupport::ScriptedResponder ui;
    ui.ExpectInput("Enter number of years (1-100):", "10");
    main.mnuNotSearched_Click();
    frmView* v = frmView::Instance();
    EXPECT_TRUE(v->isVisible());
    EXPECT_EQ(v->windowTitle(), "List of Marks Not Searcher For in the Last 10 Years");
    EXPECT_EQ(v->Tag, "View listing");
    EXPECT_TRUE(v->Text().startsWith("Not Recently Searched For Marks\r\n"));
    // A second report replaces the first in the same window.
    ui.ExpectInput("Enter agency symbol:  Ex: ORV\r\nor blank for all not recovered marks", " orv ");
    main.mnuPrintNRList_Click();
    // The answer " orv " comes out as ORV: outer blanks are dropped and letters raised before the
    // symbol is used.
    EXPECT_EQ(v->windowTitle(), "List of Marks Not Recovered by ORV");
    EXPECT_EQ(v->Text(), QString::fromStdString(Text("Not Recovered List As Reported By ORV",
                                                     {Row("ALPHA", "AB0002", "ADAMS")})));
    // The viewer must be hidden here, or the visibility checks in the later blocks would find this
    // report still showing.
    v->mnuExit_Click();
  }
  {
    testsupport::ScriptedResponder ui;  // cancel, empty, 0.4: nothing at all
    ui.ExpectInputCancel("Enter number of years").ExpectInput("Enter number of years", "").ExpectInput(
        "Enter number of years", "0.4");
    for (int i = 0; i < 3; ++i) main.mnuNotSearched_Click();
    EXPECT_FALSE(frmView::Instance()->isVisible());
  }
  {
    testsupport::ScriptedResponder ui;
    // An index with an end line but no marks counts as an open file, unlike the empty list further
    // down.
    modVornex::IndexLines = {EndLine(), ""};
    ui.ExpectMsgBox("None found!").ExpectMsgBox("None found!");
    main.mnuViewPhotoList_Click();
    main.mnuBmNotGPSed_Click();
    EXPECT_EQ(ui.Prompts()[0].title, "View Photo List");
    EXPECT_EQ(ui.Prompts()[1].title, "Bench Marks not Positioned");
    EXPECT_EQ(ui.Prompts()[1].icon, Ui::Icon::None);
    EXPECT_FALSE(frmView::Instance()->isVisible());
  }
  {
    testsupport::ScriptedResponder ui;  // no file open: said so, before any question
    modVornex::IndexLines.clear();
    ui.ExpectMsgBox("No datasheet file is open.").ExpectMsgBox("No datasheet file is open.");
    main.mnuNotSearched_Click();
    main.mnuPostedHts_Click();
    EXPECT_EQ(ui.Prompts()[0].title, "Kormanet");
    EXPECT_FALSE(frmView::Instance()->isVisible());
  }
  // Clock and index outlive the test, so both are reset for whichever test runs next.
  Clock::SetNow(nullptr);
  modVornex::IndexLines.clear();
}

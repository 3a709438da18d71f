// Main-window handlers: Listing reports built from the index.
#include <QString>

#include <exception>

#include "app/ui/frm_main.h"
#include "datasheet/mark_index.h"
#include "platform/clock.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"
#include "views/listing_reports.h"
#include "views/ui/frm_view.h"

namespace {

using ListingReports::Report;

// The whole command of a report item: asks its questions, shows the report in
// the viewer without waiting, or "None found!".
void RunReport(Report report) {
  if (modVornex::IndexLines.empty()) {
    // No index loaded: no datasheet file is open (an open file always has its end line).
    Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  // Only the two reports that ask a question fill this in; the others hand Build the query as
  // constructed.
  ListingReports::Query q;
  if (report == Report::NotSearched) {
    const QString entry = Ui::InputBox(QStringLiteral("Enter number of years (1-100):"),
                                       QStringLiteral("Marks Not Searched For"), QStringLiteral("10"));
    // YearsFromEntry reports a number it cannot hold through ok, so ok must be tested before years
    // is used or narrowed to int.
    bool ok = true;
    const long years = ListingReports::YearsFromEntry(Cp1252::FromQString(entry), ok);
    if (!ok) {
      Ui::MsgBox(QStringLiteral("Overflow"), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    // Zero years ends the command quietly, before any listing is built.
    if (years == 0) return;
    q.years = static_cast<int>(years);
    // The year travels in the query with the number of years, so both are fixed before Build
    // starts.
    q.currentYear = Clock::Now().date().year();
  }
  if (report == Report::NotRecovered) {
    const QString entry = Ui::InputBox(
        QStringLiteral("Enter agency symbol:  Ex: ORV\r\nor blank for all not recovered marks"),
        QStringLiteral("Not Recovered List"));
    // No default is offered here, and a blank entry goes on to Build instead of ending the
    // command, since it asks for all agencies.
    q.agency = ListingReports::AgencyFromEntry(Cp1252::FromQString(entry));
  }
  try {
    ListingReports::Result r;
    {
      // The inner block ends the wait cursor before a message box or the viewer appears; r is
      // declared outside it so that the result outlives the block.
      WaitCursor wait;
      r = ListingReports::Build(modVornex::IndexLines, report, q);
    }
    if (!r.found) {
      Ui::MsgBox(QStringLiteral("None found!"), Ui::Buttons::OK, Ui::Icon::None, Cp1252::ToQString(r.noneTitle));
      return;
    }
    frmView::Showing how;
    how.caption = Cp1252::ToQString(r.caption);
    how.tag = QStringLiteral("View listing");
    how.mainColours = false;
    how.modal = false;
    frmView::ShowText(r.text, how);
  } catch (const std::exception& e) {
    // Catches what Build or the viewer throws. The questions above are asked outside the try
    // block, so their exceptions are not handled here.
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

}  // namespace

void frmMain::mnuViewPhotoList_Click() { RunReport(Report::PhotoList); }
void frmMain::mnuViewSketchList_Click() { RunReport(Report::SketchList); }
void frmMain::mnuNotSearched_Click() { RunReport(Report::NotSearched); }
void frmMain::mnuPrintNRList_Click() { RunReport(Report::NotRecovered); }
void frmMain::mnuBmNotGPSed_Click() { RunReport(Report::BmNotPositioned); }
void frmMain::mnuRecNotPhoto_Click() { RunReport(Report::RecNotPhotoed); }
void frmMain::mnuPostedHts_Click() { RunReport(Report::PostedHeights); }

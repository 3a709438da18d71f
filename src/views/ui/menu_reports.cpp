// Main-window handlers: Listing reports built from the index.
#include "app/ui/frm_main.h"
#include "views/ui/listing_reports.h"

using ListingReports::Report;

void frmMain::mnuViewPhotoList_Click() { ListingReports::RunReport(Report::PhotoList); }
void frmMain::mnuViewSketchList_Click() { ListingReports::RunReport(Report::SketchList); }
void frmMain::mnuNotSearched_Click() { ListingReports::RunReport(Report::NotSearched); }
void frmMain::mnuPrintNRList_Click() { ListingReports::RunReport(Report::NotRecovered); }
void frmMain::mnuBmNotGPSed_Click() { ListingReports::RunReport(Report::BmNotPositioned); }
void frmMain::mnuRecNotPhoto_Click() { ListingReports::RunReport(Report::RecNotPhotoed); }
void frmMain::mnuPostedHts_Click() { ListingReports::RunReport(Report::PostedHeights); }

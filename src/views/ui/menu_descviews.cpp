// Main-window handlers: Description views by category and by PID.
#include "app/ui/frm_main.h"
#include "views/ui/desc_views.h"

void frmMain::mnuAllHorizontal_Click() { DescViews::ViewByCategory(8); }
void frmMain::mnuHorizFirst_Click() { DescViews::ViewByCategory(DescViews::kHorizFirst); }
void frmMain::mnuAllVert_Click() { DescViews::ViewByCategory(10); }
void frmMain::mnuVertFirst_Click() { DescViews::ViewByCategory(DescViews::kVertFirst); }
void frmMain::mnuBdyMons_Click() { DescViews::ViewByCategory(DescViews::kBoundary); }
void frmMain::mnuLandMarks_Click() { DescViews::ViewByCategory(DescViews::kLandmarks); }
void frmMain::mnuViewCors_Click() { DescViews::ViewByCategory(104); }
void frmMain::mnuViewFBN_Click() { DescViews::ViewByCategory(100); }
void frmMain::mnuViewPacs_Click() { DescViews::ViewByCategory(102); }
void frmMain::mnuViewTidal_Click() { DescViews::ViewByCategory(98); }
void frmMain::mnuViewGPS_Click() { DescViews::ViewByCategory(106); }
void frmMain::mnuViewHtMod_Click() { DescViews::ViewByCategory(108); }
void frmMain::mnuLocByPid_Click() { DescViews::ViewByPid(); }
void frmMain::mnuViewBMsNotPos_Click() { DescViews::ViewByCategory(21); }
void frmMain::mnuViewRecNotPhoto_Click() { DescViews::ViewByCategory(112); }

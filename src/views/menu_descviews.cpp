// Main-window handlers: Description views by category and by PID.
#include "app/frm_main.h"

// Gives the main window's description-view commands empty bodies: each handler returns at once,
// reads and changes no state, and needs no order of calls relative to the others.
void frmMain::mnuAllHorizontal_Click() {}
void frmMain::mnuHorizFirst_Click() {}
void frmMain::mnuAllVert_Click() {}
void frmMain::mnuVertFirst_Click() {}
void frmMain::mnuBdyMons_Click() {}
void frmMain::mnuLandMarks_Click() {}
void frmMain::mnuViewCors_Click() {}
void frmMain::mnuViewFBN_Click() {}
void frmMain::mnuViewPacs_Click() {}
void frmMain::mnuViewTidal_Click() {}
void frmMain::mnuViewGPS_Click() {}
void frmMain::mnuViewHtMod_Click() {}
void frmMain::mnuLocByPid_Click() {}
void frmMain::mnuViewBMsNotPos_Click() {}
void frmMain::mnuViewRecNotPhoto_Click() {}

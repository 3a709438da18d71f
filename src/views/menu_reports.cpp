// Main-window handlers: Listing reports built from the index.
#include "app/frm_main.h"

void frmMain::mnuViewPhotoList_Click() {}
void frmMain::mnuViewSketchList_Click() {}
void frmMain::mnuNotSearched_Click() {}
void frmMain::mnuPrintNRList_Click() {}
void frmMain::mnuBmNotGPSed_Click() {}
void frmMain::mnuRecNotPhoto_Click() {}
void frmMain::mnuPostedHts_Click() {}

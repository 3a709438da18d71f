// Main-window handlers: Views of the listing, error, index, text and county files.
#include "app/frm_main.h"

void frmMain::mnuViewHcl_Click() {}
void frmMain::mnuViewVcl_Click() {}
void frmMain::mnuViewError_Click() {}
void frmMain::mnuViewFileIndex_Click() {}
void frmMain::mnuViewText_Click() {}
void frmMain::mnuOpenCounty_Click() {}

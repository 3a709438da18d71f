// Main-window handlers: Export and the Google Earth view.
#include "app/ui/frm_main.h"

void frmMain::mnuExport_Click() {}
void frmMain::mnuViewGE_Click() {}

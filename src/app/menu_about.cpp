// Main-window handlers: The about box.
#include "app/frm_main.h"

void frmMain::mnuHelpAbout_Click() {}

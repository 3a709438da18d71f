// Main-window handlers: Positions of reference objects.
#include "app/frm_main.h"

void frmMain::mnuCompPos_Click() {}

// Main-window handlers: Combining datasheet files.
#include "app/frm_main.h"

void frmMain::mnuCombineDat_Click() {}

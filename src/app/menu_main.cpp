// Main-window handlers: Exit, help and the colour commands of the main window.
#include "app/frm_main.h"

void frmMain::mnuExit_Click() {}
void frmMain::mnuKormanetHlp_Click() {}
void frmMain::mnuSetForColor_Click() {}
void frmMain::mnuSetBackColor_Click() {}

// Main-window handlers: Photos and sketches of marks.
#include "app/frm_main.h"

void frmMain::mnuViewPhoto_Click() {}
void frmMain::mnuViewSketch_Click() {}

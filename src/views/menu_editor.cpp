// Main-window handlers: The Street Atlas file in the text editor.
#include "app/frm_main.h"

void frmMain::mnuEditSA_Click() {}
void frmMain::mnuViewSAFile_Click() {}

// Main-window handlers: Reindex, compress and delete descriptions.
#include "app/frm_main.h"

void frmMain::mnuReindex_Click() {}
void frmMain::mnuCompDatFile_Click() {}
void frmMain::mnuDelDesc_Click() {}

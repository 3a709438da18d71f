// Main-window handlers: The problem-character report.
#include "app/frm_main.h"

void frmMain::mnuFindProbChar_Click() {}

// Main-window handlers: Hand-held GPS file tools.
#include "app/ui/frm_main.h"

void frmMain::mnuConvgpxToHH_Click() {}
void frmMain::mnuConvDelimtoHH_Click() {}
void frmMain::mnuConvertGarminToHH_Click() {}
void frmMain::mnuHHDiscrep_Click() {}
void frmMain::mnuLatLoninTxt_Click() {}

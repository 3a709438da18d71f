// Main-window handlers: The map plot and the map image.
#include "app/ui/frm_main.h"

void frmMain::mnuOpenMap_Click() {}
void frmMain::mnuPlot_Click() {}

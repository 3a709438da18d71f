// Main-window handlers: Updates from the agency's web service and the towns list.
#include "app/ui/frm_main.h"

void frmMain::mnuUpdateByCounty_Click() {}
void frmMain::mnuUpdtLatLonRad_Click() {}
void frmMain::mnuUpdtbyProj_Click() {}
void frmMain::mnuUpdateByPID_Click() {}
void frmMain::mnuCORSbyST_Click() {}
void frmMain::mnuGetTownORV_Click() {}

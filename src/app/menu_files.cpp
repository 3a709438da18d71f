// Main-window handlers: Opening and creating datasheet files, the recent-file list.
#include "app/frm_main.h"

void frmMain::mnuFileNew_Click() {}
void frmMain::mnuOpenDat_Click() {}
void frmMain::mnuFileMRUItem_Click(int) {}
void frmMain::SetUpDatFile() {}
void frmMain::LoadMRUList() {}
void frmMain::UpdateMRUMenu() {}
void frmMain::AddToMRUList(const QString&) {}

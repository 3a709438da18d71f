// Main-window handlers: The about box.
#include "app/ui/frm_about.h"
#include "app/ui/frm_main.h"
#include "platform/ui.h"

void frmMain::mnuHelpAbout_Click() {
  // Created afresh for each use and gone when closed.
  frmAbout about(this);
  Ui::ShowModal(&about);
}

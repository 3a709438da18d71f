// Main-window handlers: The map plot and the map image.
#include <exception>
#include <string>

#include "app/ui/frm_main.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"
#include "plot/ui/frm_plot.h"

void frmMain::mnuOpenMap_Click() {}

void frmMain::mnuPlot_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  if (DatFile.isEmpty()) {
    Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  try {
    WaitCursor wait;
    frmPlot* plot = frmPlot::Instance();
    std::string err;
    if (!plot->MakePlotFiles(DatFile, IndexFile, err)) {
      wait.Restore();
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    // Also when the window is open, or hidden by its Exit: reload and fit.
    plot->ZoomFactor = 0;
    plot->Plot();
    plot->show();
    plot->raise();
    plot->activateWindow();
  } catch (const std::exception& e) {
    Ui::MsgBox(QString::fromLocal8Bit(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

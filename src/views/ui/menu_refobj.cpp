// Main-window handlers: Positions of reference objects.
#include <QString>

#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/ui.h"
#include "views/ref_objects.h"
#include "views/ui/frm_view.h"

// Lets the user pick one mark from the loaded index and shows a report on its reference objects in
// the viewer. The pick gives the PID, the PID gives an index position and from there the
// designation, and BuildReport combines both with the datasheet text. A second start while the
// busy guard is held, or a cancelled or empty pick, ends without a message.
void frmMain::mnuCompPos_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  auto fail = [](const QString& text) { Ui::MsgBox(text, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle); };
  if (DatFile.isEmpty() || modVornex::IndexLines.empty()) {
    fail(QStringLiteral("No datasheet file is open."));
    return;
  }

  const auto pids = frmSelectPoints::PickPids(QStringLiteral("Select Horizontal Mark:"),
                                              RefObjects::HorizontalPickRows(modVornex::IndexLines), /*one=*/true);
  if (!pids || pids->empty()) return;

  // The first chosen mark only; its designation as the picker showed it.
  const std::string pid = Text::PadRight(pids->front(), modVornex::Col::PidLen);
  // FindPid works on the padded PID and gives a negative number when the index lacks it. The
  // designation is then blanks of the usual width, and the index is not read at a negative
  // position.
  const long at = modVornex::FindPid(pid);
  const std::string designation =
      at < 0 ? std::string(modVornex::Col::DesignationLen, ' ')
             : Text::PadRight(modVornex::DesignationOf(modVornex::IndexLines[static_cast<std::size_t>(at)]),
                              modVornex::Col::DesignationLen);
  std::string text, err;
  // A datasheet that cannot be read gives a report of headings only.
  modVornex::GetDescription(Files::PathBytes(DatFile), pid, text, err);
  const std::string report = RefObjects::BuildReport(pid, designation, text, modVornex::IndexLines, err);
  if (!err.empty()) {
    fail(Ui::CoreText(err));
    return;
  }

  frmView::Showing how;
  how.caption = QStringLiteral("View Positions of Reference Objects ");
  how.layout = ViewLayout::Positions;
  how.maximised = true;
  frmView::ShowText(report, how);
}

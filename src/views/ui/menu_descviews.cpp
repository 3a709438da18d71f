// Main-window handlers: Description views by category and by PID.
#include <QString>

#include <exception>
#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/ui.h"
#include "views/desc_views.h"
#include "views/ui/frm_view.h"

namespace {

using DescViews::Category;

constexpr std::size_t kMaxPicked = 10000;

std::string DatFileBytes() {
  const frmMain* m = frmMain::Instance();
  return m ? Files::PathBytes(m->DatFile) : std::string();
}

// Shows the datasheets in the viewer, maximised and modal.
void ShowDescriptions(const std::string& text, const std::string& pid) {
  frmView::Showing how;
  how.caption = QStringLiteral("View Description(s)");
  how.tag = Cp1252::ToQString(pid);
  how.fileType = QStringLiteral("dat");
  how.layout = ViewLayout::Descriptions;
  how.maximised = true;
  frmView::ShowText(text, how);
}

// The whole command of a category item: picker, datasheets, viewer.
void ViewByCategory(Category category) {
  try {
    if (modVornex::IndexLines.empty()) {
      // No index loaded: no datasheet file is open (an open file always has its end line).
      Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::Critical,
                 QStringLiteral("Error Number: 9"));
      return;
    }
    const auto pids = frmSelectPoints::PickPids(QStringLiteral("Select Point(s) to View"),
                                                DescViews::SelectItems(modVornex::IndexLines, category));
    if (!pids || pids->empty()) return;
    if (pids->size() > kMaxPicked) {
      Ui::MsgBox(QStringLiteral("Too many marks picked: at most %1 can be viewed at once.").arg(kMaxPicked),
                 Ui::Buttons::OK, Ui::Icon::Critical, QStringLiteral("Error Number: 9"));
      return;
    }
    const std::string datFile = DatFileBytes();
    std::string joined;
    for (const std::string& pid : *pids) {
      std::string text, err;
      modVornex::GetDescription(datFile, pid, text, err);
      if (!err.empty()) {
        Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
        return;
      }
      joined += text;
    }
    ShowDescriptions(joined, pids->front());
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::Critical,
               QStringLiteral("Error Number: 0"));
  }
}

// By PID: asks for a PID and shows its datasheet. The entry is upper-cased and
// blanks around it dropped; what remains must be a whole six-character PID.
void ViewByPid() {
  try {
    const std::string typed = Text::UCase(
        Cp1252::FromQString(Ui::InputBox(QStringLiteral("Enter PID:"), QStringLiteral("Get Description by PID"))));
    if (typed.empty()) return;
    // Blanks around a pasted PID are no part of it; what remains must be a
    // whole PID: a shorter entry is no partial match.
    const std::string entry = Text::Trim(typed);
    std::string text, err;
    if (entry.size() != 6)
      err = modVornex::kPidNotFound;
    else
      modVornex::GetDescription(DatFileBytes(), entry, text, err);
    if (!err.empty()) {
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    ShowDescriptions(text, entry);
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

}  // namespace

void frmMain::mnuAllHorizontal_Click() { ViewByCategory(Category::AllHorizontal); }
void frmMain::mnuHorizFirst_Click() { ViewByCategory(Category::HorizFirst); }
void frmMain::mnuAllVert_Click() { ViewByCategory(Category::AllVertical); }
void frmMain::mnuVertFirst_Click() { ViewByCategory(Category::VertFirst); }
void frmMain::mnuBdyMons_Click() { ViewByCategory(Category::Boundary); }
void frmMain::mnuLandMarks_Click() { ViewByCategory(Category::Landmarks); }
void frmMain::mnuViewCors_Click() { ViewByCategory(Category::Cors); }
void frmMain::mnuViewFBN_Click() { ViewByCategory(Category::FbnCbn); }
void frmMain::mnuViewPacs_Click() { ViewByCategory(Category::PacsSacs); }
void frmMain::mnuViewTidal_Click() { ViewByCategory(Category::Tidal); }
void frmMain::mnuViewGPS_Click() { ViewByCategory(Category::GpsSuitable); }
void frmMain::mnuViewHtMod_Click() { ViewByCategory(Category::HtMod); }
void frmMain::mnuLocByPid_Click() { ViewByPid(); }
void frmMain::mnuViewBMsNotPos_Click() { ViewByCategory(Category::RecNotPositioned); }
void frmMain::mnuViewRecNotPhoto_Click() { ViewByCategory(Category::RecNotPhotoed); }

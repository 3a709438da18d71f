// Main-window handlers: Photos and sketches of marks in the picture viewer.
#include <exception>
#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "datasheet/mark_index.h"
#include "platform/cp1252.h"
#include "platform/ui.h"
#include "views/ui/frm_image.h"

namespace {

// Lets the user pick a mark that has a photo or sketch and opens its picture in the shared image
// window. The index lines are filtered by the kind of picture asked for, the picker returns PIDs,
// and the first one is turned into a file name that the viewer loads.
void ShowMarkPicture(const QString& datFile, bool sketch) {
  try {
    if (datFile.isEmpty()) {
      Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    std::vector<std::string> items;
    for (const std::string& line : modVornex::IndexLines)
      if (sketch ? modVornex::HasSketch(line) : modVornex::HasPhoto(line)) items.push_back(modVornex::PickListItem(line));
    // Both commands ask the same question.
    const auto pids = frmSelectPoints::PickPids(QStringLiteral("Select Photo to View"), items);
    if (!pids || pids->empty()) return;
    const QString file = Pictures::MarkPictureFile(datFile, Cp1252::ToQString(pids->front()), sketch);
    if (file.isEmpty()) return;  // a picture that is gone is passed over silently
    frmImage* viewer = frmImage::Instance();
    std::string err;
    viewer->LoadPic(file, err);
    // LoadPic reports failure through err, so the window is shown only after a load without an
    // error.
    if (!err.empty()) {
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    viewer->show();
    // The viewer is one shared window that may already be open behind others, where show alone
    // would not bring it forward.
    viewer->raise();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

}  // namespace

void frmMain::mnuViewPhoto_Click() { ShowMarkPicture(DatFile, false); }
void frmMain::mnuViewSketch_Click() { ShowMarkPicture(DatFile, true); }

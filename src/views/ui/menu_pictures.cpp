// Main-window handlers: Photos and sketches of marks in the picture viewer.
#include <QListWidget>
#include <exception>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "datasheet/mark_index.h"
#include "platform/ui.h"
#include "views/ui/frm_image.h"

namespace {

void ShowMarkPicture(const QString& datFile, bool sketch) {
  try {
    if (datFile.isEmpty()) {
      Ui::MsgBox(QStringLiteral("No datasheet file is open."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    frmSelectPoints* picker = frmSelectPoints::Instance();
    picker->lstPoints->clear();
    // Both commands ask the same question.
    picker->setWindowTitle(QStringLiteral("Select Photo to View"));
    const long flagColumn = sketch ? 114 : 112;
    for (const std::string& line : modVornex::IndexLines)
      if (modVornex::IsMarkLine(line) && Text::Mid(line, flagColumn, 1) == "Y")
        picker->AddItem(frmSelectPoints::PickListItem(line));
    picker->Tag = QStringLiteral("Canceled");
    Ui::ShowModal(picker);
    picker = frmSelectPoints::Instance();  // a fresh one when the user closed it
    picker->hide();
    if (picker->Tag == QLatin1String("Canceled") || picker->lstPoints->count() == 0) return;
    const QStringList pids = picker->SelectedPids();
    if (pids.isEmpty()) return;
    const QString file = Pictures::MarkPictureFile(datFile, pids.first().trimmed(), sketch);
    if (file.isEmpty()) return;  // a picture that is gone is passed over silently
    frmImage* viewer = frmImage::Instance();
    std::string err;
    viewer->LoadPic(file, err);
    if (!err.empty()) {
      Ui::MsgBox(QString::fromStdString(err), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    viewer->show();
    viewer->raise();
  } catch (const std::exception& e) {
    Ui::MsgBox(QString::fromLocal8Bit(e.what()), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
  }
}

}  // namespace

void frmMain::mnuViewPhoto_Click() { ShowMarkPicture(DatFile, false); }
void frmMain::mnuViewSketch_Click() { ShowMarkPicture(DatFile, true); }

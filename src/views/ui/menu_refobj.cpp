// Main-window handlers: Positions of reference objects.
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "platform/cp1252.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "views/ui/frm_view.h"
#include "views/ui/ref_objects.h"

void frmMain::mnuCompPos_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  auto fail = [](const QString& text) { Ui::MsgBox(text, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle); };
  if (DatFile.isEmpty() || modVornex::IndexLines.empty()) {
    fail(QStringLiteral("No datasheet file is open."));
    return;
  }

  frmSelectPoints* picker = frmSelectPoints::Instance();
  picker->lstPoints->clear();
  picker->setWindowTitle(QStringLiteral("Select Horizontal Mark:"));
  for (const std::string& row : RefObjects::HorizontalPickRows(modVornex::IndexLines)) picker->AddItem(row);
  picker->cmdSelectAll->hide();
  picker->Tag = QStringLiteral("Canceled");
  Ui::ShowModal(picker);
  picker->cmdSelectAll->show();
  picker->hide();
  if (picker->Tag == QStringLiteral("Canceled") || picker->lstPoints->count() == 0) return;
  const QStringList chosen = picker->SelectedItems();
  if (chosen.isEmpty()) return;

  // The first chosen mark only.
  const std::string item = Cp1252::FromQString(chosen.first());
  const std::string pid = Text::Right(item, 6);
  const std::string designation = Text::Left(item, 30);
  std::string text, err;
  // A datasheet that cannot be read gives a report of headings only.
  modVornex::GetDescription(QFile::encodeName(DatFile).toStdString(), pid, text, err);
  const std::string report = RefObjects::BuildReport(pid, designation, text, modVornex::IndexLines, err);
  if (!err.empty()) {
    fail(Cp1252::ToQString(err));
    return;
  }

  frmView* v = frmView::Instance();
  v->FillClientArea();
  v->SetBackColor(BackColor);
  v->SetTextBytes(report);
  v->setWindowTitle(QStringLiteral("View Positions of Reference Objects "));
  v->Tag.clear();
  v->PrintLayout = ViewLayout::Positions;
  Settings::SetWindowState(v, 2);
  v->ShowModal();
}

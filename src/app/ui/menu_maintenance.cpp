// Main-window handlers: Reindex, compress and delete descriptions.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QPushButton>
#include <string>
#include <vector>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "app/maintenance.h"
#include "app/ui/rebuild_step.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "platform/files.h"
#include "platform/group_notice.h"
#include "platform/pump.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"

namespace {

const QString kNoFileOpen = QStringLiteral("No datasheet file is open.");
const QString kDeleteTitle = QStringLiteral("Delete Descriptions");
const QString kNoneDeleted = QStringLiteral("\r\nNo description was deleted.");

// The open datasheet file must exist before its length can be taken, and must
// still be a datasheet file before it is rewritten; false (after telling the
// user) when it is not.
bool DatFileUsable(const QString& datFile) {
  if (datFile.isEmpty()) {
    Ui::MsgBox(kNoFileOpen, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return false;
  }
  if (!QFileInfo(datFile).isFile()) {
    Ui::MsgBox(Ui::CoreText(modVornex::kDatFileMissing) + "\r\n" + datFile, Ui::Buttons::OK,
               Ui::Icon::None, Ui::kTitle);
    return false;
  }
  return frmMain::AcceptDatFile(datFile);
}

// The rebuild step every maintenance command ends with, with the command's line.
bool RebuildStep(frmMain* main, const QString& mainLine) {
  return RebuildIndexStep(main, main->DatFile, main->IndexFile, mainLine);
}

}  // namespace

void frmMain::mnuReindex_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  if (!DatFileUsable(DatFile)) return;
  // A failed rebuild has told its failure; "created" would not be true then.
  if (!RebuildStep(this, QStringLiteral("Creating Index"))) return;
  Ui::MsgBox(QStringLiteral("Index file created."), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
}

void frmMain::mnuCompDatFile_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  if (!DatFileUsable(DatFile)) return;
  std::string err;
  modVornex::CompressDatFile(Files::PathBytes(DatFile), err, dlgProcessing::Reporter());
  // The index is rebuilt whether or not the compression succeeded: it must
  // describe the file as it now is.
  RebuildStep(this, QStringLiteral("Reindexing file"));
  repaint();
  Ui::MsgBox(err.empty() ? QStringLiteral("File Compressed!") : Ui::CoreText(err), Ui::Buttons::OK,
             Ui::Icon::None, Ui::kTitle);
  Ui::TellGroupChanges();
}

void frmMain::mnuDelDesc_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  if (!DatFileUsable(DatFile)) return;
  const std::vector<std::string> rows = Maintenance::DeletePickRows(modVornex::IndexLines);
  if (rows.empty()) {
    Ui::MsgBox(QStringLiteral("The index of the datasheet file lists no descriptions."), Ui::Buttons::OK,
               Ui::Icon::None, Ui::kTitle);
    return;
  }

  std::vector<int> positions;
  const auto pids = frmSelectPoints::PickPids(QStringLiteral("Select Points to Delete"), rows, false, &positions);
  if (!pids) return;

  if (Ui::MsgBox(QStringLiteral("This will permanently remove these discriptions.\r\nContinue?"),
                 Ui::Buttons::YesNo, Ui::Icon::None, kDeleteTitle, /*defaultButton=*/2) != Ui::Answer::Yes)
    return;

  WaitCursor wait;
  // Deleting goes by the offsets of the index: a stale index would take out the
  // wrong bytes, so every chosen datasheet is checked before anything is written.
  std::string err;
  if (!Maintenance::IndexMatchesFile(Files::PathBytes(DatFile), *pids, err)) {
    wait.Restore();
    Ui::MsgBox(Ui::CoreText(err) + kNoneDeleted, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }

  dlgProcessing* d = dlgProcessing::Instance();
  d->setWindowTitle(QStringLiteral("Delete Description(s)"));
  d->SetBar(static_cast<int>(rows.size()), 0);
  d->SetLines(QStringLiteral("Deleting descriptions"), QStringLiteral("Please wait..."));
  d->ShowNow();
  repaint();
  Pump::DoEvents();

  int count = 0;
  Maintenance::DeleteDescriptions(
      Files::PathBytes(DatFile), *pids, [&](std::size_t k) { d->Prgb->setValue(positions[k]); }, count, err,
      dlgProcessing::Reporter());
  if (!err.empty()) {
    // The datasheets were taken out of a copy that is now removed: the file is as it was.
    d->hide();
    wait.Restore();
    Ui::MsgBox(Ui::CoreText(err) + kNoneDeleted, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
    return;
  }
  RebuildStep(this, QStringLiteral("Creating Index"));
  wait.Restore();
  Ui::MsgBox(QString::fromStdString(Maintenance::DeletedMessage(count)), Ui::Buttons::OK, Ui::Icon::None,
             kDeleteTitle);
  Ui::TellGroupChanges();
}

/*
 * Rebuilds the index synchronously with the progress dialog on screen, and hands the caller only
 * success or failure.
 */
#include "app/ui/rebuild_step.h"

#include <QFileInfo>
#include <QWidget>
#include <string>

#include "app/maintenance.h"
#include "app/ui/dlg_processing.h"
#include "datasheet/mark_index.h"
#include "platform/files.h"
#include "platform/pump.h"

bool RebuildIndexStep(QWidget* window, const QString& datFile, const QString& indexFile, const QString& mainLine) {
  dlgProcessing* d = dlgProcessing::Instance();
  d->SetLines(mainLine, QStringLiteral("Please wait..."));
  // A file of 1,000,000 bytes gives a maximum of 200.
  d->SetBar(static_cast<int>(Maintenance::RebuildBarMax(QFileInfo(datFile).size())), 1);
  d->ShowNow();
  if (window) window->repaint();
  // Pending events run before the build starts, so the dialog gets its chance to paint.
  Pump::DoEvents();
  std::string err;
  const bool ok = modVornex::CreateIndex(Files::PathBytes(datFile), Files::PathBytes(indexFile), err,
                                         dlgProcessing::Reporter());
  d->hide();
  return ok;
}

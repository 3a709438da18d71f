// Main-window handlers: Problem characters in a text file.
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <climits>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "platform/pump.h"
#include "platform/group_notice.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"
#include "views/ui/frm_view.h"
#include "views/prob_char.h"

namespace {

}  // namespace

// Checks a chosen text file for problem characters, has the findings written to a report file, and
// shows that report in the shared viewer. The busy guard ends the command at once if it cannot be
// acquired. Files over 1000 bytes get a progress dialog, which is hidden again before errors are
// handled.
void frmMain::mnuFindProbChar_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  const QString lastName = Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastDesFullName"));
  const QString lastDir = Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastDesDirectory"));
  const QString file = Ui::GetOpenFileName(
      QStringLiteral("Open Text File"), lastName.isEmpty() ? lastDir : lastName,
      QStringLiteral("Text Files (*.txt *.dat *.rpt);;Unified Description Files (*.ha *.lst);;All Files (*)"));
  if (file.isEmpty()) return;

  WaitCursor cursor;
  const std::string input = QFile::encodeName(file).toStdString();
  const std::string report = WriteDesc::ProblemCharReportName(input);
  const qint64 length = QFileInfo(file).size();
  dlgProcessing* dlg = nullptr;
  Qt::WindowModality oldModality = Qt::NonModal;
  if (length > 1000) {
    dlg = dlgProcessing::Instance();
    dlg->SetLines(QStringLiteral("Checking file byte-by-byte"), QStringLiteral("This may take some time - be patient..."));
    dlg->lblInfo->show();
    // One bar unit stands for 1000 bytes, so 52300 bytes give a maximum of 52; the cap keeps the
    // cast within int.
    dlg->SetBar(static_cast<int>(std::min<qint64>(length / 1000, INT_MAX)), 1);
    // Modal while the check runs: no other command can start meanwhile.
    oldModality = dlg->windowModality();
    // Qt applies a changed modality only when a window is next shown, so the dialog must be hidden
    // first.
    dlg->hide();
    dlg->setWindowModality(Qt::ApplicationModal);
    dlg->ShowNow();
  }
  std::string err;
  // The callback does nothing without a dialog, and stops stepping once the bar is full.
  WriteDesc::FindProblemChars(input, report, err, [dlg] {
    if (dlg && dlg->Prgb->value() < dlg->Prgb->maximum()) {
      dlg->Step();
      Pump::DoEvents();
    }
  });
  if (dlg) {
    dlg->hide();
    // The dialog is a shared instance, so its earlier modality is put back for its next user.
    dlg->setWindowModality(oldModality);
  }
  repaint();
  Pump::DoEvents();
  std::string bytes;
  if (err.empty() && !Text::ReadFileBytes(report, bytes)) err = "Unable to read the report " + report + ".";
  if (!err.empty()) {
    // Restored before the message box, which would otherwise wait for an answer under the wait
    // cursor.
    cursor.Restore();
    Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::Critical,
               QStringLiteral("Find Problem Characters"));
    return;
  }
  Ui::TellGroupChanges();
  frmView* view = frmView::Instance();
  view->SetTextBytes(bytes);
  view->Tag = QFile::decodeName(report.c_str());
  // The caption names the report, not whatever the viewer showed before.
  view->setWindowTitle(QStringLiteral("Problem Characters - ") + view->Tag);
  cursor.Restore();
  view->ShowModal();
}

// Main-window handlers: Hand-held GPS file tools.
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QScreen>
#include <algorithm>
#include <climits>
#include <filesystem>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "common/user_file.h"
#include "handheld/delimited_to_hh.h"
#include "handheld/garmin_to_hh.h"
#include "handheld/gpx_to_hh.h"
#include "handheld/hh_discrepancies.h"
#include "handheld/text_positions.h"
#include "handheld/ui/dlg_delim_and_type.h"
#include "handheld/ui/hh_command.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "platform/wait_cursor.h"
#include "views/ui/frm_edit.h"
#include "views/ui/frm_view.h"
#include "webimport/ui/web_commands.h"

namespace {

// The members are filled by position: open title, filter, overwrite title, prompt title,
// completion title, default agency. All are QString, so two swapped texts would compile without a
// warning.
const HHCommand::Texts kDelimited{
    QStringLiteral("Open Delimited Text File"), QStringLiteral("Text Files (*.txt);;All Files (*)"),
    QStringLiteral("Convert Delimited File to HH"), QStringLiteral("Convert Delimited Text File TO HH"), Ui::kTitle,
    QStringLiteral("VIRARA")};
const HHCommand::Texts kGpx{QStringLiteral("Open .gpx Waypoint File"), QStringLiteral(".gpx Files (*.gpx)"),
                            QStringLiteral("Convert .gpx to HH"), QStringLiteral("Convert .gpx to HH"),
                            QStringLiteral("Convert .gpx File to HH"), QStringLiteral("VAROVA")};
const HHCommand::Texts kGarmin{QStringLiteral("Open Garmin Waypoint Text File"), QStringLiteral("Text Files (*.txt)"),
                               QStringLiteral("Convert Garmin to HH"), QStringLiteral("Convert Garmin TO HH"),
                               QStringLiteral("Convert Garmin Waypoint File"), QStringLiteral("Torqa")};

void Tell(const QString& text) { Ui::MsgBox(text, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle); }

// The GPX and Garmin converters: whole-file readers with the shared steps.
template <typename Convert>
void ConvertWaypointFile(const HHCommand::Texts& t, Convert convert) {
  // The guard is held until the command returns, covering its dialogs and the conversion; when it
  // cannot be acquired, the command ends without a message.
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  const QString input = HHCommand::ChooseInput(t);
  if (input.isEmpty()) return;
  const std::string output = HHCommand::ChooseOutput(Files::PathBytes(input), t);
  if (output.empty()) return;
  const std::string agency = HHCommand::AskAgency(t);
  std::string bytes;
  // Read only after the questions are answered, as none of them needs the contents. The delimited
  // converter reads first because its dialog shows a sample line.
  if (!HHCommand::ReadInput(input, bytes)) return;
  HHCommand::Finish(convert(bytes, agency), output, t);
}

// The same file under two names (a link, "./"), or the same name.
bool SameFile(const std::string& a, const std::string& b) {
  // The error code keeps equivalent from throwing when a file does not exist, which is normal for
  // an output not yet written. The names are then compared as text: "work/./a.txt" and
  // "work/a.txt" both become "work/a.txt".
  std::error_code ec;
  if (std::filesystem::equivalent(a, b, ec)) return true;
  return std::filesystem::path(a).lexically_normal() == std::filesystem::path(b).lexically_normal();
}

}  // namespace

void frmMain::mnuConvgpxToHH_Click() {
  ConvertWaypointFile(kGpx, [](const std::string& b, const std::string& a) { return modVornex::ConvertGpxToHH(b, a); });
}

void frmMain::mnuConvertGarminToHH_Click() {
  ConvertWaypointFile(kGarmin,
                      [](const std::string& b, const std::string& a) { return modVornex::ConvertGarminToHH(b, a); });
}

void frmMain::mnuConvDelimtoHH_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  const QString input = HHCommand::ChooseInput(kDelimited);
  if (input.isEmpty()) return;
  std::string bytes;
  if (!HHCommand::ReadInput(input, bytes)) return;
  if (bytes.empty()) {
    Ui::MsgBox(QStringLiteral("Input file is empty!"), Ui::Buttons::OK, Ui::Icon::Critical, kDelimited.OverwriteTitle);
    return;
  }

  dlgDelimAndType* d = dlgDelimAndType::Instance();
  // The lines are string views and own no text, so bytes has to stay alive and unchanged while
  // they are used.
  const std::vector<std::string_view> lines = modVornex::HHFileLines(bytes);
  d->txtSampleData->setText(lines.empty() ? QString() : Cp1252::ToQString(lines.front()));
  // The lists are filled after Instance has loaded the dialog and replace the texts in these three
  // boxes, so the dialog opens with source O, order 4 and technique W. The datum box keeps what
  // Form_Load put there.
  d->cboHSource->clear();
  d->cboHSource->addItem(QStringLiteral("O"));
  d->cboHSource->setCurrentIndex(0);
  d->cboHOrder->clear();
  d->cboHOrder->addItem(QStringLiteral("4"));
  d->cboHOrder->setCurrentIndex(0);
  d->cboHTech->clear();
  d->cboHTech->addItems({QStringLiteral("W"), QStringLiteral("X")});
  d->cboHTech->setCurrentIndex(0);
  Ui::ShowModal(d);
  if (d->Tag.isEmpty() || d->Tag == QStringLiteral("Canceled")) return;

  modVornex::DelimOptions options;
  // Taking the first character needs a non-empty Tag, which the test after ShowModal has ensured.
  options.Delimiter = Cp1252::FromQString(d->Tag).front();
  options.Order = Cp1252::FromQString(d->cboHOrder->currentText());
  options.Technique = Cp1252::FromQString(d->cboHTech->currentText());
  // The column roles are checked before the output is chosen, so an incomplete set ends the
  // command without the overwrite question or the agency prompt.
  const modVornex::DelimColumns columns = modVornex::ColumnRoles(d->ColumnTypes());
  if (!columns.Complete()) {
    Ui::MsgBox(Cp1252::ToQString(modVornex::kIdentifyColumns), Ui::Buttons::OK, Ui::Icon::Critical,
               kDelimited.OverwriteTitle);
    return;
  }
  const std::string output = HHCommand::ChooseOutput(Files::PathBytes(input), kDelimited);
  if (output.empty()) return;
  options.Agency = HHCommand::AskAgency(kDelimited);
  HHCommand::Finish(modVornex::ConvertDelimitedToHH(bytes, columns, options), output, kDelimited);
}

// Tools > HH Discrepancies via www: every line of an HH file checked against
// the agency's database; the problems found are written to the report beside
// the HH file and shown in the editor. A failed request stops the check and
// replaces no report.
void frmMain::mnuHHDiscrep_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  WebCommands::CommandScope scope;
  const QString title = QStringLiteral("HH Discrepancies");
  try {
    if (!WebCommands::CheckWebService()) return;
    const QString folder = Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastDatDirectory"),
                                                QDir::homePath());
    const QString chosen = Ui::GetOpenFileName(title, folder, QStringLiteral("Text Files (*.txt)"));
    if (chosen.isEmpty()) return;
    if (!QFileInfo(chosen).isFile()) {
      Tell(QStringLiteral("File not found!"));
      return;
    }
    const std::string hh = Files::PathBytes(chosen);
    const std::string report = modVornex::DiscrepancyReportName(hh);
    // The report name is derived from the HH file's name, so an HH file that already ends in .rpt
    // can give its own name back, and writing the report would destroy the input.
    if (SameFile(report, hh)) {
      Ui::MsgBox(QStringLiteral("The report would replace the HH file: choose a file that does not end in .rpt."),
                 Ui::Buttons::OK, Ui::Icon::None, title);
      return;
    }
    if (!DatFile.isEmpty() && SameFile(report, Files::PathBytes(DatFile))) {
      Ui::MsgBox(QStringLiteral("The report would replace the open datasheet file."), Ui::Buttons::OK,
                 Ui::Icon::None, title);
      return;
    }
    // Told before the requests, not after them.
    if (UserFile::IsReadOnly(report)) {
      Tell(Files::PathFromBytes(report) + QStringLiteral(" is read-only."));
      return;
    }
    std::string bytes;
    if (!HHCommand::ReadInput(chosen, bytes)) return;

    dlgProcessing* dlg = dlgProcessing::Instance();
    dlg->SetLines(QStringLiteral("Checking ORV XRM"), QStringLiteral("Please wait..."));
    dlg->lblInfo->show();
    dlg->Prgb->show();
    // The bar counts in int, so the number of lines is capped at INT_MAX before the cast; the
    // callback below then moves the bar on during the check.
    dlg->SetBar(static_cast<int>(std::min<std::size_t>(modVornex::HHFileLines(bytes).size(), INT_MAX)), 0);
    dlg->ShowNow();
    const modVornex::DiscrepancyCheck check =
        modVornex::CheckHHDiscrepancies(bytes, WebCommands::Fetch(), [dlg] { dlg->Step(); });
    // The progress dialog and the wait pointer go before the result is looked at, so neither stays
    // up behind an error message or the report.
    dlg->hide();
    WebCommands::DefaultPointer();
    if (!check.ErrMsg.empty()) {
      Tell(Ui::CoreText(check.ErrMsg));
      return;
    }
    std::string err;
    // Written before it is shown, so the editor opens only on a report that is also on disk.
    if (!UserFile::WriteWhole(report, check.Report, err)) {
      Tell(Ui::CoreText(err));
      return;
    }
    frmEdit::Instance()->ShowReport(QStringLiteral("HH Script Problems"), Cp1252::ToQString(check.Report));
  } catch (const std::exception& e) {
    // An exception can come before the progress dialog was used, for example from the web service
    // check, so its existence is asked first. The pointer is set back here because the throw
    // skipped the normal path.
    if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
    WebCommands::DefaultPointer();
    Tell(Ui::CoreText(e.what()));
  }
}

void frmMain::mnuLatLoninTxt_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  if (DatFile.isEmpty()) {
    Tell(QStringLiteral("No datasheet file is open."));
    return;
  }
  QString chosen = Ui::GetSaveFileName(QStringLiteral("Create HH Input File"), DatFilePath,
                                       QStringLiteral("Text Files (*.txt)"));
  if (chosen.isEmpty()) return;
  // Done before the report name is derived and before the checks, so all of them work on the final
  // path: "pos" becomes "pos.txt" with the report "posGeoPos.Rpt", while "pos.dat" stays as typed.
  if (QFileInfo(chosen).suffix().isEmpty()) chosen += QStringLiteral(".txt");
  const std::string dat = Files::PathBytes(DatFile);
  const std::string hh = Files::PathBytes(chosen);
  const std::string report = modVornex::GeoPosReportName(hh);
  // Both outputs are compared with the datasheet file, since the scan reads it and then replaces
  // the outputs; a match would overwrite the source data.
  if (SameFile(hh, dat) || SameFile(report, dat)) {
    Tell(QStringLiteral("The HH file cannot be the open datasheet file."));
    return;
  }
  // Told before the scan, not after it.
  for (const std::string& out : {hh, report}) {
    if (UserFile::IsReadOnly(out)) {
      Tell(Files::PathFromBytes(out) + QStringLiteral(" is read-only."));
      return;
    }
  }

  WaitCursor cursor;
  dlgProcessing* dlg = dlgProcessing::Instance();
  dlg->SetLines(QStringLiteral("Searching text for geographic positions"), QStringLiteral("Please wait..."));
  dlg->lblInfo->show();
  dlg->Prgb->show();
  // The datasheets are not counted beforehand, so the maximum is estimated from the file size:
  // 12,000,000 bytes give 2400. The cap keeps the cast to int in range.
  dlg->SetBar(static_cast<int>(std::min<qint64>(QFileInfo(DatFile).size() / 5000, INT_MAX)), 1);
  // Modal while the scan runs: no other command can start meanwhile.
  const Qt::WindowModality oldModality = dlg->windowModality();
  // Qt applies a changed modality only when a window is shown anew, so the dialog is hidden before
  // the change.
  dlg->hide();
  dlg->setWindowModality(Qt::ApplicationModal);
  dlg->ShowNow();
  repaint();
  // The bar rises by one per datasheet while below its maximum; the dialog is
  // repainted in steps of about 1% (a repaint for each of a state's
  // datasheets would take longer than the scan).
  int value = dlg->Prgb->value(), next = value;
  // With a maximum of 2400 the step is 24: a repaint at value 26 sets the next one to 50. Below
  // 100 the division gives 0, and max raises it to 1.
  const int maximum = dlg->Prgb->maximum(), step = std::max(1, maximum / 100);
  std::string err;
  const modVornex::TextPositionsResult found = modVornex::FindPositionsInText(dat, hh, report, err, [&] {
    // The maximum is only an estimate: with more datasheets than that, the bar stays full and
    // further calls cost nothing.
    if (value >= maximum) return;
    ++value;
    // The second test draws the full bar even when the maximum falls between two steps.
    if (value >= next || value == maximum) {
      dlg->Prgb->setValue(value);
      dlg->repaint();
      // Lets waiting events run so that the windows stay alive during the scan; the busy guard and
      // the modal dialog keep another command from starting inside it.
      Pump::DoEvents();
      next = value + step;
    }
  });
  dlg->hide();
  // The progress dialog is shared with other commands, so it gets its earlier modality back, again
  // while hidden.
  dlg->setWindowModality(oldModality);
  // Restored here and not at the end of the method, because message boxes and the viewer still
  // follow.
  cursor.Restore();
  repaint();
  if (!err.empty()) {
    Tell(Ui::CoreText(err));
    return;
  }
  std::string text;
  // This has to come before the report is read: without HH lines the scan removes the report. It
  // also covers positions that were found but lay too far off, say three listed and none written.
  if (found.HHLines == 0) {
    Tell(QStringLiteral("No positions in text found!"));
    return;
  }
  if (!Text::ReadFileBytes(report, text)) {
    Tell(QStringLiteral("Unable to read the report ") + Files::PathFromBytes(report));
    return;
  }
  frmView* v = frmView::Instance();
  v->setWindowTitle(QStringLiteral("Handheld File"));
  v->mnuViewPhoto->setVisible(false);
  v->mnuViewSketch->setVisible(false);
  const QScreen* screen = v->screen() ? v->screen() : QGuiApplication::primaryScreen();
  if (screen) {
    // At the left edge, the frame as wide as the screen.
    v->move(screen->geometry().left(), v->y());
    // resize takes the size without the frame, so the frame's width is subtracted: on a screen of
    // 1920, a window of 1000 with a frame of 1016 becomes 1920 - 16 = 1904 wide.
    v->resize(screen->geometry().width() - (v->frameGeometry().width() - v->width()), v->height());
  }
  v->FillClientArea();
  v->SetBackColor(BackColor);
  v->SetFontSize(8);
  v->Tag = QStringLiteral("View listing");
  v->SetTextBytes(text);
  v->ShowModal();
  // The viewer is a shared instance; the small type was for this listing only, so the size is set
  // to 10 once the modal view has closed.
  v->SetFontSize(10);
}

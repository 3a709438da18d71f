// Main-window handlers: Export and the Google Earth view.
#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>

#include <exception>
#include <string>
#include <vector>

#include "common/get_dir.h"
#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_select_points.h"
#include "common/text.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "export/export_engine.h"
#include "export/kml_document.h"
#include "export/ui/frm_cdt.h"
#include "export/ui/frm_output_options.h"
#include "export/ui/sqlite_point_data.h"
#include "platform/cp1252.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/shell.h"
#include "platform/ui.h"

namespace {

const QString kCanceled = QStringLiteral("Canceled");
const QString kExportTitle = QStringLiteral("Export Files");
constexpr std::size_t kMaxPicked = 10000;
// Station problems shown after an export; the rest are counted.
constexpr std::size_t kProblemsShown = 20;

void Tell(const QString& text, const QString& title = Ui::kTitle, Ui::Icon icon = Ui::Icon::None) {
  Ui::MsgBox(text, Ui::Buttons::OK, icon, title);
}

// The datasheets of the marks picked from the index, joined in list order;
// false when the user cancelled, picked nothing or a message was shown.
bool PickedDatasheets(const std::string& datFile, std::string& text) {
  std::vector<std::string> items;
  for (const std::string& line : modVornex::IndexLines)
    if (modVornex::IsMarkLine(line)) items.push_back(modVornex::PickListItem(line));
  const auto picked = frmSelectPoints::PickPids(QStringLiteral("Select Point(s) to export:"), items);
  if (!picked) return false;
  const std::vector<std::string>& pids = *picked;
  if (pids.size() > kMaxPicked) {
    Tell(QStringLiteral("Too many marks picked: at most %1 can be exported at once.").arg(kMaxPicked));
    return false;
  }
  if (pids.empty()) return false;
  for (const std::string& pid : pids) {
    std::string sheet, err;
    modVornex::GetDescription(datFile, pid, sheet, err);
    if (!err.empty()) {
      Tell(Ui::CoreText(err));
      return false;
    }
    text += sheet;
  }
  return true;
}

// Where the save dialog opens: the datasheet file's path without its extension,
// in the last datasheet folder when that path names no folder.
QString SaveDialogStart(const QString& datFile) {
  const std::string base = GetDir::StripExtension(Files::PathBytes(datFile));
  if (!GetDir::GetDirName(base).empty()) return Files::PathFromBytes(base);
  const QString folder = Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastDatDirectory"),
                                              QDir::homePath() + "/");
  return QDir(folder).filePath(Files::PathFromBytes(base));
}

// True, after telling the user, when no datasheet file is open.
bool NoDatasheetFile(const QString& datFile) {
  if (!datFile.isEmpty() && QFileInfo(datFile).isFile()) return false;
  Tell(QStringLiteral("No vornex file open!"));
  return true;
}

// The problems of the run's stations: the first ones, then how many more.
QString ProblemList(const std::vector<std::string>& problems) {
  QStringList lines;
  for (std::size_t i = 0; i < problems.size() && i < kProblemsShown; ++i) lines << Cp1252::ToQString(problems[i]);
  if (problems.size() > kProblemsShown)
    lines << QStringLiteral("... and %1 more.").arg(problems.size() - kProblemsShown);
  return lines.join(QStringLiteral("\r\n"));
}

}  // namespace

void frmMain::mnuExport_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  try {
    if (NoDatasheetFile(DatFile)) return;
    frmOutputOptions* options = frmOutputOptions::Instance();
    Ui::ShowModal(options);
    options = frmOutputOptions::Instance();  // after its close box: loaded again from the store
    if (options->Tag == kCanceled) return;
    repaint();
    Pump::DoEvents();

    // The options are read once: nothing runs between here and the end of the
    // export that could change the controls.
    Export::Options opt;
    options->ReadInto(opt);
    const std::string datFile = Files::PathBytes(DatFile);
    // A whole state is read in pieces on threads (FileBytes); picked
    // datasheets are gathered into a text of their own.
    Text::FileBytes whole;
    std::string picked;
    std::string_view text;
    if (!opt.optSelectedSta) {
      if (!whole.Read(datFile)) {
        Tell(QStringLiteral("Unable to read the datasheet file ") + DatFile);
        return;
      }
      text = whole.View();
      if (!Export::HoldsDatasheet(text)) {
        Tell(DatFile + QStringLiteral(" holds no datasheet: nothing was exported."), kExportTitle);
        return;
      }
    } else if (!PickedDatasheets(datFile, picked)) {
      return;
    } else {
      text = picked;
    }

    if (opt.chkDB) {
      frmCDT* cdt = frmCDT::Instance();
      Ui::ShowModal(cdt);
      if (frmCDT::Instance()->Tag == kCanceled) return;
    }
    // The UTM zone is read whether or not the chooser was shown (it loads then).
    frmCDT::Instance()->ReadInto(opt.Columns);

    // No overwrite question: the chosen file itself is never written, only the
    // outputs named after it.
    const QString out = Ui::GetSaveFileName(QStringLiteral("Choose Output File Name"), SaveDialogStart(DatFile),
                                            QString(), /*confirmOverwrite=*/false);
    if (out.isEmpty()) return;

    Export::RunEnvironment env;
    env.DatFile = datFile;
    env.Progress = dlgProcessing::Reporter();
    env.Database = ExportUi::SqlitePointDataStore();
    Export::RunReport report;
    std::string err;
    Export::ExportFiles(text, Files::PathBytes(out), err, opt, env, report);

    HclFile = Files::PathFromBytes(report.Names.Hcl);
    VclFile = Files::PathFromBytes(report.Names.Vcl);
    MsfFile = Files::PathFromBytes(report.Names.Msf);
    ErrFile = Files::PathFromBytes(report.Names.Err);
    SA6File = Files::PathFromBytes(report.Names.SA6);
    if (report.Wrote(Export::OutputKind::HorizontalListing)) Item("mnuViewHcl")->setEnabled(true);
    if (report.Wrote(Export::OutputKind::VerticalListing)) Item("mnuViewVcl")->setEnabled(true);
    if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
    repaint();
    if (!err.empty()) {
      Tell(Ui::CoreText(err), kExportTitle);
      return;
    }
    if (!report.StationErrors.empty()) Tell(ProblemList(report.StationErrors), kExportTitle, Ui::Icon::Exclamation);
  } catch (const std::exception& e) {
    if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
    Tell(QString::fromLocal8Bit(e.what()));
  }
}

void frmMain::mnuViewGE_Click() {
  Pump::BusyGuard busy;
  if (!busy.acquired()) return;
  try {
    if (NoDatasheetFile(DatFile)) return;
    std::string kml, err;
    if (!modGoogle::WriteKmlFile(Files::PathBytes(DatFile), Files::PathBytes(IndexFile), modVornex::IndexLines, kml,
                                 err)) {
      Tell(Ui::CoreText(err));
      return;
    }
    // Opened when the desktop has a program for it; the result of the
    // request says nothing and is not read.
    const QString path = Files::PathFromBytes(kml);
    if (!Shell::HasDefaultProgram(path)) {
      Tell(QStringLiteral("No program is set up to open .kml files. The document was written to:\r\n") + path);
      return;
    }
    Shell::OpenDocument(path);
  } catch (const std::exception& e) {
    Tell(QString::fromLocal8Bit(e.what()));
  }
}

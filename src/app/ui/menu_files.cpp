// Main-window handlers: Opening and creating datasheet files, the recent-file list.
#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <string>
#include <vector>

#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/get_dir.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "datasheet/open_file.h"
#include "platform/app_path.h"
#include "platform/files.h"
#include "platform/pump.h"
#include "platform/settings.h"
#include "platform/ui.h"

namespace {

const QString kFilter = QStringLiteral("Data Files (*.dat)");

// The chosen path with the default extension "dat" when its file name has none.
QString WithDefaultExtension(const QString& path) {
  if (QFileInfo(path).suffix().isEmpty()) return path + ".dat";
  return path;
}

// The folder of the last datasheet file, or the home folder.
QString LastFolder() {
  const QString home = QDir::homePath() + "/";
  const QString last = Settings::GetSetting("Settings", "LastDatFullName", home);
  return Files::PathFromBytes(GetDir::GetDirName(Files::PathBytes(last)));
}

void SaveFileSettings(const QString& datFile, const QString& datFilePath) {
  Settings::SaveSetting("Settings", "LastDatFullName", datFile);
  Settings::SaveSetting("Settings", "LastDatDirectory", datFilePath);
  Settings::SaveSetting("Settings", "PhotoDir", datFilePath);
}

// The index of a datasheet file: the program folder, its base name, ".ndx".
QString IndexPathFor(const QString& datFile) {
  return Files::PathFromBytes(OpenFile::IndexFileOf(Files::PathBytes(datFile), App::PathBytes()));
}

// The companion names derived from DatFile: listings, script, error and Street
// Atlas files beside it, the index in the program folder.
void DeriveNames(frmMain& m) {
  const OpenFile::Companions c = OpenFile::CompanionsOf(Files::PathBytes(m.DatFile), App::PathBytes());
  m.HclFile = Files::PathFromBytes(c.HclFile);
  m.VclFile = Files::PathFromBytes(c.VclFile);
  m.MsfFile = Files::PathFromBytes(c.MsfFile);
  m.ErrFile = Files::PathFromBytes(c.ErrFile);
  m.SA6File = Files::PathFromBytes(c.SA6File);
  m.IndexFile = Files::PathFromBytes(c.IndexFile);
}

// Builds the index of the open file, a missing one with the progress dialog
// shown; "Index file created." when it is done. False (IndexLines emptied) when
// the build failed: it has shown its own message then.
bool BuildIndex(frmMain& m, const std::string& dat, const std::string& ndx, long long length, bool showDialog) {
  dlgProcessing* d = dlgProcessing::Instance();
  if (showDialog) {
    d->SetLines("Creating index...", "Please wait...");
    d->SetBar(static_cast<int>(length / 5000), 1);
    d->ShowNow();
    m.repaint();
    Pump::DoEvents();
  }
  std::string err;
  const bool ok = modVornex::CreateIndex(dat, ndx, err, dlgProcessing::Reporter());
  d->hide();
  if (ok) Ui::MsgBox("Index file created.");
  else modVornex::IndexLines.clear();
  return ok;
}

}  // namespace

bool frmMain::AcceptDatFile(const QString& path, const QString& title) {
  if (!QFileInfo::exists(path)) return true;
  std::string err;
  if (OpenFile::IsDatasheetFile(Files::PathBytes(path), err)) return true;
  Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::Critical, title);
  return false;
}

// Derives the companion names, loads the index (rebuilding it when missing or
// stale), shows the path as the caption and enables the listing items whose
// files exist.
void frmMain::SetUpDatFile() {
  DeriveNames(*this);

  const std::string dat = Files::PathBytes(DatFile), ndx = Files::PathBytes(IndexFile);
  const OpenFile::FileState state = OpenFile::StateOf(dat);
  if (!state.exists) {
    // Nothing is open now: no later command may apply the old file's offsets.
    modVornex::IndexLines.clear();
    return;
  }
  const long long length = static_cast<long long>(state.length);
  std::string err;
  if (QFileInfo::exists(IndexFile)) {
    if (!modVornex::LoadIndex(ndx, err)) {
      modVornex::IndexLines.clear();
      Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::Critical);
      return;
    }
    // An index that does not describe the file (another length, no end line,
    // older than the file, or offsets that do not fit it, as those of another
    // folder's file of the same name) is rebuilt.
    if (!modVornex::IndexFitsFile(dat)) BuildIndex(*this, dat, ndx, length, /*showDialog=*/false);
  } else {
    BuildIndex(*this, dat, ndx, length, /*showDialog=*/true);
  }
  setWindowTitle(DatFile);
  Item("mnuViewHcl")->setEnabled(QFileInfo::exists(HclFile));
  Item("mnuViewVcl")->setEnabled(QFileInfo::exists(VclFile));
  Item("mnuViewError")->setEnabled(QFileInfo::exists(ErrFile));
}

void frmMain::mnuOpenDat_Click() {
  try {
    DatFilePath = LastFolder();
    QString chosen = Ui::GetOpenFileName("Open Dat File", DatFilePath, kFilter);
    if (chosen.isEmpty()) return;  // cancelled
    chosen = WithDefaultExtension(chosen);
    // A file that is no datasheet file is not opened: the open file stays open.
    if (!AcceptDatFile(chosen)) return;
    DatFile = chosen;
    AddToMRUList(DatFile);
    DatFilePath = Files::PathFromBytes(GetDir::GetDirName(Files::PathBytes(chosen)));
    SaveFileSettings(DatFile, DatFilePath);
    SetUpDatFile();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()));
  }
}

void frmMain::mnuFileMRUItem_Click(int index) {
  try {
    if (index < 1 || index > MRUList.size()) return;
    if (!AcceptDatFile(MRUList[index - 1])) return;
    DatFile = MRUList[index - 1];
    AddToMRUList(DatFile);
    DatFilePath = Files::PathFromBytes(GetDir::GetDirName(Files::PathBytes(DatFile)));
    SaveFileSettings(DatFile, DatFilePath);
    SetUpDatFile();
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()));
  }
}

void frmMain::mnuFileNew_Click() {
  try {
    QString chosen = Ui::GetSaveFileName("Create Dat File", DatFilePath, kFilter, /*confirmOverwrite=*/false);
    if (chosen.isEmpty()) return;  // cancelled
    chosen = WithDefaultExtension(chosen);
    if (QFileInfo::exists(chosen)) {
      if (Ui::MsgBox("File exists.  Overwrite?", Ui::Buttons::YesNo, Ui::Icon::None, "Create Vornex File") !=
          Ui::Answer::Yes)
        return;
      if (!QFile::remove(chosen)) {
        Ui::MsgBox("Unable to delete " + chosen + ".", Ui::Buttons::OK, Ui::Icon::Critical, "New File");
        return;
      }
      const QString ndx = IndexPathFor(chosen);
      if (QFileInfo::exists(ndx)) QFile::remove(ndx);
    }
    DatFile = chosen;
    DatFilePath = Files::PathFromBytes(GetDir::GetDirName(Files::PathBytes(chosen)));
    SaveFileSettings(DatFile, DatFilePath);
    DeriveNames(*this);
    modVornex::IndexLines.clear();  // the new file has no datasheets
    setWindowTitle(DatFile);
    Item("mnuViewHcl")->setEnabled(false);
    Item("mnuViewVcl")->setEnabled(false);
    Item("mnuViewError")->setEnabled(false);
  } catch (const std::exception& e) {
    if (dlgProcessing::Exists()) dlgProcessing::Instance()->hide();
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::Critical, "New File");
  }
}

namespace {
std::vector<std::string> RecentBytes(const QStringList& list) {
  std::vector<std::string> v;
  for (const QString& p : list) v.push_back(Files::PathBytes(p));
  return v;
}
}  // namespace

void frmMain::LoadMRUList() {
  MRUList.clear();
  const QString section = QString::fromStdString(OpenFile::kRecentSection);
  for (int i = 1; i <= OpenFile::kRecentMax; ++i) {
    const QString v = Settings::GetSetting(section, QString::fromStdString(OpenFile::RecentKey(i)), QString());
    if (!v.isEmpty()) MRUList << v;
  }
  UpdateMRUMenu();
}

void frmMain::UpdateMRUMenu() {
  for (int i = 1; i <= OpenFile::kRecentMax; ++i) {
    QAction* a = Item(QString("mnuFileMRUItem(%1)").arg(i));
    if (!a) continue;
    if (i <= MRUList.size()) {
      a->setText(Files::PathFromBytes(OpenFile::RecentCaption(i, Files::PathBytes(MRUList[i - 1]))));
      a->setVisible(true);
    } else {
      a->setVisible(false);
    }
  }
  if (QAction* sep = Item("mnuFileMRUSep")) sep->setVisible(!MRUList.isEmpty());
}

void frmMain::AddToMRUList(const QString& path) {
  std::vector<std::string> list = RecentBytes(MRUList);
  OpenFile::AddRecent(list, Files::PathBytes(path));
  MRUList.clear();
  for (const std::string& p : list) MRUList << Files::PathFromBytes(p);
  const QString section = QString::fromStdString(OpenFile::kRecentSection);
  for (int i = 0; i < MRUList.size(); ++i)
    Settings::SaveSetting(section, QString::fromStdString(OpenFile::RecentKey(i + 1)), MRUList[i]);
  UpdateMRUMenu();
}

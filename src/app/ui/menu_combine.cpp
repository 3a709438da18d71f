// Main-window handlers: Combining datasheet files.
#include <QFileInfo>

#include "app/ui/frm_get_file.h"
#include "app/ui/frm_main.h"
#include "platform/group_notice.h"
#include "platform/ui.h"

void frmMain::mnuCombineDat_Click() {
  // The save dialog starts where its last use ended.
  static QString lastTarget;
  QString target = Ui::GetSaveFileName(QStringLiteral("Create Combined Dat File"), lastTarget,
                                       QStringLiteral("Data Files (*.dat)"), false);
  if (target.isEmpty()) return;
  if (QFileInfo(target).suffix().isEmpty()) target += QStringLiteral(".dat");
  lastTarget = target;
  // One slip must not wipe a datasheet file: an existing target is replaced only
  // when the user says so, and Enter answers No.
  if (QFileInfo::exists(target) &&
      Ui::MsgBox(target + QStringLiteral(" already exists.\nDo you want to replace it with the combined files?"),
                 Ui::Buttons::YesNo, Ui::Icon::Question, QStringLiteral("Combine .dat Files"),
                 2) != Ui::Answer::Yes)
    return;

  // The first use starts where the user's datasheet files are.
  const bool firstUse = !frmGetFile::Exists();
  frmGetFile* picker = frmGetFile::Instance();
  if (firstUse) picker->dirDirectory_Change(frmGetFile::StartFolder(DatFile));
  picker->setWindowTitle(QStringLiteral("Select .dat Files to Combine"));
  picker->Target = target;
  picker->Tag = QStringLiteral("Canceled");
  Ui::ShowModal(picker);
  if (picker->Tag == QLatin1String("Canceled")) return;
  Ui::MsgBox(QStringLiteral("Files combined."), Ui::Buttons::OK, Ui::Icon::None, QStringLiteral("Combine .dat Files"));
  Ui::TellGroupChanges();
  // The open datasheet file was replaced: set it up again so its index matches.
  const QString open = QFileInfo(DatFile).canonicalFilePath();
  if (!DatFile.isEmpty() && !open.isEmpty() && open == QFileInfo(target).canonicalFilePath()) SetUpDatFile();
}

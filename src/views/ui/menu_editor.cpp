// Main-window handlers: The Street Atlas file in the text editor.
#include <QFileInfo>
#include <exception>

#include "app/ui/frm_main.h"
#include "platform/app_path.h"
#include "platform/ui.h"
#include "views/ui/frm_edit.h"

namespace {

void OpenStreetAtlas(const QString& sa6File, bool edit) {
  try {
    QString file = sa6File;
    // The export may have spelt the name's ending in another case.
    if (!file.isEmpty()) {
      const QFileInfo fi(file);
      file = App::FindFileNoCase(fi.absolutePath(), fi.fileName());
    }
    if (file.isEmpty() || !QFileInfo(file).isFile()) {
      Ui::MsgBox(QStringLiteral("File not found!"), Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle);
      return;
    }
    frmEdit* ed = frmEdit::Instance();
    ed->ChangesSaved = true;
    ed->setWindowTitle(QStringLiteral("Edit Street Atlas File - ") + file);
    ed->ViewFile(file, edit);
  } catch (const std::exception& e) {
    Ui::MsgBox(Ui::CoreText(e.what()), Ui::Buttons::OK, Ui::Icon::Critical,
               QStringLiteral("Error Number: 0"));
  }
}

}  // namespace

void frmMain::mnuEditSA_Click() { OpenStreetAtlas(SA6File, true); }
void frmMain::mnuViewSAFile_Click() { OpenStreetAtlas(SA6File, false); }

// Main-window handlers: Views of the listing, error, index, text and county files.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string>

#include "app/ui/frm_main.h"
#include "common/text.h"
#include "platform/files.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "views/ui/frm_view.h"

namespace {

// Loads a file as raw bytes and shows it in the one shared viewer window, with a message instead
// when the file is missing or unreadable. The listing, error and text commands prepare the window
// before they read, so those settings stay on it even after a failed read; the index and county
// commands read first and leave the window alone on failure. Most views are modal, and code after
// ShowModal runs once the window is hidden, which is where font sizes are put back. The county
// view does not wait, and it also remembers its file and folder for the next time.
const QString kListingTag = QStringLiteral("View listing");

void Tell(const QString& text) { Ui::MsgBox(text, Ui::Buttons::OK, Ui::Icon::None, Ui::kTitle); }

// The whole file as bytes; false when it cannot be read.
bool ReadWhole(const QString& path, std::string& bytes) {
  // Emptied first, so a path that fails the checks below leaves no bytes from an earlier read with
  // the caller.
  bytes.clear();
  return !path.isEmpty() && QFileInfo(path).isFile() && Text::ReadFileBytes(Files::PathBytes(path), bytes);
}

QString CantRead(const QString& path) { return QStringLiteral("Unable to read the file ") + path; }

// A listing view: the horizontal or the vertical control listing.
void ViewListing(frmMain* m, const QString& file, const QString& captionHead, const QString& missing,
                 bool horizontal) {
  frmView* v = frmView::Instance();
  v->mnuViewDesc->setVisible(false);
  v->mnuViewPhoto->setVisible(false);
  v->FillClientArea();
  v->SetBackColor(m->BackColor);
  v->setWindowTitle(captionHead + file);
  v->SetFontSize(8);
  v->Tag = kListingTag;
  // A missing file gets the caller's own wording, while one that exists but cannot be read gets
  // the message with its path.
  if (file.isEmpty() || !QFileInfo(file).isFile()) {
    Tell(missing);
  } else {
    std::string bytes;
    if (!ReadWhole(file, bytes)) {
      Tell(CantRead(file));
    } else {
      v->strFileType = horizontal ? QStringLiteral("hcl") : QStringLiteral("vcl");
      v->SetTextBytes(bytes);
      // Set for each showing, because closing the viewer puts the layout back to plain text.
      v->PrintLayout = horizontal ? ViewLayout::HorizontalListing : ViewLayout::VerticalListing;
      v->ShowModal();
    }
  }
  // Reached from all three branches, so the smaller size does not outlast this command even when
  // no listing was shown.
  v->SetFontSize(10);
}

}  // namespace

void frmMain::mnuViewHcl_Click() {
  ViewListing(this, HclFile, QStringLiteral("Hcl File - "), QStringLiteral("Hcl file not found!"), true);
}

void frmMain::mnuViewVcl_Click() {
  ViewListing(this, VclFile, QStringLiteral("Vcl File - "), QStringLiteral("File not found!"), false);
}

void frmMain::mnuViewError_Click() {
  frmView* v = frmView::Instance();
  v->FillClientArea();
  v->SetBackColor(BackColor);
  v->setWindowTitle(QStringLiteral("Err File - ") + ErrFile);
  std::string bytes;
  if (!ReadWhole(ErrFile, bytes)) {
    Tell(QStringLiteral("Err file not found!"));
    return;
  }
  v->SetTextBytes(bytes);
  v->ShowModal();
}

void frmMain::mnuViewFileIndex_Click() {
  std::string bytes;
  if (!ReadWhole(IndexFile, bytes)) {
    Tell(QStringLiteral("Index file not found!"));
    return;
  }
  frmView* v = frmView::Instance();
  v->strFileType = QStringLiteral("ndx");
  v->setWindowTitle(QStringLiteral("Index File - ") + IndexFile);
  v->SetTextBytes(bytes);
  // The size in use is kept and put back after the modal showing, since the next caller gets the
  // same window.
  const double size = v->FontSize();
  v->SetFontSize(8);
  v->PrintLayout = ViewLayout::IndexFile;
  v->ShowModal();
  v->SetFontSize(size);
}

void frmMain::mnuViewText_Click() {
  const QString path = Ui::GetOpenFileName(QStringLiteral("Open"), QString(), QStringLiteral("*.txt"));
  if (path.isEmpty()) return;
  frmView* v = frmView::Instance();
  v->mnuViewDesc->setVisible(false);
  v->mnuViewPhoto->setVisible(false);
  v->FillClientArea();
  v->SetBackColor(BackColor);
  v->setWindowTitle(QStringLiteral("Text File"));
  Settings::SetWindowState(v, 2);
  if (!QFileInfo(path).isFile()) {
    Tell(QStringLiteral("File not found!"));
    return;
  }
  std::string bytes;
  if (!ReadWhole(path, bytes)) {
    Tell(CantRead(path));
    return;
  }
  v->strFileType = QStringLiteral("txt");
  v->SetTextBytes(bytes);
  v->ShowModal();
}

void frmMain::mnuOpenCounty_Click() {
  const QString last = Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastCountyFullName"));
  // Only the name part of the last file is joined to the folder: a last file /a/County.txt with
  // the folder /b/ starts the dialog at /b/County.txt.
  const QString folder =
      Settings::GetSetting(QStringLiteral("Settings"), QStringLiteral("LastCountyDirectory"), QDir::homePath() + "/");
  // The dialog opens in the last folder with the last file preselected.
  const QString start = last.isEmpty() ? folder : QDir(folder).filePath(QFileInfo(last).fileName());
  const QString path =
      Ui::GetOpenFileName(QStringLiteral("Open County File"), start, QStringLiteral("County Files (County.*)"));
  if (path.isEmpty()) return;
  std::string bytes;
  if (!ReadWhole(path, bytes)) {
    Tell(CantRead(path));
    return;
  }
  // Taken over only after a successful read, so a failed pick keeps the earlier county file and
  // the saved settings.
  CtyFile = path;
  frmView* v = frmView::Instance();
  v->SetTextBytes(bytes);
  v->ShowModeless();
  v->setWindowTitle(QStringLiteral("County File - ") + CtyFile);
  // The cut keeps the closing slash: /data/County.txt gives /data/, the same form as the default
  // folder above.
  const QString dir = CtyFile.left(CtyFile.lastIndexOf('/') + 1);
  Settings::SaveSetting(QStringLiteral("Settings"), QStringLiteral("LastCountyFullName"), CtyFile);
  Settings::SaveSetting(QStringLiteral("Settings"), QStringLiteral("LastCountyDirectory"), dir);
}

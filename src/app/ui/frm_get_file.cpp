// The file picker of Combine.
#include "app/ui/frm_get_file.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStorageInfo>
#include <QVBoxLayout>

#include "app/combine.h"
#include "common/config.h"
#include "platform/app_path.h"
#include "app/ui/frm_main.h"
#include "platform/ui.h"

namespace {
// Hands out a reference to the pointer itself, so Instance can fill it in while Exists can look at
// it without creating a picker.
frmGetFile*& TheInstance() {
  static frmGetFile* instance = nullptr;
  return instance;
}

// A support file of the program in the support or program folder: not a
// datasheet file of the user's, so never offered for combining.
bool IsSupportFile(const QString& folder, const QString& name) {
  // The name alone does not decide: a user's file that shares a support file's name is still
  // offered when it lies in another folder.
  bool named = false;
  for (const char* n : Config::kSupportFiles) named = named || name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0;
  if (!named) return false;
  // Canonical paths resolve links and dots, so the same folder reached by two spellings still
  // compares equal.
  const QString here = QFileInfo(folder).canonicalFilePath();
  for (const QString& own : {QFile::decodeName(Config::SupportPath.c_str()), App::Path()})
    if (!own.isEmpty() && QFileInfo(own).canonicalFilePath() == here) return true;
  return false;
}
}  // namespace

frmGetFile* frmGetFile::Instance() {
  frmGetFile*& instance = TheInstance();
  if (!instance) instance = new frmGetFile();
  return instance;
}

bool frmGetFile::Exists() { return TheInstance() != nullptr; }

// Falls back to the home folder also when the datasheet file's folder no longer exists.
QString frmGetFile::StartFolder(const QString& datFile) {
  if (!datFile.isEmpty()) {
    const QString folder = QFileInfo(datFile).absolutePath();
    if (QFileInfo(folder).isDir()) return folder;
  }
  return QDir::homePath();
}

frmGetFile::frmGetFile(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("frmGetFile"));
  setWindowIcon(QApplication::windowIcon());
  lblDrive = new QLabel(QStringLiteral("Drive:"), this);
  lblDrive->setObjectName(QStringLiteral("lblDrive"));
  drvDrive = new QComboBox(this);
  drvDrive->setObjectName(QStringLiteral("drvDrive"));
  lblDirectories = new QLabel(QStringLiteral("Directories:"), this);
  lblDirectories->setObjectName(QStringLiteral("lblDirectories"));
  lblDirName = new QLabel(this);
  lblDirName->setObjectName(QStringLiteral("lblDirName"));
  lblDirName->setWordWrap(true);
  dirDirectory = new QListWidget(this);
  dirDirectory->setObjectName(QStringLiteral("dirDirectory"));
  lblFileName = new QLabel(QStringLiteral("Vornex Files:"), this);
  lblFileName->setObjectName(QStringLiteral("lblFileName"));
  filFiles = new QListWidget(this);
  filFiles->setObjectName(QStringLiteral("filFiles"));
  filFiles->setSelectionMode(QAbstractItemView::ExtendedSelection);
  cmdOK = new QPushButton(QStringLiteral("&OK"), this);
  cmdOK->setObjectName(QStringLiteral("cmdOK"));
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

  auto* left = new QVBoxLayout;
  left->addWidget(lblDrive);
  left->addWidget(drvDrive);
  left->addWidget(lblDirectories);
  left->addWidget(lblDirName);
  left->addWidget(dirDirectory, 1);
  auto* right = new QVBoxLayout;
  right->addWidget(lblFileName);
  right->addWidget(filFiles, 1);
  auto* columns = new QHBoxLayout;
  columns->addLayout(left, 1);
  columns->addLayout(right, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cmdOK);
  buttons->addWidget(cmdCancel);
  buttons->addStretch();
  auto* all = new QVBoxLayout(this);
  all->addLayout(columns, 1);
  all->addLayout(buttons);

  // Each row carries its full path in UserRole, since its text is only a name or "..". The path is
  // copied out as a string before dirDirectory_Change clears the list and deletes the item.
  connect(dirDirectory, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
    if (item) dirDirectory_Change(item->data(Qt::UserRole).toString());
  });
  // Enter on a folder opens it; it must not also press OK, which would then
  // combine the new folder's empty selection.
  dirDirectory->installEventFilter(this);
  // The activated signal comes only from the user's choice, so the setCurrentIndex in
  // SelectDriveOf does not call drvDrive_Change again.
  connect(drvDrive, qOverload<int>(&QComboBox::activated), this, &frmGetFile::drvDrive_Change);
  connect(cmdOK, &QPushButton::clicked, this, &frmGetFile::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmGetFile::cmdCancel_Click);

  // 9780 x 7830 twips, centred on the screen; size and place are not saved.
  resize(652, 522);
  if (QScreen* s = QGuiApplication::primaryScreen()) move(s->geometry().center() - rect().center());

  // The drives must be listed first, because dirDirectory_Change selects the matching one through
  // SelectDriveOf.
  FillDrives();
  dirDirectory_Change(QDir::homePath());
}

// Joins the drives Qt reports with the mounted volumes that are ready. On Unix the first list
// holds only "/", so other volumes come from the second; a root found in both is listed once.
void frmGetFile::FillDrives() {
  QStringList roots;
  for (const QFileInfo& d : QDir::drives()) roots << d.absoluteFilePath();
  for (const QStorageInfo& v : QStorageInfo::mountedVolumes())
    if (v.isValid() && v.isReady() && !roots.contains(v.rootPath())) roots << v.rootPath();
  roots.sort();
  drvDrive->clear();
  drvDrive->addItems(roots);
}

void frmGetFile::SelectDriveOf(const QString& folder) {
  // The drive of a folder: the longest listed root that holds it.
  int best = -1;
  // Starts below any real length so that the first matching root is taken. For "/media/usb/maps"
  // with the roots "/", "/media" and "/media/usb", the lengths 1, 6 and 10 match and the last
  // wins.
  qsizetype bestLen = -1;
  for (int i = 0; i < drvDrive->count(); ++i) {
    QString root = drvDrive->itemText(i);
    // The separator is added before comparing so that the root "/media/usb" does not claim the
    // folder "/media/usb2".
    const bool holds = root == QLatin1String("/") || folder == root ||
                       folder.startsWith(root.endsWith('/') ? root : root + '/');
    if (holds && root.size() > bestLen) {
      best = i;
      bestLen = root.size();
    }
  }
  // With no matching root the index is still -1, which leaves the combo box without a selection.
  drvDrive->setCurrentIndex(best);
}

void frmGetFile::dirDirectory_Change(const QString& folder) {
  const QDir dir(folder);
  // A folder that has vanished leaves the lists and the current folder as they were.
  if (!dir.exists()) return;
  // Set before the lists are filled, since FillFiles reads folder_ rather than taking a parameter.
  folder_ = QDir::cleanPath(dir.absolutePath());
  lblDirName->setText(QDir::toNativeSeparators(folder_));
  dirDirectory->clear();
  if (!dir.isRoot()) {
    auto* up = new QListWidgetItem(QStringLiteral(".."), dirDirectory);
    // The parent is the path without its last part: "/data/maps" gives "/data". A root has no
    // parent and so gets no ".." row.
    up->setData(Qt::UserRole, QFileInfo(folder_).absolutePath());
  }
  for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
    auto* item = new QListWidgetItem(sub.fileName(), dirDirectory);
    item->setData(Qt::UserRole, sub.absoluteFilePath());
  }
  SelectDriveOf(folder_);
  // Nothing is kept selected, because the old names belong to the folder just left.
  FillFiles({});
}

// Rebuilds the list from the disk and selects again the names in keepSelected; a name whose file
// is gone simply drops out.
void frmGetFile::FillFiles(const QStringList& keepSelected) {
  filFiles->clear();
  // "*.dat" matches without regard to case, as the file dialogs do.
  const QDir dir(folder_);
  for (const QString& name : dir.entryList({QStringLiteral("*.dat")}, QDir::Files, QDir::Name)) {
    if (IsSupportFile(folder_, name)) continue;
    auto* item = new QListWidgetItem(name, filFiles);
    if (keepSelected.contains(name)) item->setSelected(true);
  }
}

void frmGetFile::drvDrive_Change(int index) {
  const QString root = drvDrive->itemText(index);
  const QDir dir(root);
  if (root.isEmpty() || !dir.exists() || !dir.isReadable()) {
    Ui::MsgBox(QStringLiteral("Drive error!"), Ui::Buttons::OK, Ui::Icon::Exclamation, QStringLiteral("Error"));
    // The combo box already shows the drive that failed, so it is set back to the one of the
    // folder still listed.
    SelectDriveOf(folder_);
    return;
  }
  dirDirectory_Change(root);
}

QStringList frmGetFile::SelectedFiles() const {
  QStringList files;
  for (int i = 0; i < filFiles->count(); ++i)
    if (filFiles->item(i)->isSelected()) files << QDir(folder_).filePath(filFiles->item(i)->text());
  return files;
}

// Checks every selected file before combining, so one refused file ends the attempt with nothing
// written and the picker still open. Paths are passed on in the system's file name encoding.
void frmGetFile::cmdOK_Click() {
  std::vector<std::string> sources;
  for (const QString& f : SelectedFiles()) {
    // A picture or a file of LF line ends would be cut into lines it does not have.
    if (!frmMain::AcceptDatFile(f, QStringLiteral("Combine .dat Files"))) return;
    sources.push_back(QFile::encodeName(f).toStdString());
  }
  std::string err;
  int errNo = 0;
  if (!Combine::CombineFiles(sources, QFile::encodeName(Target).toStdString(), err, &errNo)) {
    // The picker stays open with its selection, so the user can try again or cancel.
    Ui::MsgBox(Ui::CoreText(err), Ui::Buttons::OK, Ui::Icon::None,
               QStringLiteral("Error No.") + QString::number(errNo));
    return;
  }
  // Clears a "Canceled" left by an earlier use, as the same picker serves each time and the tag
  // tells the caller how it ended.
  Tag.clear();
  hide();
}

void frmGetFile::cmdCancel_Click() {
  // Only the tag marks the cancel; folder and selection stay for the next use.
  Tag = QStringLiteral("Canceled");
  hide();
}

bool frmGetFile::eventFilter(QObject* watched, QEvent* event) {
  if (watched == dirDirectory && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (QListWidgetItem* item = dirDirectory->currentItem()) dirDirectory_Change(item->data(Qt::UserRole).toString());
      // The key is swallowed even when no row is current, so it cannot reach the default button.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// QDialog calls this on Esc; going through Cancel sets the tag, which the inherited version would
// not do.
void frmGetFile::reject() { cmdCancel_Click(); }

void frmGetFile::closeEvent(QCloseEvent* e) {
  Tag = QStringLiteral("Canceled");
  // The close is refused and the window hidden instead, so the one instance stays usable with its
  // state.
  e->ignore();
  hide();
}

void frmGetFile::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Files may have come or gone since the last use; the selection stays.
  QStringList keep;
  // The names are collected before FillFiles, which clears the list and the selection with it.
  for (QListWidgetItem* item : filFiles->selectedItems()) keep << item->text();
  FillFiles(keep);
}

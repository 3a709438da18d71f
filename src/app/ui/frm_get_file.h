#pragma once
// The file picker of Combine: a drive list, a folder list and a multi-select
// list of the current folder's *.dat files. OK combines the selected files into
// the target and hides the picker with an empty tag; Cancel, Esc and the close
// box hide it with the tag "Canceled". It keeps drive, folder and selection
// between uses. The program's own support files are not offered.
#include <QDialog>
#include <QString>
#include <QStringList>

class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;

class frmGetFile : public QDialog {
  Q_OBJECT
 public:
  static frmGetFile* Instance();
  // True once Instance() has created the picker (does not create it).
  static bool Exists();
  // Where the picker starts on its first use: the folder of the open datasheet
  // file when there is one, else the home folder; never the program folder.
  static QString StartFolder(const QString& datFile);

  QString Tag;
  // The combined file to write (set by the caller before showing).
  QString Target;

  QLabel* lblDrive = nullptr;
  QComboBox* drvDrive = nullptr;
  QLabel* lblDirectories = nullptr;
  QLabel* lblDirName = nullptr;
  QListWidget* dirDirectory = nullptr;
  QLabel* lblFileName = nullptr;
  QListWidget* filFiles = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;

  // The folder shown (absolute, no trailing separator except the root).
  QString Folder() const { return folder_; }
  // Makes folder current: the folder list, the file list and lblDirName follow.
  void dirDirectory_Change(const QString& folder);
  void drvDrive_Change(int index);
  void cmdOK_Click();
  void cmdCancel_Click();
  // Full paths of the selected files in list order.
  QStringList SelectedFiles() const;

 protected:
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void reject() override;
  void showEvent(QShowEvent* e) override;

 private:
  explicit frmGetFile(QWidget* parent = nullptr);
  void FillDrives();
  void FillFiles(const QStringList& keepSelected);
  void SelectDriveOf(const QString& folder);
  QString folder_;
};

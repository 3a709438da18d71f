#pragma once
// The about box: the program's title, version and description, and a button
// that starts the system-information program named in the settings (section
// "Settings", key "SysInfoProgram"), started directly, never through a shell.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
  Q_OBJECT
 public:
  explicit frmAbout(QWidget* parent = nullptr);

  QLabel* picIcon = nullptr;
  QLabel* lblTitle = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblDescription = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdSysInfo = nullptr;

  void Form_Load();
  void cmdOK_Click();
  void cmdSysInfo_Click();
  // Starts the system-information program; "System Information Is Unavailable
  // At This Time" when none is set, it does not exist or it fails to start.
  void StartSysInfo();
  // Reads one text value of the settings store; true when it is set and not empty.
  static bool GetKeyValue(const QString& section, const QString& key, QString& KeyVal);

  static const QString kSysInfoSection;
  static const QString kSysInfoKey;
  // The description text shown in lblDescription.
  static QString DescriptionText();
};

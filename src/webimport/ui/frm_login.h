#pragma once
// The login dialog of the web service, shown by the fetchers when the service
// answers "Unauthorized".
//
// Whenever it is shown it loads from section frmLogin of the settings store
// the state of "Remember password" (CheckBox, "0" or "1") and the last user
// name (UserName), and the remembered password from the protected store
// (SecretStore, key frmLogin/Password): never from the settings file.
//
//   OK      LoginSucceeded true; CheckBox and UserName saved; the password
//           saved to the protected store when "Remember password" is ticked,
//           and deleted from it when not; the dialog hides, its boxes keep
//           their texts for the caller.
//   Cancel  (Esc, the close box) LoginSucceeded false; nothing saved.
#include <QDialog>
#include <QString>
#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
  Q_OBJECT
 public:
  static frmLogin* Instance();

  // The key of the remembered password in the protected store.
  static inline const QString kPasswordKey = QStringLiteral("frmLogin/Password");

  std::array<QLabel*, 2> lblLabels{};  // objectName "lblLabels(0)", "lblLabels(1)"
  QLineEdit* txtUserName = nullptr;
  QLineEdit* txtPassword = nullptr;
  QCheckBox* chkRember = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* cmdCancel = nullptr;
  bool LoginSucceeded = false;

 public slots:
  void cmdOK_Click();
  void cmdCancel_Click();
  void reject() override;  // Esc

 protected:
  void showEvent(QShowEvent* e) override;
  void closeEvent(QCloseEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* e) override;

 private:
  explicit frmLogin(QWidget* parent = nullptr);
  void LoadStored();
};

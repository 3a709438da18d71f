/*
 * Asks for a user name and password and hands them back through its text boxes and LoginSucceeded.
 * Each showing starts in showEvent, which clears the flag and reloads the stored values over
 * whatever the boxes held. OK sets the flag, updates both stores and hides the dialog; the other
 * ways out leave the flag false and store nothing. Callers should test LoginSucceeded before they
 * read the boxes.
 */
#include "webimport/ui/frm_login.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include "app/ui/frm_main.h"
#include "platform/secret_store.h"
#include "platform/settings.h"
#include "platform/ui.h"
#include "webimport/ui/courier_font.h"
#include "webimport/ui/web_commands.h"

namespace {
QPointer<frmLogin> g_instance;
const QString kSection = QStringLiteral("frmLogin");
constexpr int kTw = Settings::kTwipsPerPixel;
}  // namespace

frmLogin* frmLogin::Instance() {
  if (!g_instance) g_instance = new frmLogin();
  return g_instance;
}

frmLogin::frmLogin(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint) {
  setObjectName("frmLogin");
  setWindowTitle(tr("Internet Access"));
  setFixedSize(3750 / kTw, 1980 / kTw);

  const QFont mono = WebImportUi::CourierNew();
  const char* captions[] = {"&User Name:", "&Password:"};
  txtUserName = new QLineEdit(this);
  txtUserName->setObjectName("txtUserName");
  txtPassword = new QLineEdit(this);
  txtPassword->setObjectName("txtPassword");
  txtPassword->setEchoMode(QLineEdit::Password);
  txtPassword->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));  // "*"
  QLineEdit* boxes[] = {txtUserName, txtPassword};
  for (int i = 0; i < 2; ++i) {
    auto* l = new QLabel(tr(captions[i]), this);
    l->setObjectName(QStringLiteral("lblLabels(%1)").arg(i));
    l->setGeometry(105 / kTw, (150 + 390 * i) / kTw, 1200 / kTw, 270 / kTw);
    // The buddy makes the "&" in the caption work: Alt with the marked letter moves the focus to
    // the box beside it.
    l->setBuddy(boxes[i]);
    lblLabels[static_cast<std::size_t>(i)] = l;
    boxes[i]->setFont(mono);
    // Rows are 390 twips apart, so the boxes start at 135 and 525; the second ends at 870, above
    // the check box at 930.
    boxes[i]->setGeometry(1290 / kTw, (135 + 390 * i) / kTw, 2325 / kTw, 345 / kTw);
    boxes[i]->installEventFilter(this);
  }
  chkRember = new QCheckBox(tr("Remember password"), this);
  chkRember->setObjectName("chkRember");
  chkRember->setGeometry(1290 / kTw, 930 / kTw, 2325 / kTw, 255 / kTw);

  cmdOK = new QPushButton(tr("OK"), this);
  cmdOK->setObjectName("cmdOK");
  cmdOK->setGeometry(495 / kTw, 1320 / kTw, 1140 / kTw, 390 / kTw);
  cmdOK->setDefault(true);
  cmdCancel = new QPushButton(tr("Cancel"), this);
  cmdCancel->setObjectName("cmdCancel");
  cmdCancel->setGeometry(2100 / kTw, 1320 / kTw, 1140 / kTw, 390 / kTw);
  cmdCancel->setAutoDefault(false);
  connect(cmdOK, &QPushButton::clicked, this, &frmLogin::cmdOK_Click);
  connect(cmdCancel, &QPushButton::clicked, this, &frmLogin::cmdCancel_Click);

  if (frmMain* m = frmMain::Instance()) setWindowIcon(m->windowIcon());
}

// Sets every field, also when nothing is stored, so that no text from an earlier login stays
// behind. A missing CheckBox entry counts as "0", not ticked.
void frmLogin::LoadStored() {
  chkRember->setChecked(Settings::GetSetting(kSection, "CheckBox", "0") == "1");
  txtUserName->setText(Settings::GetSetting(kSection, "UserName", QString()));
  QString password, err;
  SecretStore::Read(kPasswordKey, password, err);  // nothing stored, or no keychain: empty
  txtPassword->setText(password);
}

void frmLogin::showEvent(QShowEvent* e) {
  // Cleared first, so a success from an earlier showing cannot be read as the answer to this one.
  LoginSucceeded = false;
  LoadStored();
  // The user types with the normal pointer.
  WebCommands::DefaultPointer();
  QDialog::showEvent(e);
  // The focus also triggers the event filter, which selects the loaded name so that typing
  // replaces it.
  txtUserName->setFocus();
}

void frmLogin::cmdOK_Click() {
  LoginSucceeded = true;
  const bool remember = chkRember->isChecked();
  Settings::SaveSetting(kSection, "CheckBox", remember ? "1" : "0");
  Settings::SaveSetting(kSection, "UserName", txtUserName->text());
  QString err;
  // An unticked box deletes the password kept from an earlier login, so it is not offered again.
  // The two results are judged differently below: after a write anything but Ok is reported, after
  // a delete only Failed is.
  const SecretStore::Status s = remember ? SecretStore::Write(kPasswordKey, txtPassword->text(), err)
                                         : SecretStore::Delete(kPasswordKey, err);
  // Hiding comes before the message boxes, so they do not appear over a login form that is already
  // answered. The texts stay in the boxes.
  hide();
  // The login goes on either way; the user learns that the password is not
  // remembered (or not forgotten) as asked.
  if (remember && s != SecretStore::Status::Ok)
    Ui::MsgBox("The password could not be remembered:\r\n" + err, Ui::Buttons::OK, Ui::Icon::Exclamation,
               windowTitle());
  else if (!remember && s == SecretStore::Status::Failed)
    Ui::MsgBox("The remembered password could not be removed:\r\n" + err, Ui::Buttons::OK, Ui::Icon::Exclamation,
               windowTitle());
  // Comes after the message boxes, so the user answers them with the normal pointer.
  WebCommands::WaitPointer();
}

void frmLogin::cmdCancel_Click() {
  LoginSucceeded = false;
  hide();
}

// Sends Esc down the same path as the Cancel button.
void frmLogin::reject() { cmdCancel_Click(); }

// Closed by its frame: the caller reads false.
void frmLogin::closeEvent(QCloseEvent* e) {
  LoginSucceeded = false;
  e->accept();
  // Called on the base class to hide the dialog and end its modal run; the flag is already set
  // above.
  QDialog::reject();
}

// Entering a box selects its whole text.
bool frmLogin::eventFilter(QObject* watched, QEvent* e) {
  // Delayed until the event loop runs again, because a mouse click gives the focus first and then
  // places the cursor, which would undo a selection made at once. With box as the context object,
  // the call is dropped if the box is destroyed before then.
  if (e->type() == QEvent::FocusIn)
    if (auto* box = qobject_cast<QLineEdit*>(watched)) QTimer::singleShot(0, box, &QLineEdit::selectAll);
  // The event is passed on, not swallowed, so the box still does its own focus handling.
  return QDialog::eventFilter(watched, e);
}

// The login dialog: what it loads when shown and what OK and Cancel keep.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "platform/settings.h"
#include "web_test_env.h"
#include "webimport/ui/frm_login.h"

using testsupport::ScriptedResponder;
using testsupport::WebTestEnv;

namespace {

// Opens the login dialog through the callback a fetcher uses and checks what each way of closing
// it leaves behind. The user name and the state of the check box go to the settings, the password
// to the secret store under this key and only while the box is ticked. OK with the box unticked
// deletes a password stored earlier; leaving without OK changes neither place.
const QString kKey = QStringLiteral("frmLogin/Password");

// Shows the login dialog as a fetcher does; fn works it. Returns the fetcher's answer.
bool ShowLogin(ScriptedResponder::ModalFn fn, std::string* user = nullptr, std::string* password = nullptr) {
  ScriptedResponder ui;
  ui.ExpectModal("frmLogin", std::move(fn));
  std::string u, p;
  // The strings start empty and are handed on whatever the answer, so a test can look at them
  // after either result.
  const bool ok = WebCommands::Fetch().host.Login(u, p);
  if (user) *user = u;
  if (password) *password = p;
  return ok;
}

// The raw file rather than single settings, so a password written under any key would be found.
QByteArray SettingsBytes(const WebTestEnv& e) {
  QFile f(e.env.SettingsFile());
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(Login, OkWithRememberTickedKeepsThePasswordInTheKeychainOnly) {
  WebTestEnv e;
  std::string user, password;
  EXPECT_TRUE(ShowLogin(testsupport::LoginWith("surveyor", "s3cr\xC3\xA9t", true), &user, &password));
  EXPECT_EQ(user, "surveyor");
  EXPECT_EQ(password, "s3cr\xC3\xA9t");  // UTF-8 for Basic authentication
  EXPECT_EQ(e.secrets.Value(SecretStore::kService, kKey), QString::fromUtf8("s3cr\xC3\xA9t"));
  EXPECT_EQ(Settings::GetSetting("frmLogin", "CheckBox"), "1");
  EXPECT_EQ(Settings::GetSetting("frmLogin", "UserName"), "surveyor");
  // Searches for the plain ASCII start of the password, as the accented letter might be stored in
  // another encoding.
  EXPECT_FALSE(SettingsBytes(e).contains("s3cr"));
  // Shown again, it offers what was stored.
  EXPECT_TRUE(ShowLogin([](QWidget* w) {
    EXPECT_EQ(w->windowTitle(), "Internet Access");
    EXPECT_EQ(w->findChild<QLineEdit*>("txtUserName")->text(), "surveyor");
    auto* pw = w->findChild<QLineEdit*>("txtPassword");
    EXPECT_EQ(pw->text(), QString::fromUtf8("s3cr\xC3\xA9t"));
    EXPECT_EQ(pw->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(w->findChild<QCheckBox*>("chkRember")->isChecked());
    w->findChild<QPushButton*>("cmdOK")->click();
  }));
}

TEST(Login, OkWithRememberUntickedForgetsTheStoredPassword) {
  WebTestEnv e;
  QString err;
  // Stored beforehand so that the test proves a deletion and not just that nothing was written.
  SecretStore::Write(kKey, "old", err);
  EXPECT_TRUE(ShowLogin(testsupport::LoginWith("surveyor", "new", false)));
  EXPECT_FALSE(e.secrets.Holds(SecretStore::kService, kKey));
  EXPECT_EQ(Settings::GetSetting("frmLogin", "CheckBox"), "0");
  EXPECT_TRUE(ShowLogin([](QWidget* w) {
    EXPECT_EQ(w->findChild<QLineEdit*>("txtPassword")->text(), "");
    w->findChild<QPushButton*>("cmdOK")->click();
  }));
}

TEST(Login, CancelEscAndTheCloseBoxSaveNothing) {
  WebTestEnv e;
  QString err;
  SecretStore::Write(kKey, "kept", err);
  Settings::SaveSetting("frmLogin", "UserName", "before");
  const std::vector<ScriptedResponder::ModalFn> ways = {
      testsupport::CancelLogin,
      [](QWidget* w) {
        w->findChild<QLineEdit*>("txtUserName")->setText("typed");
        QTest::keyClick(w, Qt::Key_Escape);
      },
      [](QWidget* w) { w->findChild<QLineEdit*>("txtUserName")->setText("typed"); },  // left open: closed by its frame
  };
  // The ways run one after another on the same settings, so anything saved by one would show at
  // once or in the next.
  for (const auto& way : ways) {
    EXPECT_FALSE(ShowLogin(way));
    EXPECT_EQ(Settings::GetSetting("frmLogin", "UserName"), "before");
    // The default tells a setting that was never written from a stored 0.
    EXPECT_EQ(Settings::GetSetting("frmLogin", "CheckBox", "none"), "none");
    EXPECT_EQ(e.secrets.Value(SecretStore::kService, kKey), "kept");
  }
}

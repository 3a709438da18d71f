#pragma once
// The surroundings of a web-import window test: the temporary program folder
// and settings store (GuiTestEnv), the loopback test web service named by
// WEB SERVICE=, an in-memory keychain, a fresh HTTP client (no credentials,
// the usual time limit), the waits between attempts counted instead of waited,
// and the county code cache emptied. Everything is put back at the end.
#include <QLineEdit>
#include <QPushButton>
#include <QCheckBox>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/config.h"
#include "gui/scripted_ui.h"
#include "platform/clock.h"
#include "platform/http.h"
#include "platform/secret_store.h"
#include "web/test_web_service.h"
#include "webimport/country_file.h"
#include "webimport/ui/web_commands.h"

namespace testsupport {

struct WebTestEnv {
  GuiTestEnv env;
  TestWebService web;
  SecretStore::MemoryBackend secrets;
  std::vector<int> waits;  // milliseconds asked of Clock::Wait

  WebTestEnv() {
    Config::WebService = web.BaseUrl();
    SecretStore::SetBackend(&secrets);
    Clock::SetWaitHook([this](int ms) { waits.push_back(ms); });
    Reset();
    EXPECT_TRUE(WebCommands::CheckWebService());
  }
  ~WebTestEnv() {
    Reset();
    Config::WebService.clear();
    SecretStore::SetBackend(nullptr);
    WebCommands::DefaultPointer();
  }
  static void Reset() {
    Http::Inet1().SetCredentials(QString(), QString());
    Http::Inet1().SetTransferTimeout(60000);
    WriteDesc::ResetCountyCodeCache();
  }
};

// Works the login dialog: types the user name and password, ticks or unticks
// "Remember password" and presses OK.
inline ScriptedResponder::ModalFn LoginWith(const QString& user, const QString& password, bool remember = false) {
  return [=](QWidget* w) {
    w->findChild<QLineEdit*>("txtUserName")->setText(user);
    w->findChild<QLineEdit*>("txtPassword")->setText(password);
    w->findChild<QCheckBox*>("chkRember")->setChecked(remember);
    w->findChild<QPushButton*>("cmdOK")->click();
  };
}
inline void CancelLogin(QWidget* w) { w->findChild<QPushButton*>("cmdCancel")->click(); }

// The Authorization header of user and password.
inline std::string BasicAuth(const std::string& user, const std::string& password) {
  return "Basic " + QByteArray::fromStdString(user + ":" + password).toBase64().toStdString();
}

}  // namespace testsupport

#pragma once
// The surroundings of a web-import window test: the temporary program folder
// and settings store (GuiTestEnv), the loopback test web service named by
// WEB SERVICE=, an in-memory keychain, a fresh HTTP client (no credentials,
// the usual time limit), the waits between attempts counted instead of waited,
// and the county code cache emptied. Everything is put back at the end.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/ui/frm_main.h"
#include "common/config.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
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

// A main window whose datasheet file md.dat (and index md.ndx) lie in the
// program folder of a WebTestEnv, for the web update commands.
struct WebUpdate {
  WebTestEnv e;
  frmMain main;
  WebUpdate() {
    main.DatFile = e.env.File("md.dat");
    main.IndexFile = e.env.File("md.ndx");
    modVornex::IndexLines.clear();
  }
  ~WebUpdate() { modVornex::IndexLines.clear(); }
  std::string Dat() const { return main.DatFile.toStdString(); }
  std::string Bytes() const {
    std::string b;
    Text::ReadFileBytes(Dat(), b);
    return b;
  }
  // Writes the datasheet file and indexes it, as opening it does.
  void Open(const std::string& bytes) {
    e.env.Write("md.dat", bytes);
    std::string err;
    ASSERT_TRUE(modVornex::CreateIndex(Dat(), main.IndexFile.toStdString(), err)) << err;
  }
  std::vector<std::string> IndexPids() const {
    std::vector<std::string> pids;
    for (const std::string& l : modVornex::IndexLines)
      if (modVornex::IsMarkLine(l)) pids.push_back(modVornex::LinePid(l));
    return pids;
  }
  // The PIDs the datasheet requests of the run asked for, in order.
  std::vector<std::string> RequestedPids() const {
    std::vector<std::string> pids;
    for (const WebRequest& r : e.web.Requests("/cgi-bin/ds_pids.prl"))
      for (const auto& [k, v] : r.pairs) pids.push_back(v);
    return pids;
  }
};

// Stations AB0001.. with these order codes, designations "MARK n".
inline std::vector<webdata::Station> Stations(int n, char h = '1', char v = '1') {
  std::vector<webdata::Station> s;
  for (int i = 1; i <= n; ++i) {
    char pid[16];
    std::snprintf(pid, sizeof pid, "AB%04d", i);
    s.push_back({pid, h, v, "MARK " + std::to_string(i)});
  }
  return s;
}

// Datasheets of the stations, each with horizontal and vertical orders.
inline std::string Sheets(const std::vector<webdata::Station>& stations) {
  std::string t;
  for (const auto& s : stations) {
    DatasheetFields m;
    m.Pid = s.pid;
    m.Designation = s.designation;
    t += DatasheetText(m);
  }
  return t;
}

// Presses the Ok or Okay button of a picker.
inline void Okay(QWidget* w) { w->findChild<QPushButton*>("cmdOkay")->click(); }
// Types text into the choice dialog and presses Ok.
inline ScriptedResponder::ModalFn Type(const QString& text) {
  return [text](QWidget* w) {
    w->findChild<QComboBox*>("cboChoices")->lineEdit()->setText(text);
    Okay(w);
  };
}
// Selects every station (Ctrl+A, as a user does) and presses Ok.
inline void SelectAll(QWidget* w) {
  auto* list = w->findChild<QListWidget*>("lstChoices");
  list->setFocus();
  QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
  Okay(w);
}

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

// File > Update From ORV Website > By Lat, Lon, Radius: the position entry
// dialog, the command against the loopback test web service, and the copy of
// the old file in the desktop trash (XDG_DATA_HOME in a temporary folder).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include "common/user_file.h"
#include "web_test_env.h"
#include "webimport/ui/dlg_lat_lon_rad.h"

using testsupport::Okay;
using testsupport::ScriptedResponder;
using testsupport::SelectAll;
using testsupport::Sheets;
using testsupport::Stations;
using testsupport::WebReply;
using testsupport::WebUpdate;
namespace webdata = testsupport::webdata;

namespace {

const std::string kList = "/cgi-bin/get_mark_list.prl";
const std::string kSheets = "/cgi-bin/ds_pids.prl";

QLineEdit* Box(QWidget* w, int i) { return w->findChild<QLineEdit*>(QString("Text1(%1)").arg(i)); }

// Fills the three boxes and presses OK.
ScriptedResponder::ModalFn Enter(const QString& lat, const QString& lon, const QString& radius) {
  return [=](QWidget* w) {
    Box(w, 0)->setText(lat);
    Box(w, 1)->setText(lon);
    Box(w, 2)->setText(radius);
    w->findChild<QPushButton*>("OKButton")->click();
  };
}

// The desktop trash in a folder of the test's own.
struct Trash {
  QTemporaryDir dir;
  QByteArray old = qgetenv("XDG_DATA_HOME");
  Trash() { qputenv("XDG_DATA_HOME", QFile::encodeName(dir.path())); }
  ~Trash() { qputenv("XDG_DATA_HOME", old); }
  QStringList Files() const { return QDir(dir.filePath("Trash/files")).entryList(QDir::Files | QDir::Hidden); }
  std::string Bytes(const QString& name) const {
    std::string b;
    Text::ReadFileBytes(QFile::encodeName(dir.filePath("Trash/files/" + name)).toStdString(), b);
    return b;
  }
  QString Info(const QString& name) const {
    QFile f(dir.filePath("Trash/info/" + name + ".trashinfo"));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
};

// The radius update's file; the station list of every radius request holds
// these stations.
struct Radius : WebUpdate {
  void ListOf(const std::vector<webdata::RadiusStation>& stations) {
    e.web.SetRoute(kList, [stations](const testsupport::WebRequest& r) {
      return WebReply::Page(webdata::RadiusListReply(r.Value("2"), r.Value("3"), stations));
    });
  }
  bool WorkFileLeft() const { return QFile::exists(QString::fromStdString(UserFile::WorkPathFor(Dat()))); }
};

std::vector<webdata::RadiusStation> Around(const std::vector<webdata::Station>& stations) {
  std::vector<webdata::RadiusStation> r;
  double miles = 0.2;
  for (const auto& s : stations) r.push_back({s, miles += 0.3});
  return r;
}

// A run up to the station picker, which pick works.
ScriptedResponder& UpToStations(ScriptedResponder& ui, ScriptedResponder::ModalFn pick = SelectAll) {
  return ui.ExpectModal("dlgLatLonRad", Enter("N392500", "W0771500", "5"))
      .ExpectModal("dlgTypeControl", Okay)
      .ExpectModal("Select Station(s) to import:", std::move(pick));
}

}  // namespace

TEST(LatLonRadDialog, FiltersTypingSelectsAfterTheLetterAndKeepsItsTexts) {
  testsupport::GuiTestEnv env;
  Config::IniHemi1 = "N";
  Config::IniHemi2 = "W";
  ScriptedResponder ui;
  ui.ExpectModal("dlgLatLonRad", [&ui](QWidget* w) {
      w->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(w));
      EXPECT_EQ(w->windowTitle(), "Import By Location");
      EXPECT_EQ(Box(w, 0)->text(), "N");
      EXPECT_EQ(Box(w, 1)->text(), "W");
      EXPECT_EQ(Box(w, 2)->text(), "");
      EXPECT_EQ(Box(w, 2)->toolTip(), "Up to 20 miles");
      EXPECT_EQ(Box(w, 0)->font().family(), QFont("Courier New").family());
      // Lower-case hemisphere letters become capitals; other letters beep.
      Box(w, 0)->clear();
      QTest::keyClicks(Box(w, 0), "n39x");
      EXPECT_EQ(Box(w, 0)->text(), "N39");
      QTest::keyClicks(Box(w, 0), "2500.5");
      QTest::keyClicks(Box(w, 2), "e s-w");
      EXPECT_EQ(Box(w, 2)->text(), "E SW");
      Box(w, 2)->clear();
      QTest::keyClicks(Box(w, 2), "5");
      // Enter moves on as Tab does, and is not typed; the box that gets the
      // focus selects its figures, after the hemisphere letter.
      Box(w, 1)->setText("W0771500");
      Box(w, 0)->setFocus();
      QTest::keyClick(Box(w, 0), Qt::Key_Return);
      EXPECT_EQ(QApplication::focusWidget(), Box(w, 1));
      EXPECT_EQ(Box(w, 1)->selectedText(), "0771500");
      EXPECT_EQ(Box(w, 0)->text(), "N392500.5");
      EXPECT_EQ(ui.Prompts().back().kind, Ui::Kind::Beep);
      w->findChild<QPushButton*>("OKButton")->click();
    }).ExpectBeep().ExpectBeep();
  Ui::ShowModal(dlgLatLonRad::Instance());
  EXPECT_EQ(dlgLatLonRad::Instance()->Tag, "Okay");
  EXPECT_EQ(dlgLatLonRad::Instance()->Latitude(), "N392500.5");
  EXPECT_EQ(dlgLatLonRad::Instance()->Longitude(), "W0771500");
  EXPECT_EQ(dlgLatLonRad::Instance()->Radius(), "5");

  // Cancel and Esc only hide it: the texts stay. The close box unloads it:
  // the presets come back.
  ui.ExpectModal("dlgLatLonRad", [](QWidget* w) {
    EXPECT_EQ(Box(w, 0)->text(), "N392500.5");
    w->findChild<QPushButton*>("CancelButton")->click();
  });
  Ui::ShowModal(dlgLatLonRad::Instance());
  EXPECT_EQ(dlgLatLonRad::Instance()->Tag, "");
  ui.ExpectModal("dlgLatLonRad", [](QWidget* w) {
    EXPECT_EQ(Box(w, 2)->text(), "5");
    QTest::keyClick(Box(w, 2), Qt::Key_Escape);
  });
  Ui::ShowModal(dlgLatLonRad::Instance());
  EXPECT_EQ(dlgLatLonRad::Instance()->Tag, "");
  ui.ExpectModal("dlgLatLonRad", [](QWidget* w) { w->close(); });
  Ui::ShowModal(dlgLatLonRad::Instance());
  EXPECT_EQ(dlgLatLonRad::Instance()->Tag, "");
  EXPECT_EQ(dlgLatLonRad::Instance()->Latitude(), "N");
  EXPECT_EQ(dlgLatLonRad::Instance()->Radius(), "");
}

TEST(UpdateByRadius, ChecksTheEntryBeforeItAsks) {
  struct Case {
    QString lat, lon, radius;
    QString message;     // empty: the request below
    std::string target;
  } cases[] = {
      {"N392500", "W0771500", "20", "", "/cgi-bin/get_mark_list.prl?1=RADIUS&2=N392500&3=W0771500&4=20&5=X-0-0"},
      {"N", "W", "", "", "/cgi-bin/get_mark_list.prl?1=RADIUS&2=N&3=W&4=&5=X-0-0"},
      {"N392500", "W0771500", "20.5", "Invalid Radius!", ""},
      {"N912500", "W0771500", "5", "Invalid latitude!", ""},
      {"N392500", "W3612500", "5", "Invalid longitude!", ""},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.lat.toStdString() + " " + k.lon.toStdString() + " " + k.radius.toStdString());
    Radius r;
    ScriptedResponder ui;
    ui.ExpectModal("dlgLatLonRad", Enter(k.lat, k.lon, k.radius));
    if (!k.message.isEmpty()) {
      ui.ExpectMsgBox(k.message);
    } else {
      ui.ExpectModal("dlgTypeControl", Okay).ExpectModal("Select Station(s) to import:", [](QWidget* w) {
        QTest::keyClick(w, Qt::Key_Escape);
      });
    }
    r.main.mnuUpdtLatLonRad_Click();
    ASSERT_EQ(ui.Pending(), 0);
    const auto lists = r.e.web.Requests(kList);
    if (k.message.isEmpty()) {
      ASSERT_EQ(lists.size(), 1u);
      EXPECT_EQ(lists[0].target, k.target);
    } else {
      EXPECT_TRUE(lists.empty());
      EXPECT_EQ(ui.Prompts().back().title, "Import by Lat, Lon, Radius");
      EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
    }
  }
  // Cancel in the entry dialog or the type of control asks nothing.
  Radius r;
  ScriptedResponder ui;
  ui.ExpectModal("dlgLatLonRad", [](QWidget* w) { w->findChild<QPushButton*>("CancelButton")->click(); });
  r.main.mnuUpdtLatLonRad_Click();
  ui.ExpectModal("dlgLatLonRad", Enter("N392500", "W0771500", "5")).ExpectModal("dlgTypeControl", [](QWidget* w) {
    w->findChild<QPushButton*>("CancelButton")->click();
  });
  r.main.mnuUpdtLatLonRad_Click();
  EXPECT_TRUE(r.e.web.Requests().empty());
}

TEST(UpdateByRadius, OffersEveryListedMarkAndLeavesTheOldFileInTheTrash) {
  Trash trash;
  Radius r;
  const auto old = Stations(3);
  r.Open(Sheets(old));
  const std::string before = r.Bytes();
  auto stations = Stations(4);
  stations[3].pid = "PA0001";  // a PID beginning with P
  stations[0].hOrder = '.';    // lacks the file's horizontal order
  r.ListOf(Around(stations));
  ScriptedResponder ui;
  UpToStations(ui, [](QWidget* w) {
    auto* list = w->findChild<QListWidget*>("lstChoices");
    // The heading and the rules are not offered; every station is, in order.
    EXPECT_EQ(list->count(), 4);
    EXPECT_EQ(list->item(3)->text().left(6), "PA0001");
    for (int i = 0; i < list->count(); ++i) EXPECT_FALSE(list->item(i)->text().contains('\r'));
    SelectAll(w);
  }).ExpectMsgBox(" 3 stations found.\r\nContinue?", Ui::Answer::Yes).ExpectMsgBox("Descriptions were updated.");
  r.main.mnuUpdtLatLonRad_Click();
  ASSERT_EQ(ui.Pending(), 0);
  EXPECT_EQ(ui.Prompts().back().text,
            "1 Descriptions were not updated because\r\nadditional data was in the original description.\r\n"
            "3 Descriptions were updated.");
  EXPECT_EQ(r.RequestedPids(), (std::vector<std::string>{"AB0002", "AB0003", "PA0001"}));
  // The trash holds the file as it was, under its own name and place.
  EXPECT_EQ(trash.Files(), QStringList{"md.dat"});
  EXPECT_EQ(trash.Bytes("md.dat"), before);
  EXPECT_TRUE(trash.Info("md.dat").contains("Path=" + QDir(r.e.env.Dir()).canonicalPath() + "/md.dat"))
      << trash.Info("md.dat").toStdString();
  EXPECT_FALSE(r.WorkFileLeft());
  EXPECT_NE(r.Bytes(), before);
  EXPECT_EQ(r.IndexPids().size(), 4u);
}

TEST(UpdateByRadius, NoCopyUnlessTheUpdateGoesOn) {
  Trash trash;
  Radius r;
  r.ListOf(Around(Stations(3)));
  // A file not made yet: created, nothing to copy.
  {
    ScriptedResponder ui;
    UpToStations(ui).ExpectMsgBox(" 3 stations found.", Ui::Answer::Yes).ExpectMsgBox("3 Descriptions were updated.");
    r.main.mnuUpdtLatLonRad_Click();
  }
  EXPECT_TRUE(trash.Files().isEmpty());
  EXPECT_EQ(r.IndexPids().size(), 3u);
  const std::string before = r.Bytes();
  // No to "Continue?", and nothing selected.
  {
    ScriptedResponder ui;
    UpToStations(ui).ExpectMsgBox(" 3 stations found.", Ui::Answer::No);
    r.main.mnuUpdtLatLonRad_Click();
    UpToStations(ui, Okay).ExpectMsgBox("No stations found!");
    r.main.mnuUpdtLatLonRad_Click();
  }
  EXPECT_TRUE(trash.Files().isEmpty());
  EXPECT_EQ(r.e.web.Requests(kSheets).size(), 1u);
  // A reply too short: nothing changed, but the copy is in the trash.
  std::string shortReply = webdata::DatasheetOf("AB0001");
  shortReply.resize(2999, ' ');
  r.e.web.Push(kSheets, WebReply::Page(shortReply));
  {
    ScriptedResponder ui;
    UpToStations(ui).ExpectMsgBox("stations found.", Ui::Answer::Yes).ExpectMsgBox("Insufficient data received");
    r.main.mnuUpdtLatLonRad_Click();
    EXPECT_EQ(ui.Prompts().back().title, "Import from Internet by Lat, Lon, Radius");
    EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
  }
  EXPECT_EQ(r.Bytes(), before);
  EXPECT_EQ(trash.Files(), QStringList{"md.dat"});
  EXPECT_EQ(trash.Bytes("md.dat"), before);
  EXPECT_FALSE(r.WorkFileLeft());
  // A read-only file is not trashed: the merge refuses it.
  ::chmod(r.Dat().c_str(), 0444);
  {
    ScriptedResponder ui;
    UpToStations(ui).ExpectMsgBox("stations found.", Ui::Answer::Yes).ExpectMsgBox("Unable to open .dat file for writing.");
    r.main.mnuUpdtLatLonRad_Click();
  }
  ::chmod(r.Dat().c_str(), 0644);
  EXPECT_EQ(trash.Files().size(), 1);
  EXPECT_EQ(r.Bytes(), before);
}

TEST(UpdateByRadius, ATrashThatRefusesAsksFirst) {
  Radius r;
  r.Open(Sheets(Stations(2)));
  const std::string before = r.Bytes();
  r.ListOf(Around(Stations(3)));
  // No trash can be had where the data folder is a file.
  QTemporaryDir dir;
  const QByteArray old = qgetenv("XDG_DATA_HOME");
  const QString notAFolder = dir.filePath("data");
  QFile(notAFolder).open(QIODevice::WriteOnly);
  qputenv("XDG_DATA_HOME", QFile::encodeName(notAFolder));
  const QString question = "The old datasheet file could not be put in the trash.\r\nUpdate it without a backup?";
  {
    ScriptedResponder ui;
    UpToStations(ui).ExpectMsgBox(" 3 stations found.", Ui::Answer::Yes).ExpectMsgBox(question, Ui::Answer::No);
    r.main.mnuUpdtLatLonRad_Click();
    ASSERT_EQ(ui.Pending(), 0);
    const Ui::Prompt& ask = ui.Prompts().back();
    EXPECT_EQ(ask.title, "Import by Lat, Lon, Radius");
    EXPECT_EQ(ask.icon, Ui::Icon::Question);
    EXPECT_EQ(ask.buttons, Ui::Buttons::YesNo);
    EXPECT_EQ(ask.defaultButton, 2);
  }
  EXPECT_EQ(r.Bytes(), before);
  EXPECT_FALSE(r.WorkFileLeft());
  EXPECT_TRUE(r.e.web.Requests(kSheets).empty());
  {
    ScriptedResponder ui;
    UpToStations(ui).ExpectMsgBox(" 3 stations found.", Ui::Answer::Yes).ExpectMsgBox(question, Ui::Answer::Yes)
        .ExpectMsgBox("3 Descriptions were updated.");
    r.main.mnuUpdtLatLonRad_Click();
  }
  EXPECT_EQ(r.IndexPids().size(), 3u);
  qputenv("XDG_DATA_HOME", old);
}

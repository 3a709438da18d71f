// File > Update From ORV Website > By Project, By PID and CORS by State
// through the main window, against the loopback test web service, on real
// datasheet files.
#include <gtest/gtest.h>

#include <QFile>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTest>

#include <set>
#include <sys/stat.h>

#include "views/ui/frm_view.h"
#include "web_test_env.h"

using testsupport::Okay;
using testsupport::ScriptedResponder;
using testsupport::Sheets;
using testsupport::Stations;
using testsupport::Type;
using testsupport::WebReply;
using testsupport::WebUpdate;
namespace webdata = testsupport::webdata;

namespace {

// The path alone is the key for scripting a reply and for looking up logged requests; the query
// string is checked separately through each request's target.
const std::string kList = "/cgi-bin/get_mark_list.prl";
const std::string kSheets = "/cgi-bin/ds_pids.prl";
const std::string kCors = "/CORS-Proxy/get_cities/corspid";

// Chooses a type of control and a stability and presses Okay.
ScriptedResponder::ModalFn Control(int type, int stability) {
  // Type and stability are captured by copy because the function runs later, when the dialog opens
  // and Control has already returned. Control(3, 2) checks the buttons named Option1(3) and
  // Option2(2), so those object names must exist in the dialog.
  return [=](QWidget* w) {
    w->findChild<QRadioButton*>(QString("Option1(%1)").arg(type))->setChecked(true);
    w->findChild<QRadioButton*>(QString("Option2(%1)").arg(stability))->setChecked(true);
    Okay(w);
  };
}

// A PROJECT list of these stations for every project request.
void ProjectOf(WebUpdate& u, const std::vector<webdata::Station>& stations) {
  // The route keeps its own copy of the stations, so the caller's vector may change or go away.
  // Query value 2 is the project ID, which is echoed into the reply. A later call for the same
  // path takes over from the earlier one, which lets a test change the list between runs.
  u.e.web.SetRoute(kList, [stations](const testsupport::WebRequest& r) {
    return WebReply::Page(webdata::ProjectListReply(r.Value("2"), stations));
  });
}

// Types text into the PID entry box and leaves it with Esc.
ScriptedResponder::ModalFn EnterPids(const QString& text) {
  return [text](QWidget* w) {
    // The cast is unchecked, so this function belongs only behind an expectation for frmView.
    auto* v = static_cast<frmView*>(w);
    v->txtViewFile->setPlainText(text);
    QTest::keyClick(v->txtViewFile, Qt::Key_Escape);
  };
}

// Joins n PIDs with CR LF, then swaps the final break for last. PidLines(2) ends in a break after
// AB0002; PidLines(2, "") ends right after the PID.
std::string PidLines(int n, const std::string& last = "\r\n") {
  std::string t;
  for (const auto& s : Stations(n)) t += s.pid + "\r\n";
  return t.substr(0, t.size() - 2) + last;
}

}  // namespace

TEST(UpdateByProject, RequestsTheTypedProjectAndReportsWhatItSkipped) {
  WebUpdate u;
  // The first two marks of the file have a horizontal order the list lacks.
  auto stations = Stations(5);
  stations[0].hOrder = stations[1].hOrder = '.';
  u.Open(Sheets({stations[0], stations[1]}));
  ProjectOf(u, stations);
  ScriptedResponder ui;
  // The whole conversation is queued before the click, because the command runs all its dialogs
  // inside that one call. An expectation needs to hold only part of the prompt's text; the full
  // texts are compared afterwards.
  ui.ExpectInput("Enter Project ID:", "l26500")
      .ExpectModal("dlgTypeControl", Control(3, 2))  // "Horizontal A order or better", "B"
      .ExpectMsgBox(" 3 stations found.\r\nContinue?", Ui::Answer::Yes)
      .ExpectMsgBox("2 descriptions were not updated because");
  u.main.mnuUpdtbyProj_Click();
  // Stops the test here if the command ended early, since the checks below index into the recorded
  // prompts.
  ASSERT_EQ(ui.Pending(), 0);
  EXPECT_EQ(ui.Prompts()[0].text, "Enter Project ID:\r\nExample: L26500");
  EXPECT_EQ(ui.Prompts()[0].title, "Import From Internet by Project ID");
  EXPECT_EQ(ui.Prompts()[0].defaultText, "");
  const auto lists = u.e.web.Requests(kList);
  ASSERT_EQ(lists.size(), 1u);
  // The ID typed as l26500 goes out in capitals, and the choice made by Control(3, 2) becomes
  // H-A-B.
  EXPECT_EQ(lists[0].target, "/cgi-bin/get_mark_list.prl?1=PROJECT&2=L26500&3=N&4=H-A-B");
  // Five stations are listed and the two already in the file are refused, so three datasheets are
  // requested.
  EXPECT_EQ(u.RequestedPids(), (std::vector<std::string>{"AB0003", "AB0004", "AB0005"}));
  const Ui::Prompt& report = ui.Prompts().back();
  EXPECT_EQ(report.text, "2 descriptions were not updated because\r\nadditional data was in the original description.\r\n"
                         "3 descriptions updated.");
  EXPECT_EQ(report.title, "Update By Project");
  EXPECT_EQ(report.icon, Ui::Icon::None);
  // The two old marks stay in the file beside the three new ones: 2 + 3 = 5.
  EXPECT_EQ(u.IndexPids().size(), 5u);

  // Nothing skipped: "Done!".
  ProjectOf(u, Stations(5));
  // Plain Okay touches no radio button, so the request of this run shows which choice the dialog
  // kept from the run before.
  ui.ExpectInput("Project ID", "L26500").ExpectModal("dlgTypeControl", Okay).ExpectMsgBox(" 5 stations found.", Ui::Answer::Yes)
      .ExpectMsgBox("Done!");
  u.main.mnuUpdtbyProj_Click();
  EXPECT_EQ(ui.Prompts().back().text, "Done!");
  EXPECT_EQ(ui.Prompts().back().title, "Kormanet");
  // The type-of-control dialog showed the last choice.
  EXPECT_EQ(u.e.web.Requests(kList).back().Value("4"), "H-A-B");
  const auto pids = u.IndexPids();
  // The set drops repeats, so this proves five different marks are indexed; it does not limit the
  // number of index entries.
  EXPECT_EQ(std::set<std::string>(pids.begin(), pids.end()).size(), 5u);
}

TEST(UpdateByProject, EndsWithoutARequestOrWithTheCountMessages) {
  WebUpdate u;
  {
    ScriptedResponder ui;
    ui.ExpectInputCancel("Enter Project ID:");
    u.main.mnuUpdtbyProj_Click();
    ui.ExpectInput("Enter Project ID:", "L1").ExpectModal("dlgTypeControl", [](QWidget* w) {
      QTest::keyClick(w, Qt::Key_Escape);
    });
    u.main.mnuUpdtbyProj_Click();
  }
  // Without a path, Requests covers every address, so not even the station list was asked for
  // after either cancel.
  EXPECT_TRUE(u.e.web.Requests().empty());

  const auto old = Stations(3);
  u.Open(Sheets(old));
  const std::string before = u.Bytes();
  // Each case ends at its message box: the first two have nothing to go on with, and the third is
  // a question answered No. 1001 is the smallest count above the limit of 1000. The file and the
  // datasheet log are therefore checked once, after the loop.
  struct Case {
    const char* name;
    std::vector<webdata::Station> stations;
    QString text, title;
    Ui::Icon icon;
  } cases[] = {
      // Listed, but every one lacks an order the file has.
      {"all refused", Stations(3, '.', '.'), "No stations found!", "Import From Internet", Ui::Icon::Critical},
      {"1001", Stations(1001), "Over 1000 stations found.\r\nSelect a smaller project!", "Kormanet", Ui::Icon::None},
      {"no", Stations(3), " 3 stations found.\r\nContinue?", "Get Descriptions from ORV", Ui::Icon::None},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    ProjectOf(u, k.stations);
    // A new responder for each case keeps Pending and the last prompt tied to that case alone.
    ScriptedResponder ui;
    ui.ExpectInput("Enter Project ID:", "L26500").ExpectModal("dlgTypeControl", Okay).ExpectMsgBox(k.text, Ui::Answer::No);
    u.main.mnuUpdtbyProj_Click();
    ASSERT_EQ(ui.Pending(), 0);
    EXPECT_EQ(ui.Prompts().back().text, k.text);
    EXPECT_EQ(ui.Prompts().back().title, k.title);
    EXPECT_EQ(ui.Prompts().back().icon, k.icon);
  }
  EXPECT_TRUE(u.e.web.Requests(kSheets).empty());
  EXPECT_EQ(u.Bytes(), before);
}

TEST(UpdateByPid, TheEntryTextGivesTheRequestOrAMessage) {
  struct Case {
    const char* name;
    std::string entry;
    // The size is the number of requests expected, and an empty string means that the request is
    // counted but its target is not compared. Ten empty strings stand for 1000 PIDs sent 100 at a
    // time.
    std::vector<std::string> targets;  // of the datasheet requests
    QString text, title;
    Ui::Icon icon;
  } cases[] = {
      {"trimmed, upper-cased, empty lines skipped", "AB1234\r\n cd5678\r\n\r\n",
       {"/cgi-bin/ds_pids.prl?1=AB1234&2=CD5678"}, "Done!", "Kormanet", Ui::Icon::None},
      {"no PID", "AB1234\r\nAB12X4\r\n", {}, "Line 2 is not a PID: AB12X4", "Get data from internet", Ui::Icon::Critical},
      {"1000 and a break", PidLines(1000), std::vector<std::string>(10), "Done!", "Kormanet", Ui::Icon::None},
      {"1001", PidLines(1001, ""), {}, "Too many PIDs!", "Get data from internet", Ui::Icon::None},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // Each case needs a fresh environment, because the check on DatFile below relies on no earlier
    // case having created the file.
    WebUpdate u;
    ScriptedResponder ui;
    ui.ExpectModal("frmView", EnterPids(QString::fromStdString(k.entry))).ExpectMsgBox(k.text);
    u.main.mnuUpdateByPID_Click();
    ASSERT_EQ(ui.Pending(), 0);
    EXPECT_EQ(ui.Prompts().back().title, k.title);
    EXPECT_EQ(ui.Prompts().back().icon, k.icon);
    const auto requests = u.e.web.Requests(kSheets);
    // Must be an ASSERT: the loop runs over the requests and uses the same index in targets.
    ASSERT_EQ(requests.size(), k.targets.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      if (!k.targets[i].empty()) {
        EXPECT_EQ(requests[i].target, k.targets[i]);
      }
    }
    EXPECT_EQ(QFile::exists(u.main.DatFile), !k.targets.empty());
    if (!k.targets.empty()) {
      const auto pids = u.IndexPids();
      // One request means the first case with its two PIDs; otherwise all 1000 must be indexed.
      EXPECT_EQ(pids.size(), k.targets.size() == 1 ? 2u : 1000u);
    }
  }
}

TEST(UpdateByPid, TheBoxOpensWithItsOwnLastListOnly) {
  WebUpdate u;
  // Another command left a datasheet on view.
  frmView* view = frmView::Instance();
  // The command uses this same shared window, so both the text and the Tag left here must be gone
  // when the entry box opens.
  view->SetTextBytes(webdata::DatasheetOf("ZZ9999"));
  view->Tag = "ZZ9999";
  ScriptedResponder ui;
  ui.ExpectModal("frmView", [](QWidget* w) {
      auto* v = static_cast<frmView*>(w);
      EXPECT_EQ(v->windowTitle(), "Enter list of PIDs (1000 Maximum):");
      // 2000 twips (the frame is not known before the first show).
      EXPECT_NEAR(v->frameGeometry().width(), 2000 / 15, 8);
      EXPECT_EQ(v->Text(), "");
      EXPECT_EQ(v->Tag, "");
      // The lines are set with a bare line feed, but Text() gives them back with CR LF, as the
      // next opening shows.
      v->txtViewFile->setPlainText("AB0001\nAB0002");
      // The Exit menu item accepts the list just as Esc does; only the close box discards it.
      v->mnuExit->trigger();
    })
      .ExpectMsgBox("Done!");
  u.main.mnuUpdateByPID_Click();
  // Next time the same list; the close box throws it away and ends the command.
  ui.ExpectModal("frmView", [](QWidget* w) {
    EXPECT_EQ(static_cast<frmView*>(w)->Text(), "AB0001\r\nAB0002");
    w->close();
  });
  u.main.mnuUpdateByPID_Click();
  ui.ExpectModal("frmView", [](QWidget* w) {
    EXPECT_EQ(static_cast<frmView*>(w)->Text(), "");
    // Esc on an empty box ends the command with no message, so no message box is queued.
    QTest::keyClick(static_cast<frmView*>(w)->txtViewFile, Qt::Key_Escape);
  });
  u.main.mnuUpdateByPID_Click();
  // Of the three runs so far only the first asked for datasheets.
  EXPECT_EQ(u.RequestedPids(), (std::vector<std::string>{"AB0001", "AB0002"}));

  // A read-only file stops the command before the box is shown.
  ::chmod(u.Dat().c_str(), 0444);
  ui.ExpectMsgBox("File is read-only");
  u.main.mnuUpdateByPID_Click();
  EXPECT_EQ(ui.Prompts().back().title, "Update from Internet");
  EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
  ::chmod(u.Dat().c_str(), 0644);
  EXPECT_EQ(u.e.web.Requests(kSheets).size(), 1u);
}

TEST(CorsByState, RequestsTheRowsOfTheStatesTable) {
  WebUpdate u;
  // The picker is expected to open on this state, so the test can press Okay without choosing one.
  Config::IniState = "MD";
  // The first row shows that lower-case tags and PIDs are accepted. The second has a space before
  // its tag and is passed over, which is why CD5678 is missing from the expected requests.
  u.e.web.Push(kCors, WebReply::Page("<html>\r\n<tr><td>ab1234</td></tr>\r\n <TR><TD>CD5678</TD></TR>\r\n"
                                     "<TR><TD>EF9012</TD></TR>\r\n"));
  ScriptedResponder ui;
  ui.ExpectModal("Select State:", [](QWidget* w) {
      EXPECT_EQ(w->findChild<QComboBox*>("cboChoices")->currentText(), "MD");
      Okay(w);
    })
      .ExpectMsgBox("Done!");
  u.main.mnuCORSbyST_Click();
  ASSERT_EQ(ui.Pending(), 0);
  EXPECT_EQ(ui.Prompts().back().title, "Kormanet");
  const auto cors = u.e.web.Requests(kCors);
  ASSERT_EQ(cors.size(), 1u);
  EXPECT_EQ(cors[0].target, "/CORS-Proxy/get_cities/corspid?st=MD");
  EXPECT_EQ(u.RequestedPids(), (std::vector<std::string>{"AB1234", "EF9012"}));
  EXPECT_EQ(u.IndexPids(), (std::vector<std::string>{"AB1234", "EF9012"}));
}

TEST(CorsByState, NoRowsTooManyRowsAndTheStops) {
  WebUpdate u;
  std::vector<std::string> many;
  for (const auto& s : Stations(1200)) many.push_back(s.pid);
  // The two replies are used up in order, one for each run. This one has only a heading row with
  // TH cells, which must not count as a station.
  u.e.web.Push(kCors, WebReply::Page("<html><table>\r\n<TR><TH>PID</TH></TR>\r\n</table></html>\r\n"));
  u.e.web.Push(kCors, WebReply::Page(webdata::CorsTable(many)));
  ScriptedResponder ui;
  ui.ExpectModal("Select State:", Type("MD")).ExpectMsgBox("No stations found!");
  u.main.mnuCORSbyST_Click();
  EXPECT_EQ(ui.Prompts().back().title, "Import From Internet");
  EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
  EXPECT_TRUE(u.e.web.Requests(kSheets).empty());

  ui.ExpectModal("Select State:", Type("MD"))
      .ExpectMsgBox("1200 CORS stations found.\r\nOnly the first 1000 are updated.")
      .ExpectMsgBox("Done!");
  u.main.mnuCORSbyST_Click();
  ASSERT_EQ(ui.Pending(), 0);
  // "Done!" is the last prompt, so the warning about the limit is the one before it.
  EXPECT_EQ(ui.Prompts()[ui.Prompts().size() - 2].title, "Kormanet");
  // 1000 PIDs at 100 to a request make 10 requests.
  EXPECT_EQ(u.e.web.Requests(kSheets).size(), 10u);
  // The limit keeps the first 1000 in the order of the table and drops the last 200.
  EXPECT_EQ(u.RequestedPids(), std::vector<std::string>(many.begin(), many.begin() + 1000));
  EXPECT_EQ(u.IndexPids().size(), 1000u);

  // Esc in the picker; a read-only file before the picker.
  const std::string before = u.Bytes();
  // Clears the requests of the runs above, so that the empty log below speaks only for the two
  // stopped commands.
  u.e.web.ClearLog();
  ui.ExpectModal("Select State:", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
  u.main.mnuCORSbyST_Click();
  ::chmod(u.Dat().c_str(), 0444);
  ui.ExpectMsgBox("File is read-only");
  u.main.mnuCORSbyST_Click();
  ::chmod(u.Dat().c_str(), 0644);
  EXPECT_TRUE(u.e.web.Requests().empty());
  EXPECT_EQ(u.Bytes(), before);
}

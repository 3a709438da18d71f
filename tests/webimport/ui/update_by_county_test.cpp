// File > Update From ORV Website > By County through the main window, against
// the loopback test web service, on real datasheet files.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <set>
#include <sys/stat.h>

#include "app/check_load_files.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/datasheet_gen.h"
#include "datasheet/datasheet_store.h"
#include "datasheet/mark_index.h"
#include "web_test_env.h"
#include "webimport/station_list.h"

using testsupport::Okay;
using testsupport::ScriptedResponder;
using testsupport::SelectAll;
using testsupport::Sheets;
using testsupport::Stations;
using testsupport::Type;
using testsupport::WebReply;
using testsupport::WebTestEnv;
namespace webdata = testsupport::webdata;

namespace {

// Drives the county update from the menu to the datasheet file, with each dialog answered by
// script and the web replies set by the test. The state, county and type of control make up one
// list request; the stations selected from it are checked against the orders in the local file,
// and those that remain are asked for in batches after a Yes. The file is written only once all
// batches have arrived, so a failed download leaves it unchanged. Expectations must be queued
// before the menu call, which returns when the command has ended.
const std::string kList = "/cgi-bin/get_mark_list.prl";
const std::string kSheets = "/cgi-bin/ds_pids.prl";

// The pickers of a run for MD / FREDERICK up to the station picker.
ScriptedResponder& UpToStations(ScriptedResponder& ui, ScriptedResponder::ModalFn pick = SelectAll) {
  // Hands back the same responder, so a test chains on the message boxes that follow the station
  // picker.
  return ui.ExpectModal("Select State:", Type("MD"))
      .ExpectModal("Select County:", Type("FREDERICK"))
      .ExpectModal("dlgTypeControl", Okay)
      .ExpectModal("Select Station(s) to import:", std::move(pick));
}

// The county update's file, and a COUNTY list of these stations for every
// county request.
struct County : testsupport::WebUpdate {
  void ListOf(const std::vector<webdata::Station>& stations) {
    // The lambda holds its own copy of the stations, so the route still works after the caller's
    // vector is gone.
    e.web.SetRoute(kList, [stations](const testsupport::WebRequest&) {
      return WebReply::Page(webdata::CountyListReply(stations));
    });
  }
};

}  // namespace

TEST(UpdateByCounty, FillsANewFileAndASecondRunLeavesNoPidTwice) {
  County c;
  ScriptedResponder ui;
  ui.ExpectSaveFile(c.main.DatFile, "Create Dat File");
  c.main.mnuFileNew_Click();
  // New only names the file; the update below has to create it.
  ASSERT_FALSE(QFile::exists(c.main.DatFile));

  UpToStations(ui).ExpectMsgBox(" 40 stations found.", Ui::Answer::Yes).ExpectMsgBox("40 Descriptions were updated.");
  c.main.mnuUpdateByCounty_Click();
  ASSERT_EQ(ui.Pending(), 0);
  const auto lists = c.e.web.Requests(kList);
  ASSERT_EQ(lists.size(), 1u);
  // The county name typed has become its code, 021, and the type of control dialog confirmed as it
  // opens gives X-0-0.
  EXPECT_EQ(lists[0].target, "/cgi-bin/get_mark_list.prl?1=COUNTY&2=MD&3=021&4=X-0-0");
  // Each dialog counts as a prompt: the save dialog is 0, the four pickers are 1 to 4, so the
  // question is 5 and the report 6.
  const Ui::Prompt& ask = ui.Prompts()[5];
  EXPECT_EQ(ask.text, " 40 stations found.\r\nContinue?");
  EXPECT_EQ(ask.title, "Get Descriptions from ORV");
  EXPECT_EQ(ask.buttons, Ui::Buttons::YesNo);
  const Ui::Prompt& report = ui.Prompts()[6];
  EXPECT_EQ(report.text, "40 Descriptions were updated.");
  EXPECT_EQ(report.title, "Kormanet");
  EXPECT_EQ(report.icon, Ui::Icon::None);

  // The new file: the datasheets only, in CR LF lines, indexed.
  const std::string first = c.Bytes();
  // After the split at CR LF a remaining CR or LF would be a stray one. The first character of
  // each line keeps out markup from the reply, which would start with an angle bracket.
  for (const std::string& line : Text::SplitCrLf(first)) {
    ASSERT_EQ(line.find('\r'), std::string::npos);
    ASSERT_EQ(line.find('\n'), std::string::npos);
    if (!line.empty()) {
      ASSERT_TRUE(line[0] == '1' || line[0] == ' ') << line;
    }
  }
  std::vector<std::string> pids = c.IndexPids();
  EXPECT_EQ(pids.size(), 40u);
  // A set drops repeats, so it has 40 members only if all 40 PIDs differ.
  EXPECT_EQ(std::set<std::string>(pids.begin(), pids.end()).size(), 40u);

  // Again, with CR LF replies: stations whose list lacks a local order are
  // skipped, the others replaced; no PID is there twice.
  auto data = c.e.web.Data();
  data.crlf = true;
  c.e.web.SetData(data);
  long skipped = 0;
  for (const auto& s : webdata::CountyStations("MD", "021", 40)) {
    std::string h, v, err;
    modVornex::GetOrders(s.pid, h, v, err);
    // Applies the same rule as the command, with the list's orders first and the file's second. A
    // station listed with a blank order, '.', that has a '1' in the file counts as skipped.
    skipped += WebImport::StationNeedsUpdate(s.hOrder, s.vOrder, h[0], v[0]) ? 0 : 1;
  }
  // With none skipped, the report would lack its first sentence and the test would not reach that
  // case.
  ASSERT_GT(skipped, 0);
  const std::string updated = std::to_string(40 - skipped) + " Descriptions were updated.";
  UpToStations(ui).ExpectMsgBox("stations found.", Ui::Answer::Yes).ExpectMsgBox(QString::fromStdString(updated));
  c.main.mnuUpdateByCounty_Click();
  // Both counts come in one message, the skipped ones first. With 3 skipped it would name 3 and
  // then 37.
  EXPECT_EQ(ui.Prompts().back().text.toStdString(),
            std::to_string(skipped) + " Descriptions were not updated because\r\nadditional data was in the original "
            "description.\r\n" + updated);
  pids = c.IndexPids();
  EXPECT_EQ(pids.size(), 40u);
  EXPECT_EQ(std::set<std::string>(pids.begin(), pids.end()).size(), 40u);
}

TEST(UpdateByCounty, EightHundredSelectedThirtyRefused) {
  County c;
  // 30 marks of the file have a horizontal order that the list lacks.
  auto stations = Stations(800);
  // A '.' in the list stands for no order. Only the first 30 of the 800 get it, and just those 30
  // are put in the file below.
  for (int i = 0; i < 30; ++i) stations[static_cast<std::size_t>(i)].hOrder = '.';
  c.Open(Sheets(std::vector<webdata::Station>(stations.begin(), stations.begin() + 30)));
  c.ListOf(stations);
  ScriptedResponder ui;
  // The question counts what is left after the check against the file: 800 selected less 30
  // refused is 770.
  UpToStations(ui).ExpectMsgBox(" 770 stations found.\r\nContinue?", Ui::Answer::Yes).ExpectMsgBox("770 Descriptions");
  c.main.mnuUpdateByCounty_Click();
  EXPECT_EQ(ui.Prompts().back().text.toStdString(),
            "30 Descriptions were not updated because\r\nadditional data was in the original description.\r\n"
            "770 Descriptions were updated.");
  // 770 stations in 8 requests: the PIDs travel in batches, and the refused ones are not asked
  // for.
  EXPECT_EQ(c.e.web.Requests(kSheets).size(), 8u);
  // The 30 kept and the 770 added.
  EXPECT_EQ(c.IndexPids().size(), 800u);
  // The refused ones keep their datasheets.
  for (int i = 1; i <= 30; ++i) {
    // FindPid gives a position in IndexLines, and a negative one must be caught before the cast to
    // an unsigned index. Marks are numbered from 1 but the vector from 0, hence i - 1.
    const long at = modVornex::FindPid(stations[static_cast<std::size_t>(i - 1)].pid);
    ASSERT_GE(at, 0);
    EXPECT_EQ(Text::RTrim(Text::Mid(modVornex::IndexLines[static_cast<std::size_t>(at)], modVornex::Col::Designation,
                                    modVornex::Col::DesignationLen)),
              "MARK " + std::to_string(i));
  }
}

TEST(UpdateByCounty, AThousandAndOneStationsAreTooMany) {
  County c;
  c.ListOf(Stations(1001));
  ScriptedResponder ui;
  // No question follows this message: the run ends before a datasheet is asked for, and no file is
  // created.
  UpToStations(ui).ExpectMsgBox(" 1001 stations found.\r\nSelect fewer stations!");
  c.main.mnuUpdateByCounty_Click();
  EXPECT_EQ(ui.Prompts().back().title, "Kormanet");
  EXPECT_TRUE(c.e.web.Requests(kSheets).empty());
  EXPECT_FALSE(QFile::exists(c.main.DatFile));
}

TEST(UpdateByCounty, ChecksBeforeAnythingElse) {
  struct Case {
    const char* name;
    std::function<void(County&)> arrange;
    QString text, title;
    Ui::Icon icon;
  } cases[] = {
      {"no web service", [](County& c) { Config::WebService.clear(); c.main.DatFile.clear(); },
       "No web service is set.\r\nEnter its address in Kormanet.ini after WEB SERVICE= "
       "(http://host[:port] or https://host[:port]).",
       "Kormanet", Ui::Icon::Exclamation},
      {"unusable web service", [](County&) { Config::WebService = "127.0.0.1:80"; },
       "WEB SERVICE= in Kormanet.ini is not usable: 127.0.0.1:80", "Kormanet", Ui::Icon::Exclamation},
      {"no file named", [](County& c) { c.main.DatFile.clear(); }, "No vornex file specified!", "Kormanet",
       Ui::Icon::None},
      {"read-only file",
       [](County& c) {
         // The file is written first and made read-only afterwards; the other way round it could
         // not be written.
         c.Open(webdata::DatasheetOf("AB0001"));
         ::chmod(c.Dat().c_str(), 0444);
       },
       ".dat file is read-only", "Update from Internet", Ui::Icon::Critical},
      {"no Country.dat", [](County& c) { QFile::remove(c.e.env.File("Country.dat")); },
       "File not found: ", "Error 53", Ui::Icon::Critical},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    County c;
    k.arrange(c);
    const std::string before = c.Bytes();
    ScriptedResponder ui;
    ui.ExpectMsgBox(k.text);
    c.main.mnuUpdateByCounty_Click();
    // Exactly one prompt, so the message came before a picker was opened.
    ASSERT_EQ(ui.Prompts().size(), 1u);
    EXPECT_TRUE(ui.Prompts()[0].text.startsWith(k.text));
    EXPECT_EQ(ui.Prompts()[0].title, k.title);
    EXPECT_EQ(ui.Prompts()[0].icon, k.icon);
    EXPECT_TRUE(c.e.web.Requests().empty());
    EXPECT_EQ(c.Bytes(), before);
    ::chmod(c.Dat().c_str(), 0644);
  }
}

TEST(UpdateByCounty, PickersThatGiveUpEndWithoutAMessage) {
  County c;
  {
    // A responder for each run keeps its expectations and prompts apart from those of the other
    // runs.
    ScriptedResponder ui;
    ui.ExpectModal("Select State:", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    c.main.mnuUpdateByCounty_Click();
  }
  {
    ScriptedResponder ui;
    ui.ExpectModal("Select State:", Type("MD")).ExpectModal("Select County:", Type(""));
    c.main.mnuUpdateByCounty_Click();
  }
  {
    ScriptedResponder ui;
    ui.ExpectModal("Select State:", Type("MD"))
        .ExpectModal("Select County:", Type("NOWHERE"))
        .ExpectMsgBox("Invalid Fips Code!");
    c.main.mnuUpdateByCounty_Click();
  }
  {
    ScriptedResponder ui;
    ui.ExpectModal("Select State:", Type("MD"))
        .ExpectModal("Select County:", Type("FREDERICK"))
        .ExpectModal("dlgTypeControl", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    c.main.mnuUpdateByCounty_Click();
  }
  // The list is requested only after the type of control is chosen, so none of the four runs above
  // got as far as the web.
  EXPECT_TRUE(c.e.web.Requests().empty());
  // A list without station rows: the picker comes up empty and the command ends.
  c.e.web.Push(kList, WebReply::Page("<HTML>No marks found</HTML>\n"));
  {
    ScriptedResponder ui;
    UpToStations(ui, [](QWidget* w) {
      // OK on an empty picker ends the command silently, unlike OK with rows present and none
      // selected, which brings the message tested last.
      EXPECT_EQ(w->findChild<QListWidget*>("lstChoices")->count(), 0);
      Okay(w);
    });
    c.main.mnuUpdateByCounty_Click();
  }
  // Esc in the station picker.
  {
    ScriptedResponder ui;
    UpToStations(ui, [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    c.main.mnuUpdateByCounty_Click();
  }
  // Nothing selected: no stations.
  {
    ScriptedResponder ui;
    UpToStations(ui, Okay).ExpectMsgBox("No stations found!");
    c.main.mnuUpdateByCounty_Click();
    EXPECT_EQ(ui.Prompts().back().title, "Import From Internet");
    EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
  }
  EXPECT_TRUE(c.e.web.Requests(kSheets).empty());
  EXPECT_FALSE(QFile::exists(c.main.DatFile));
}

TEST(UpdateByCounty, FailedDownloadsLeaveTheFileAsItWas) {
  County c;
  const auto old = Stations(3);
  c.Open(Sheets(old));
  const std::string before = c.Bytes();
  // Counts datasheet requests within one case and is set back to 0 before each. The route below
  // refers to it, so it has to outlive the table.
  std::atomic<int> batch{0};
  struct Case {
    const char* name;
    int stations;
    testsupport::TestWebService::Route route;
    QString text, title;
    Ui::Icon icon;
  } cases[] = {
      {"batch 3 never answers", 250,
       [&batch](const testsupport::WebRequest& r) {
         // At or above 3, not equal to it: repeated attempts at the third batch raise the count to
         // 7, and each of them must stay unanswered.
         if (++batch >= 3) return WebReply::Page("");
         std::vector<std::string> pids;
         // Echoes the PIDs asked for, so the first two batches are good and only the third makes
         // the run fail.
         for (const auto& [k, v] : r.pairs) pids.push_back(v);
         return WebReply::Page(webdata::DatasheetsReply(pids, {}));
       },
       "Request timeout.\r\nNo response received.", "Kormanet", Ui::Icon::None},
      {"2999 characters", 1,
       [](const testsupport::WebRequest&) {
         std::string t = webdata::DatasheetOf("AB0001");
         // Starts as a real datasheet, so its length alone is what is refused. The next case sends
         // over 4000 characters without a datasheet, which passes the length check and fails
         // later.
         t.resize(2999, ' ');
         return WebReply::Page(t);
       },
       "Insufficient data received", "Kormanet", Ui::Icon::None},
      {"no datasheet in the reply", 50,
       [](const testsupport::WebRequest&) { return WebReply::Page("<HTML>" + std::string(4000, ' ') + "</HTML>"); },
       "No data returned!", "Get Data From Internet", Ui::Icon::Critical},
      {"empty reply", 50, [](const testsupport::WebRequest&) { return WebReply::Page(""); }, "Request timeout.",
       "Kormanet", Ui::Icon::None},
      {"connection reset", 50, [](const testsupport::WebRequest&) { return WebReply::Dropped(); }, "The request to",
       "Error 2", Ui::Icon::Critical},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    batch = 0;
    c.ListOf(Stations(k.stations));
    // Replaces the route of the case before.
    c.e.web.SetRoute(kSheets, k.route);
    ScriptedResponder ui;
    UpToStations(ui).ExpectMsgBox("stations found.", Ui::Answer::Yes).ExpectMsgBox(k.text);
    c.main.mnuUpdateByCounty_Click();
    ASSERT_EQ(ui.Pending(), 0);
    EXPECT_EQ(ui.Prompts().back().title, k.title);
    EXPECT_EQ(ui.Prompts().back().icon, k.icon);
    // In the first case two batches had already arrived in full, and still none of their
    // datasheets may be in the file.
    EXPECT_EQ(c.Bytes(), before);
    EXPECT_EQ(c.IndexPids().size(), 3u);
  }
  // Two batches and five attempts of the third; one; one; five attempts; one.
  EXPECT_EQ(c.e.web.Requests(kSheets).size(), 2u + 5 + 1 + 1 + 5 + 1);
}

TEST(UpdateByCounty, TheShippedIniNamesNoWebServiceAndAnAddressKeepsItsCase) {
  testsupport::GuiTestEnv env;
  std::string err;
  CheckLoadFiles(env.DirBytes(), err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Config::WebService, "");
  // The key is in small letters here and is still recognised, while the capitals in the host name
  // must come through unchanged.
  env.Write("Kormanet.ini", "ELLIPSOID A=6378137\r\nELLIPSOID E2=0.00669438002290\r\nweb service=https://Geodesy.Example:8443\r\n");
  CheckLoadFiles(env.DirBytes(), err);
  EXPECT_EQ(Config::WebService, "https://Geodesy.Example:8443");
  // Config is shared by the whole test program, so an address left here would carry over into
  // later tests.
  Config::WebService.clear();
}

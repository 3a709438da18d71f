// Tools > Get Towns via www through the main window, against the loopback test
// web service, on Towns.txt of the support folder.
#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <sys/stat.h>

#include "web_test_env.h"
#include "webimport/city_tables.h"

using testsupport::Okay;
using testsupport::ScriptedResponder;
using testsupport::Type;
using testsupport::WebReply;
using testsupport::WebUpdate;
namespace webdata = testsupport::webdata;

namespace {

// Runs the Get Towns command with scripted answers to its dialogs and compares the bytes of
// Towns.txt before and after. The state picked goes out as ST=, and the rows of the reply are
// merged into the sorted file, where a town already present is not added again. Queued replies
// stand in for the service's own table where a test needs a certain answer. A run that fails at
// any of the points tried here must leave the file byte for byte as it was.
const std::string kTowns = "/CORS-Proxy/get_cities/stcity";

struct Towns : WebUpdate {
  std::string File() const { return Config::SupportFile("Towns.txt"); }
  // Reads the file from disk at each call, so two results can be compared across a run.
  std::string Bytes() const {
    std::string b;
    Text::ReadFileBytes(File(), b);
    return b;
  }
};

}  // namespace

TEST(GetTowns, AddsTheStatesTownsInOrderAndASecondRunAddsNone) {
  Towns t;
  const std::string shipped = t.Bytes();
  ASSERT_FALSE(shipped.empty());
  // The name is put in capitals and the hemisphere letters are dropped: N392452 and W0772438 are
  // stored as 3924520772438 after the name.
  t.e.web.Push(kTowns, WebReply::Page("<html><table>\r\n<TR><TD>Frederick</TD><TD>N392452</TD><TD>W0772438</TD></TR>\r\n"
                                      "</table></html>\r\n"));
  ScriptedResponder ui;
  ui.ExpectModal("Select State:", Type("MD")).ExpectMsgBox("1 New towns added.");
  t.main.mnuGetTownORV_Click();
  ASSERT_EQ(ui.Pending(), 0);
  EXPECT_EQ(ui.Prompts().back().title, "Kormanet");
  EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::None);
  const auto asked = t.e.web.Requests(kTowns);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].target, "/CORS-Proxy/get_cities/stcity?ST=MD");
  const std::string one = t.Bytes();
  EXPECT_NE(one.find("BALTIMORE                    3917260763645\r\n"
                     "CUMBERLAND                   3939100784547\r\n"
                     "DOVER                        3909280753129\r\n"
                     "FREDERICK                    3924520772438\r\n"
                     "PRINCE FREDERICK             3832260763504\r\n"),
            std::string::npos)
      << one;
  // One line more: 29 columns of name, 6 digits of latitude and 7 of longitude make 42, and CR LF
  // makes 44.
  EXPECT_EQ(one.size(), shipped.size() + 44);

  // The state's whole table, twice: the second time adds none.
  ui.ExpectModal("Select State:", Type("MD")).ExpectMsgBox("11 New towns added.");  // Frederick is there
  t.main.mnuGetTownORV_Click();
  const std::string all = t.Bytes();
  ui.ExpectModal("Select State:", Type("MD")).ExpectMsgBox("0 New towns added.");
  t.main.mnuGetTownORV_Click();
  EXPECT_EQ(ui.Prompts().back().text, "0 New towns added.");
  EXPECT_EQ(t.Bytes(), all);
  // Sorted, every line a TownLine ended by CR LF, no empty line, the long name cut.
  const std::vector<std::string> lines = Text::SplitCrLf(all);
  ASSERT_EQ(lines.back(), "");
  // The text ends in CR LF, so the last piece of the split is empty and is left out here.
  for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
    EXPECT_EQ(lines[i].size(), 42u) << lines[i];
    if (i > 0) {
      // Strictly less, so this rules out equal lines as well as a wrong order.
      EXPECT_LT(lines[i - 1], lines[i]);
    }
  }
  EXPECT_NE(all.find("BRADDOCK HEIGHTS AND JEFFERSO"), std::string::npos);
  EXPECT_EQ(all.find('\n'), all.find("\r\n") + 1);
}

TEST(GetTowns, ARequestErrorOrARowNotUnderstoodLeavesTownsTxtAsItWas) {
  Towns t;
  const std::string before = t.Bytes();
  struct Case {
    const char* name;
    std::vector<WebReply> replies;
    QString text, title;
  } cases[] = {
      {"no answer", std::vector<WebReply>(5, WebReply::Page("")), "Request timeout.", "Get Towns From ORV"},
      {"input incomplete", {WebReply::Page("<html>input incomplete</html>")}, "Invalid input data!", "Get Towns From ORV"},
      {"two fields",
       {WebReply::Page("<TR><TD>Frederick</TD><TD>N392452</TD><TD>W0772438</TD></TR>\r\n"
                       "<TR><TD>Middletown</TD><TD>N392637</TD></TR>\r\n")},
       "Town row not understood: <TR><TD>MIDDLETOWN</TD><TD>N392637</TD></TR>", "Get Towns via www"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The case without an answer queues five empty pages because an empty reply is asked for
    // again; with fewer, a later attempt could get the service's own table.
    for (const WebReply& r : k.replies) t.e.web.Push(kTowns, r);
    ScriptedResponder ui;
    ui.ExpectModal("Select State:", Type("MD")).ExpectMsgBox(k.text);
    t.main.mnuGetTownORV_Click();
    ASSERT_EQ(ui.Pending(), 0);
    // Just the start is compared, as some of the expected texts are only the beginning of the
    // message.
    EXPECT_EQ(ui.Prompts().back().text.left(k.text.size()), k.text);
    EXPECT_EQ(ui.Prompts().back().title, k.title);
    EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
    // In the last case the Frederick row before the bad one is well formed, yet nothing of the
    // reply may reach the file.
    EXPECT_EQ(t.Bytes(), before);
  }
  // A read-only Towns.txt is not rewritten.
  ::chmod(t.File().c_str(), 0444);
  {
    ScriptedResponder ui;
    ui.ExpectModal("Select State:", Type("MD")).ExpectMsgBox("read-only");
    t.main.mnuGetTownORV_Click();
    EXPECT_EQ(ui.Prompts().back().title, "Get Towns via www");
  }
  ::chmod(t.File().c_str(), 0644);
  EXPECT_EQ(t.Bytes(), before);
  // Esc in the picker asks nothing; a missing Country.dat says so.
  t.e.web.ClearLog();
  {
    ScriptedResponder ui;
    ui.ExpectModal("Select State:", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    t.main.mnuGetTownORV_Click();
    // Removed only after the Esc run, which still needs the file to fill the state picker. The
    // next run stops at the message, before a picker.
    QFile::remove(QString::fromStdString(Config::SupportFile("Country.dat")));
    ui.ExpectMsgBox("File not found: ");
    t.main.mnuGetTownORV_Click();
    EXPECT_EQ(ui.Prompts().back().title, "Get Towns via www");
    EXPECT_EQ(ui.Prompts().back().icon, Ui::Icon::Critical);
  }
  // The log was cleared before these two runs, so requests of the earlier cases do not count.
  EXPECT_TRUE(t.e.web.Requests().empty());
  EXPECT_EQ(t.Bytes(), before);
}

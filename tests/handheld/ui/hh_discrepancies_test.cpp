// Tools > HH Discrepancies via www through the main window's handler, against
// the loopback test web service: the report of a fixture HH file, the requests
// sent, the editor it is shown in, the retries of a busy service and the
// refusals before any request.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <sys/stat.h>

#include "../../webimport/ui/web_test_env.h"
#include "app/ui/dlg_processing.h"
#include "app/ui/frm_main.h"
#include "common/text.h"
#include "core/fixture_path.h"
#include "platform/settings.h"
#include "views/ui/frm_edit.h"

namespace {

using testsupport::ScriptedResponder;
using testsupport::WebReply;

// Follows the discrepancy check from the chosen HH file to its report: the handler asks the
// service about each line with a valid PID, compares the reply with the line, and writes the
// problems to a .rpt file beside the input before showing them in the editor. The tests compare
// that file, the requests in the order they came in and the waits between attempts. Replies that a
// test needs in place of the service's usual ones are pushed before the handler is called, since
// it runs the whole check in one call.
const std::string kPath = "/CORS-Proxy/neighbors41/discrep_for_one";

// A read that fails is not reported here; the caller's comparison has to show it.
std::string Bytes(const QString& path) {
  std::string b;
  Text::ReadFileBytes(path.toStdString(), b);
  return b;
}

// Keeps the order of arrival and the repeats, so five attempts for one PID appear five times.
std::vector<std::string> RequestedPids(const testsupport::TestWebService& web) {
  std::vector<std::string> pids;
  for (const auto& r : web.Requests(kPath)) pids.push_back(r.Value("PID"));
  return pids;
}

// The caption, text and read-only state are kept as members because the action that reads them
// runs later, inside the handler.
class HHDiscrepancies : public ::testing::Test {
 protected:
  // The copy's name decides the report's: walk_hh.txt gives walk_hh.rpt in the same folder, away
  // from the fixtures.
  QString WriteFixture(const QString& name) {
    std::string bytes;
    EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("handheld/discrep_hh.txt"), bytes));
    return e_.env.Write(name, bytes);
  }
  // The editor's caption and text as shown, then closed.
  void ExpectReport() {
    ui_.ExpectModal("frmEdit", [this](QWidget*) {
      frmEdit* ed = frmEdit::Instance();
      caption_ = ed->windowTitle();
      shown_ = ed->Text();
      readOnly_ = ed->txtEdit->isReadOnly();
      // Hiding the editor ends the modal call and lets the handler return.
      ed->hide();
    });
  }
  testsupport::WebTestEnv e_;
  frmMain main_;
  ScriptedResponder ui_;
  QString caption_, shown_;
  bool readOnly_ = false;
};

TEST_F(HHDiscrepancies, ReportOfAFixtureFile) {
  const QString hh = WriteFixture("walk_hh.txt");
  ui_.ExpectOpenFile(hh, "HH Discrepancies");
  ExpectReport();
  main_.mnuHHDiscrep_Click();

  EXPECT_EQ(ui_.Prompts()[0].text, QDir::homePath());  // no LastDatDirectory yet
  EXPECT_EQ(ui_.Prompts()[0].filter, "Text Files (*.txt)");
  // AB1234 differs by 30.0 - 15.12345, about 14.9 seconds, which is over the limit of 10. The
  // space after TOWER counts as a difference. A second problem of the same mark is indented under
  // its PID, and AB1236 and AB1238, though requested, have no line because nothing was wrong.
  const std::string report =
      "PID              PROBLEM\r\n"
      "\r\n"
      "AB1234 HH quality equal to or less than DB quality.\r\n"
      "       HH 83 longitude (W0763030.0) is more that 10 seconds different from DB (W0763015.12345)\r\n"
      "AB1235 HH 83 latitude (N393015.1) is more that 10 seconds different from DB (N393026)\r\n"
      "AB1237 HH quality equal to or less than DB quality.\r\n"
      "AB1239 HH designation (TOWER ) does not match DB value (TOWER)\r\n"
      "AB1240 HH designation (OAK 4) does not match DB value (OAK 3)\r\n"
      "       HH 83 latitude (N393015.1) is more that 10 seconds different from DB (N393030)\r\n"
      "ZZ9999 - PID not found in DB.\r\n"
      " - Invalid PID\r\n"
      "ab1234 - Invalid PID\r\n"
      "AB1241 - Invalid PID\r\n"
      "AB1250 - No DB values in the reply.\r\n"
      "AB1251 HH designation (HEADED) does not match DB value (HEADED MARK)\r\n";
  EXPECT_EQ(Bytes(e_.env.File("walk_hh.rpt")), report);
  EXPECT_EQ(caption_, "HH Script Problems");
  // The editor's text has plain line feeds where the file has CR LF, so the expected report is
  // converted before comparing.
  EXPECT_EQ(shown_.toStdString(), QString::fromStdString(report).replace("\r\n", "\n").toStdString());
  EXPECT_TRUE(readOnly_);
  EXPECT_TRUE(frmEdit::Instance()->FileName().isEmpty());  // Save cannot write over anything

  // One request per checkable line, in file order; none for the others.
  EXPECT_EQ(RequestedPids(e_.web), (std::vector<std::string>{"AB1234", "AB1235", "AB1236", "AB1237", "AB1238",
                                                            "AB1239", "AB1240", "ZZ9999", "AB1250", "AB1251"}));
  // The full target shows that the PID is sent as the query.
  EXPECT_EQ(e_.web.Requests(kPath)[0].target, kPath + "?PID=AB1234");
  // Waits are for a busy service only; a PID that is not found causes none.
  EXPECT_TRUE(e_.waits.empty());

  dlgProcessing* d = dlgProcessing::Instance();
  EXPECT_EQ(d->lblProcessing->text(), "Checking ORV XRM");
  EXPECT_EQ(d->lblInfo->text(), "Please wait...");
  EXPECT_EQ(d->Prgb->maximum(), 14);  // the lines, the empty one too
  EXPECT_EQ(d->Prgb->value(), 14);
  EXPECT_FALSE(d->isVisible());
  // The check must leave its input untouched.
  EXPECT_EQ(Bytes(hh), Bytes(QString::fromStdString(testsupport::FixturePath("handheld/discrep_hh.txt"))));
}

TEST_F(HHDiscrepancies, LinuxLineEndsAndTheDatasheetFolder) {
  const QString folder = e_.env.Dir() + "/";
  Settings::SaveSetting("Settings", "LastDatDirectory", folder);
  // Bare line feeds, and no line end after the last record: both lines must still be split and
  // checked.
  const QString hh = e_.env.Write("pos.txt", "AB1235|WATER TANK|N393015.1|W0763015.1|HH2|VIRARA\n"
                                             "AB1236|WATER TANK 2|N393015.1|W0763015.1|HH2|VIRARA");
  ui_.ExpectOpenFile(hh);
  ExpectReport();
  main_.mnuHHDiscrep_Click();
  EXPECT_EQ(ui_.Prompts()[0].text, folder);
  // 10.9 seconds: reported; 9.9 seconds: not.
  EXPECT_EQ(Bytes(e_.env.File("pos.rpt")),
            "PID              PROBLEM\r\n\r\n"
            "AB1235 HH 83 latitude (N393015.1) is more that 10 seconds different from DB (N393026)\r\n");
  // Two lines and no empty third one, as the text does not end in a line end.
  EXPECT_EQ(dlgProcessing::Instance()->Prgb->maximum(), 2);
}

TEST_F(HHDiscrepancies, ABusyServiceStopsTheCheckAfterFiveAttempts) {
  const QString hh = WriteFixture("walk_hh.txt");
  // An earlier report lies in the way, to show what a stopped check does with it.
  const QString report = e_.env.Write("walk_hh.rpt", "an earlier report\r\n");
  // One busy page for each attempt allowed; a sixth request would get the service's usual reply.
  for (int i = 0; i < 5; ++i) e_.web.Push(kPath, WebReply::Page("<H1>Server Temporarily Unavailable</H1>"));
  ui_.ExpectOpenFile(hh).ExpectMsgBox("Server is temporarily unavailable!");
  main_.mnuHHDiscrep_Click();
  EXPECT_EQ(ui_.Prompts().back().title, "Kormanet");
  EXPECT_EQ(ui_.Prompts().back().buttons, Ui::Buttons::OK);
  // There is a wait of 5000 after each of the five attempts, the last one included.
  EXPECT_EQ(e_.waits, std::vector<int>(5, 5000));
  // All attempts are for the first line; once it has failed, the remaining lines are not tried.
  EXPECT_EQ(RequestedPids(e_.web), std::vector<std::string>(5, "AB1234"));
  // The old report is replaced only by a finished check, so stopping halfway costs the user
  // nothing.
  EXPECT_EQ(Bytes(report), "an earlier report\r\n");
  EXPECT_FALSE(dlgProcessing::Instance()->isVisible());
}

TEST_F(HHDiscrepancies, RefusalsBeforeAnyRequest) {
  // Cancelled: nothing.
  ui_.ExpectOpenFile("");
  main_.mnuHHDiscrep_Click();
  ui_.ExpectOpenFile(e_.env.File("none.txt")).ExpectMsgBox("File not found!");
  main_.mnuHHDiscrep_Click();

  // The report of "x.rpt" would be the HH file itself.
  const std::string line = "AB1234|SMITH 2|N393015.1|W0763030.0|HH2|VIRARA\r\n";
  const QString rpt = e_.env.Write("x.rpt", line);
  ui_.ExpectOpenFile(rpt).ExpectMsgBox(
      "The report would replace the HH file: choose a file that does not end in .rpt.");
  main_.mnuHHDiscrep_Click();
  EXPECT_EQ(ui_.Prompts().back().title, "HH Discrepancies");
  // The handler must refuse before opening the report for writing, or the input would already be
  // emptied.
  EXPECT_EQ(Bytes(rpt), line);

  // Nor the open datasheet file.
  main_.DatFile = e_.env.Write("md.rpt", "1      datasheet\r\n");
  // The report for md.txt would be md.rpt, which is the path just set as the open datasheet file.
  const QString md = e_.env.Write("md.txt", line);
  ui_.ExpectOpenFile(md).ExpectMsgBox("The report would replace the open datasheet file.");
  main_.mnuHHDiscrep_Click();
  EXPECT_EQ(Bytes(main_.DatFile), "1      datasheet\r\n");

  // A read-only report is told before the requests.
  const QString hh = e_.env.Write("ro.txt", line);
  const QString ro = e_.env.Write("ro.rpt", "OLD\r\n");
  ::chmod(ro.toLocal8Bit().constData(), 0444);
  ui_.ExpectOpenFile(hh).ExpectMsgBox(ro + " is read-only.");
  main_.mnuHHDiscrep_Click();
  EXPECT_EQ(Bytes(ro), "OLD\r\n");
  // Counted from the start of the test, so it covers the five runs above together.
  EXPECT_TRUE(e_.web.Requests().empty());

  // Without a usable web service the check ends before the file is asked for.
  Config::WebService.clear();
  // No open file prompt is queued, as this refusal has to come first.
  ui_.ExpectMsgBox("No web service is set.");
  main_.mnuHHDiscrep_Click();
  EXPECT_TRUE(e_.web.Requests().empty());
}

}  // namespace

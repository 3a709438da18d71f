// The three fetchers against the loopback test web service, through the
// program's own HTTP client and login dialog: which replies end or repeat the
// attempts, how many requests and waits they take, the error texts, the
// batches of the datasheet download and what goes over the wire.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>

#include <string>
#include <vector>

#include "app/ui/dlg_processing.h"
#include "web_test_env.h"
#include "webimport/web_fetch.h"

using namespace WebImport;
using testsupport::ScriptedResponder;
using testsupport::WebReply;
using testsupport::WebTestEnv;

namespace {

// Runs GetURL, GetDataByPIDs and modIntData::GetInternetData against scripted replies and compares
// requests, waits, reply and error text with expected values. Most situations are Case rows passed
// to RunCase, which builds a fresh environment, queues replies and login answers, calls the chosen
// fetcher and reads what the service and the wait hook recorded. The other tests call the fetchers
// directly, for batches, encoding, credentials and dropped connections. All of them go through the
// one client behind Http::Inet1(), so a WebTestEnv must exist first, and routes, replies and
// dialog answers must be in place before the fetch.
enum class Fetcher { URL, Data, Internet };
// The trace needs the fetcher's name because row names such as "401, login" occur once for each
// fetcher.
const char* Name(Fetcher f) { return f == Fetcher::URL ? "GetURL" : f == Fetcher::Data ? "GetDataByPIDs" : "GetInternetData"; }

const std::string kPage = "/cgi-bin/get_mark_list.prl";
const std::string kGood = "<PRE>GOOD PAGE</PRE>";
const std::string kUser = "surveyor", kPassword = "s3cret";

struct Case {
  const char* name;
  Fetcher fetcher;
  std::vector<WebReply> replies;  // queued; then the route answers kGood
  bool requireLogin;
  std::vector<ScriptedResponder::ModalFn> logins;
  // Requests include the repeat after a login, so they can exceed the attempts: five attempts with
  // a wrong password make 10.
  std::size_t requests, waits;
  std::string err;
  std::string replyHas;  // empty: the reply is empty
  // Last and defaulted, so that a row may leave it out; the slow rows set 300.
  int timeoutMs = 60000;
};

// Five copies use up all attempts of a retrying fetcher. A sixth request would get kGood and turn
// the expected error into a success.
std::vector<WebReply> Times(int n, const WebReply& r) { return std::vector<WebReply>(static_cast<std::size_t>(n), r); }

// Must match kUser and kPassword, which RunCase gives to RequireLogin; otherwise the rows that
// expect kGood after a login end in 401.
ScriptedResponder::ModalFn Right() { return testsupport::LoginWith("surveyor", "s3cret"); }
ScriptedResponder::ModalFn Wrong() { return testsupport::LoginWith("surveyor", "guess"); }
ScriptedResponder::ModalFn Cancel() { return testsupport::CancelLogin; }
// One wrong answer for each of five attempts, since the dialog opens again in each.
std::vector<ScriptedResponder::ModalFn> Times5() { return std::vector<ScriptedResponder::ModalFn>(5, Wrong()); }

const WebReply kEmpty = WebReply::Page("");
const WebReply kIncomplete = WebReply::Page("<H2>INPUT INCOMPLETE</H2>");
// Differs from kIncomplete in case alone: GetURL and GetDataByPIDs accept it as a page, while
// GetInternetData reports kInvalidInput.
const WebReply kIncompleteLower = WebReply::Page("<H2>input incomplete</H2>");
const WebReply kBusy = WebReply::Page("Server TEMPORARILY UNAVAILABLE");
const WebReply kErrorReport = WebReply::Page("<H1>Error Report</H1>");
// The delay is ten times the 300 ms limit of the slow rows, so the client gives up before the page
// arrives.
const WebReply kSlow = WebReply::Slow("LATE PAGE", 3000);

void RunCase(const Case& c) {
  SCOPED_TRACE(std::string(Name(c.fetcher)) + ": " + c.name);
  // Built anew for each row: its constructor clears the client's credentials, so a login from an
  // earlier row cannot satisfy a later 401 row.
  WebTestEnv e;
  const std::string path = c.fetcher == Fetcher::Data ? kDatasheetPath : kPage;
  e.web.SetRoute(path, [](const testsupport::WebRequest&) { return WebReply::Page(kGood); });
  // Queued replies are used up before the route answers: with one kEmpty the first request gets an
  // empty page and the second gets kGood.
  for (const WebReply& r : c.replies) e.web.Push(path, r);
  if (c.requireLogin) e.web.RequireLogin(kUser, kPassword);
  // Has to follow the construction of e, whose Reset() sets the limit to 60000.
  Http::Inet1().SetTransferTimeout(c.timeoutMs);
  ScriptedResponder ui;
  // Queued before the fetch because the dialog opens inside the fetcher's call, which does not
  // return until it is answered.
  for (const auto& login : c.logins) ui.ExpectModal("frmLogin", login);

  // Starting from "old" shows that a fetcher overwrites both strings, also where the row expects
  // them empty.
  std::string reply = "old", err = "old";
  const Request url{path, {{"1", "COUNTY"}}};
  switch (c.fetcher) {
    case Fetcher::URL: GetURL(WebCommands::Fetch(), url, reply, err); break;
    case Fetcher::Data: GetDataByPIDs(WebCommands::Fetch(), {"AB0001"}, reply, err); break;
    case Fetcher::Internet: modIntData::GetInternetData(WebCommands::Fetch(), url, reply, err); break;
  }
  EXPECT_EQ(e.web.Requests(path).size(), c.requests);
  // Compares number and length at once: a row with waits 2 would need exactly {5000, 5000}.
  EXPECT_EQ(e.waits, std::vector<int>(c.waits, 5000));
  EXPECT_EQ(err, c.err);
  // An empty replyHas needs its own branch, because find("") succeeds at position 0 in whatever
  // reply came back.
  if (c.replyHas.empty()) {
    EXPECT_EQ(reply, "");
  } else {
    EXPECT_NE(reply.find(c.replyHas), std::string::npos) << reply;
  }
}

}  // namespace

TEST(Fetchers, RepliesAttemptsWaitsAndErrorTexts) {
  // A successful login costs GetURL 2 requests and no wait, but the retrying fetchers 3 requests
  // and 1 wait: the attempt with the login does not end them, and the next one fetches the page
  // with the credentials now set. After five failures GetDataByPIDs leaves the reply empty,
  // whereas GetInternetData keeps the last page.
  const Case cases[] = {
      // GetURL: one request, a login on demand.
      {"good", Fetcher::URL, {}, false, {}, 1, 0, "", kGood},
      {"empty", Fetcher::URL, {kEmpty}, false, {}, 1, 0, kTimeout, ""},
      {"input incomplete", Fetcher::URL, {kIncomplete}, false, {}, 1, 0, kInvalidInput, "INPUT"},
      {"lower-case input incomplete", Fetcher::URL, {kIncompleteLower}, false, {}, 1, 0, "", "input"},
      {"error report", Fetcher::URL, {kErrorReport}, false, {}, 1, 0, "", "Error"},
      {"401, login cancelled", Fetcher::URL, {}, true, {Cancel()}, 1, 0, kAccessFailed, "Unauthorized"},
      {"401, login", Fetcher::URL, {}, true, {Right()}, 2, 0, "", kGood},
      {"401, wrong password", Fetcher::URL, {}, true, {Wrong()}, 2, 0, kAccessFailed, "Unauthorized"},
      {"slow", Fetcher::URL, {kSlow}, false, {}, 1, 0, kTimeout, "", 300},

      // GetDataByPIDs: up to five attempts, a wait after each that does not end them.
      {"empty, then good", Fetcher::Data, {kEmpty}, false, {}, 2, 1, "", kGood},
      {"5 x input incomplete", Fetcher::Data, Times(5, kIncomplete), false, {}, 5, 5, kInvalidInput, ""},
      {"lower-case input incomplete", Fetcher::Data, {kIncompleteLower}, false, {}, 1, 0, "", "input"},
      {"busy is a success", Fetcher::Data, {kBusy}, false, {}, 1, 0, "", "UNAVAILABLE"},
      {"401, login cancelled", Fetcher::Data, {}, true, {Cancel()}, 1, 0, kAccessFailed, ""},
      {"401, login", Fetcher::Data, {}, true, {Right()}, 3, 1, "", kGood},
      {"wrong password on attempt 5", Fetcher::Data, {}, true, Times5(), 10, 5, kAccessFailed, ""},
      {"slow, then good", Fetcher::Data, {kSlow}, false, {}, 2, 1, "", kGood, 300},
      {"5 x empty", Fetcher::Data, Times(5, kEmpty), false, {}, 5, 5, kTimeout, ""},

      // GetInternetData: up to five attempts, markers in any case.
      {"5 x busy", Fetcher::Internet, Times(5, kBusy), false, {}, 5, 5, kUnavailable, "UNAVAILABLE"},
      {"busy, then good", Fetcher::Internet, {kBusy}, false, {}, 2, 1, "", kGood},
      {"lower-case input incomplete", Fetcher::Internet, {kIncompleteLower}, false, {}, 1, 0, kInvalidInput, "input"},
      {"error report", Fetcher::Internet, {kErrorReport}, false, {}, 1, 0, kServletError, "Error"},
      {"empty, then good", Fetcher::Internet, {kEmpty}, false, {}, 2, 1, "", kGood},
      {"401, login cancelled", Fetcher::Internet, {}, true, {Cancel()}, 1, 0, kAccessFailedData, "Unauthorized"},
      {"401, login", Fetcher::Internet, {}, true, {Right()}, 3, 1, "", kGood},
      {"wrong password on attempt 5", Fetcher::Internet, {}, true, Times5(), 10, 5, kAccessFailedData, "Unauthorized"},
      {"slow, then good", Fetcher::Internet, {kSlow}, false, {}, 2, 1, "", kGood, 300},
  };
  for (const Case& c : cases) RunCase(c);
}

TEST(GetDataByPIDs, BatchesOf100PidsKeyedByTheirPositionInTheBatch) {
  auto pidList = [](int n) {
    std::vector<std::string> pids;
    // Pads the number to four digits, so 7 becomes AB0007. n must stay below 10000: with five
    // digits the unsigned 4 - 5 wraps to a huge length.
    for (int i = 1; i <= n; ++i) pids.push_back("AB" + std::string(4 - std::to_string(i).size(), '0') + std::to_string(i));
    return pids;
  };
  auto keys = [](const testsupport::WebRequest& r) {
    std::vector<std::string> k;
    for (const auto& [key, value] : r.pairs) k.push_back(key);
    return k;
  };
  struct Case {
    const char* name;
    std::vector<std::string> pids;
    std::vector<std::size_t> pairsPerRequest;
    // Counts the list positions before the last batch, blanks included: 101 PIDs give 100, 1000
    // give 900, and a single batch leaves the label alone.
    std::string info;  // the progress line afterwards
  };
  std::vector<std::string> blankThird = pidList(5);
  blankThird[2] = "   ";
  std::vector<std::string> blankBatch = pidList(201);
  // Indexes 100 to 199 are exactly the second batch, so requests go out for the first 100 PIDs and
  // for the 201st.
  for (int i = 100; i < 200; ++i) blankBatch[static_cast<std::size_t>(i)] = "";
  const Case cases[] = {
      {"100", pidList(100), {100}, "untouched"},
      {"101", pidList(101), {100, 1}, " 100 downloaded so far..."},
      {"1000", pidList(1000), std::vector<std::size_t>(10, 100), " 900 downloaded so far..."},
      {"1001: the last is never requested", pidList(1001), std::vector<std::size_t>(10, 100),
       " 1000 downloaded so far..."},
      {"blank third", blankThird, {4}, "untouched"},
      {"a batch of blanks sends nothing", blankBatch, {100, 1}, " 200 downloaded so far..."},
      {"all blank", {"", "  "}, {}, "untouched"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WebTestEnv e;
    // Each batch answers with the value of its first pair.
    e.web.SetRoute(kDatasheetPath, [](const testsupport::WebRequest& r) { return WebReply::Page("[" + r.pairs[0].second + "]"); });
    dlgProcessing* d = dlgProcessing::Instance();
    // Instance() hands out a shared dialog, so without this the text of the previous case would
    // still stand in the label.
    d->lblInfo->setText("untouched");
    std::string reply, err;
    GetDataByPIDs(WebCommands::Fetch(), c.pids, reply, err);
    EXPECT_EQ(err, "");
    const auto requests = e.web.Requests(kDatasheetPath);
    // Must be fatal, as the loop below indexes pairsPerRequest by request number.
    ASSERT_EQ(requests.size(), c.pairsPerRequest.size());
    std::string joined;
    for (std::size_t i = 0; i < requests.size(); ++i) {
      EXPECT_EQ(requests[i].pairs.size(), c.pairsPerRequest[i]) << "request " << i;
      joined += "[" + requests[i].pairs[0].second + "]";
    }
    // For 101 PIDs this is "[AB0001][AB0101]". With all PIDs blank both sides are empty, and err
    // is empty too.
    EXPECT_EQ(reply, joined);  // the batches' replies joined without separator
    EXPECT_EQ(d->lblInfo->text().toStdString(), c.info);
    EXPECT_EQ(d->Prgb->maximum(), static_cast<int>(c.pids.size()));
    // Chosen by the row's name; if the row is renamed, this check is silently skipped. Key 3 is
    // missing because a blank keeps its position.
    if (std::string(c.name) == "blank third") {
      EXPECT_EQ(keys(requests[0]), (std::vector<std::string>{"1", "2", "4", "5"}));
    }
    if (std::string(c.name) == "101") {
      // Keys start again at 1 in each batch, so the 101st PID has key 1.
      EXPECT_EQ(requests[1].pairs, (std::vector<std::pair<std::string, std::string>>{{"1", "AB0101"}}));
    }
  }
}

TEST(Fetchers, QueryValuesArriveWhole) {
  WebTestEnv e;
  e.web.SetRoute(kPage, [](const testsupport::WebRequest&) { return WebReply::Page(kGood); });
  std::string reply, err;
  GetURL(WebCommands::Fetch(), {kPage, {{"1", "A&B #+"}, {"2", "x=y%"}}}, reply, err);
  ASSERT_EQ(err, "");
  const auto requests = e.web.Requests(kPage);
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].pairs, (std::vector<std::pair<std::string, std::string>>{{"1", "A&B #+"}, {"2", "x=y%"}}));
  // The raw target shows the encoding itself. Unescaped, & would split the value, # would begin a
  // fragment and + could be read as a space.
  EXPECT_EQ(requests[0].target, kPage + "?1=A%26B%20%23%2B&2=x%3Dy%25");
}

TEST(Fetchers, CredentialsOfALoginStayForEveryLaterRequestOfTheRun) {
  WebTestEnv e;
  e.web.RequireLogin(kUser, kPassword);
  e.web.SetRoute(kPage, [](const testsupport::WebRequest&) { return WebReply::Page(kGood); });
  e.web.SetRoute(kDatasheetPath, [](const testsupport::WebRequest&) { return WebReply::Page(kGood); });
  ScriptedResponder ui;
  ui.ExpectModal("frmLogin", Right());  // once only
  std::string reply, err;
  GetURL(WebCommands::Fetch(), {kPage, {}}, reply, err);
  EXPECT_EQ(err, "");
  GetDataByPIDs(WebCommands::Fetch(), {"AB0001"}, reply, err);
  EXPECT_EQ(err, "");
  modIntData::GetInternetData(WebCommands::Fetch(), {kPage, {}}, reply, err);
  EXPECT_EQ(err, "");
  const auto requests = e.web.Requests();
  // GetURL makes two, the refused one and its repeat after the login; the other two fetchers make
  // one each.
  ASSERT_EQ(requests.size(), 4u);
  EXPECT_EQ(requests[0].authorization, "");
  for (std::size_t i = 1; i < requests.size(); ++i) EXPECT_EQ(requests[i].authorization, testsupport::BasicAuth(kUser, kPassword));
}

TEST(Fetchers, TransportFailures) {
  WebTestEnv e;
  std::string reply, err;
  // A dropped connection: GetURL and GetDataByPIDs raise it for the command's failure handler ...
  e.web.Push(kPage, WebReply::Dropped());
  try {
    GetURL(WebCommands::Fetch(), {kPage, {}}, reply, err);
    // Without this a fetcher that returned normally would pass the test.
    ADD_FAILURE() << "no failure raised";
  } catch (const TransportFailure& f) {
    EXPECT_EQ(f.Number(), 2);  // the remote host closed the connection
    // rfind with position 0 can match at the start alone, so this tests for a prefix.
    EXPECT_EQ(std::string(f.what()).rfind("The request to " + e.web.BaseUrl() + " failed:\r\n", 0), 0u) << f.what();
  }
  e.web.Push(kDatasheetPath, WebReply::Dropped());
  EXPECT_THROW(GetDataByPIDs(WebCommands::Fetch(), {"AB0001"}, reply, err), TransportFailure);
  // ... GetInternetData ends its attempts with it: the text so far, CR LF, the failure.
  e.web.Push(kPage, kBusy);
  e.web.Push(kPage, WebReply::Dropped());
  // Drops waits recorded by the calls above, so that the count below belongs to GetInternetData.
  e.waits.clear();
  modIntData::GetInternetData(WebCommands::Fetch(), {kPage, {}}, reply, err);
  EXPECT_EQ(err.rfind(kUnavailable + "\r\nThe request to ", 0), 0u) << err;
  EXPECT_NE(reply.find("UNAVAILABLE"), std::string::npos);  // the reply received before
  // The single wait follows the busy reply; the dropped second attempt ends the call without
  // another.
  EXPECT_EQ(e.waits.size(), 1u);
  // Nobody listening.
  const quint16 closedPort = [] {
    // Destroyed when the lambda returns, which leaves a port number that was just in use and now
    // has no listener.
    testsupport::TestWebService gone;
    return gone.Port();
  }();
  // Points the shared client away from e.web, so checks that need the test service must come
  // before this.
  Http::Inet1().SetBaseUrl(QUrl("http://127.0.0.1:" + QString::number(closedPort)));
  try {
    GetURL(WebCommands::Fetch(), {kPage, {}}, reply, err);
    ADD_FAILURE() << "no failure raised";
  } catch (const TransportFailure& f) {
    EXPECT_EQ(f.Number(), 1);  // connection refused
  }
}

#pragma once
// A stand-in for the agency's web service on 127.0.0.1, for the tests of the
// web updates and for `make demo-web`. It runs a QTcpServer on a thread of its
// own (a blocking fetch on the test's thread is answered meanwhile), on a free
// port, from construction to destruction; it speaks plain HTTP/1.1 and closes
// every connection after its answer.
//
//   testsupport::TestWebService web;              // started
//   Config::WebService = web.BaseUrl();           // "http://127.0.0.1:<port>"
//   web.Push("/cgi-bin/ds_pids.prl", {});         // first answer: 200, empty body
//   web.Push("/cgi-bin/ds_pids.prl", testsupport::WebReply::Page("...INPUT INCOMPLETE..."));
//   web.RequireLogin("surveyor", "s3cret");       // 401 until both match
//   ... run the command ...
//   web.Requests("/cgi-bin/ds_pids.prl")[1].Value("3")   // "AB1234"
//
// How a request is answered, first match wins:
//   1. without the credentials of RequireLogin: 401 with a Basic realm and a
//      page saying "Unauthorized";
//   2. the next scripted reply queued for the path (Push), consumed;
//   3. the route of the path (SetRoute, or a built-in data route below);
//   4. 404.
//
// Built-in data routes over generated marks (webdata below), shaped by Data():
//   /cgi-bin/get_mark_list.prl   1=COUNTY&2=ST&3=FIPS&4=code: a station list of
//                                the county (any county), rows "|....|"
//   /cgi-bin/ds_pids.prl         k=PID pairs: the datasheets of the valid PIDs,
//                                in request order, wrapped in every kind of page
//                                line the merge's filter drops
//   /CORS-Proxy/neighbors41/discrep_for_one
//                                PID=pid: the database values of a scripted mark
//                                (webdata::DiscrepancyReply)
//   /cgi-bin/get_mark_list.prl   1=PROJECT&2=ID&3=N&4=code: the stations of the
//                                project (any ID), rows with "|N" in columns 29-30
//                                1=RADIUS&2=lat&3=lon&4=miles&5=code: stations
//                                within the radius, nearest first, rows "|",
//                                PIDs beginning with "P" among them, CR LF
//   /CORS-Proxy/get_cities/corspid   st=XX: the CORS table of the state
//   /CORS-Proxy/get_cities/stcity    ST=XX: the town table of the state
// (web_lists.cpp, webdata below).
// A new command's path gets its route with SetRoute.
#include <QtGlobal>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

// A request as the service saw it.
struct WebRequest {
  std::string target;  // the raw request target, "/path?query"
  std::string path;
  // The query pairs decoded as a CGI reader decodes them ("+" a blank, %XX a byte).
  std::vector<std::pair<std::string, std::string>> pairs;
  std::string authorization;  // the Authorization header; empty when none
  // The value of the first pair with this key; empty when none.
  std::string Value(const std::string& key) const;
};

// An answer.
struct WebReply {
  int status = 200;
  std::string body;
  int delayMs = 0;    // answered after this long (a slow service)
  // The connection is reset in the middle of the answer (after its head and
  // what there is of its body). A connection closed before any answer would
  // not do: the HTTP client sends a GET once more then.
  bool drop = false;
  static WebReply Page(std::string body, int status = 200) {
    WebReply r;
    r.status = status;
    r.body = std::move(body);
    return r;
  }
  static WebReply Dropped() {
    WebReply r = Page("<HTML><BODY>partial");
    r.drop = true;
    return r;
  }
  static WebReply Slow(std::string body, int delayMs) {
    WebReply r = Page(std::move(body));
    r.delayMs = delayMs;
    return r;
  }
};

// What the built-in data routes give.
struct WebDataOptions {
  bool crlf = false;           // line ends: CR LF, else LF
  int stationsPerCounty = 40;  // rows of a county list
  bool noise = true;           // page lines the merge's filter drops
  std::set<std::string> withheld;  // PIDs whose datasheet ds_pids leaves out
};

// The built-in routes of the lists of the project, radius, CORS and towns
// updates (web_lists.cpp); nothing for another request.
std::optional<WebReply> ListRoute(const WebRequest& request, const WebDataOptions& options);

class TestWebService {
 public:
  using Route = std::function<WebReply(const WebRequest&)>;

  // Starts on 127.0.0.1 at port (0: a free port).
  explicit TestWebService(quint16 port = 0);
  ~TestWebService();
  TestWebService(const TestWebService&) = delete;
  TestWebService& operator=(const TestWebService&) = delete;

  quint16 Port() const { return port_; }
  std::string BaseUrl() const;

  void Push(const std::string& path, WebReply reply);
  void SetRoute(const std::string& path, Route route);
  void RequireLogin(const std::string& user, const std::string& password);
  // The options of the built-in data routes (set them before the requests).
  void SetData(const WebDataOptions& options);
  WebDataOptions Data() const;

  std::vector<WebRequest> Requests() const;
  std::vector<WebRequest> Requests(const std::string& path) const;
  void ClearLog();

  // Answers one request (the server thread calls it).
  WebReply Answer(const WebRequest& request);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  quint16 port_ = 0;
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<WebReply>> queues_;
  std::map<std::string, Route> routes_;
  std::string user_, password_;
  WebDataOptions data_;
  std::vector<WebRequest> log_;
};

// The generated data of the built-in routes, for tests that build their own replies.
namespace webdata {

struct Station {
  std::string pid;
  char hOrder = '.';  // "." none
  char vOrder = '.';
  std::string designation;
};

// The stations of a county: deterministic from state and FIPS code, PIDs
// unique within the county, order codes varied ("." for some).
std::vector<Station> CountyStations(const std::string& state, const std::string& fips, int count);
// One row of a COUNTY list: "|....|", PID, the order codes in columns 14 and
// 16, the designation from column 52.
std::string StationRow(const Station& s);
// A COUNTY list page: heading lines, the rows, closing lines.
std::string CountyListReply(const std::vector<Station>& stations, bool crlf = false);

// The lists of the other updates (web_lists.cpp).
//
// The stations of a project: deterministic from its ID.
std::vector<Station> ProjectStations(const std::string& project, int count);
// One row of a PROJECT list: a sequence number, the PID in columns 7-12, the
// order codes in 14 and 16, flag (one letter) after the "|" of column 29, the
// designation from column 52.
std::string ProjectRow(const Station& s, int seq, char flag = 'N');
// A PROJECT list page: headings, a rule, the rows ("|N"), closing lines.
std::string ProjectListReply(const std::string& project, const std::vector<Station>& stations, bool crlf = false);
// A station of a radius search and its distance in miles.
struct RadiusStation {
  Station station;
  double miles = 0;
};
// The stations within radius miles of the position texts (hemisphere letter
// and packed DMS), nearest first: three a mile up to 60, every third PID
// beginning with "P"; deterministic from the position.
std::vector<RadiusStation> RadiusStations(const std::string& lat, const std::string& lon, double radius);
// One row of a RADIUS list: "|", the distance, "|", the PID in columns 7-12,
// the order codes in 14 and 16, the designation from column 52.
std::string RadiusRow(const RadiusStation& s);
// A RADIUS list page (CR LF): headings, the column heading "|....|PID ...",
// "|----" rules, the rows.
std::string RadiusListReply(const std::string& lat, const std::string& lon, const std::vector<RadiusStation>& stations);
// The CORS PIDs of a state: deterministic, count of them.
std::vector<std::string> CorsStationPids(const std::string& state, int count = 8);
// A CORS table page (CR LF) whose rows are "<TR><TD>" + each PID + "</TD></TR>".
std::string CorsTable(const std::vector<std::string>& pids);
// A town of a town table: its name (mixed case), latitude "N" + DDMMSS,
// longitude "W" + DDDMMSS.
struct Town {
  std::string name, lat, lon;
};
// Twelve towns of a state, deterministic, one with a name of 35 characters.
std::vector<Town> StateTowns(const std::string& state);
// A town table page (CR LF): a heading row, then a row per town (some with
// blanks before them).
std::string TownTable(const std::vector<Town>& towns);

// The datasheet text of a generated mark (CR LF lines), deterministic from its PID.
std::string DatasheetOf(const std::string& pid);
// A ds_pids page with the datasheets of pids (those that are valid PIDs and
// not withheld), in order.
std::string DatasheetsReply(const std::vector<std::string>& pids, const WebDataOptions& options);
// Converts CR LF to LF unless crlf.
std::string LineEnds(const std::string& text, bool crlf);
// County names for the generated datasheets, read from the lines of a
// Country.dat text ("COUNTY " + FIPS code where none is known).
void LoadCountyNames(const std::string& countryText);

// The discrepancy query's answer for a PID: a table of the rows "UID",
// "DESIGNATION", "NAD 83 LAT", "NAD 83 LON" and "POS SOURCE" (tags in lower
// case, "NULL" for an empty value) for the scripted marks below, each shaped
// for one outcome of the HH check of tests/fixtures/handheld/discrep_hh.txt;
// "UID" 0 for any other PID. Two PIDs give odd pages:
//   kDiscrepNoUidPid    a page whose table has no "UID" row
//   kDiscrepHeadingPid  a table that opens with a <TH> heading row
inline const std::string kDiscrepNoUidPid = "AB1250";
inline const std::string kDiscrepHeadingPid = "AB1251";
std::string DiscrepancyReply(const std::string& pid);
// A discrepancy table of (item, value) rows, with a <TH> heading row first
// when heading.
std::string DiscrepancyTable(const std::vector<std::pair<std::string, std::string>>& rows, bool heading = false);

}  // namespace webdata

}  // namespace testsupport

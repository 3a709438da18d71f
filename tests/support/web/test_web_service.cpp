/*
 * Runs a small HTTP server on the local host that answers the program's web queries with scripted
 * or generated pages. Each socket gets a Connection, which collects the request head, parses it
 * and calls TestWebService::Answer; that logs the request, checks the login, and picks a queued
 * reply, a set route or the generated data, in this order. Generated stations and datasheets come
 * from hashes of their keys, so the same query gives the same page. Answers are made on the
 * server's thread while tests call from their own, so the service's state and the shared county
 * registry each have a mutex.
 */
#include "web/test_web_service.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <future>

#include "core/datasheet_gen.h"

namespace testsupport {

namespace {

// Returns -1 for a character that is no hex digit; CgiDecode uses this as its validity test.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Decodes a query component as a CGI reader does.
std::string CgiDecode(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '+') {
      out += ' ';
    } else if (s[i] == '%' && i + 2 < s.size() && HexValue(s[i + 1]) >= 0 && HexValue(s[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(s[i + 1]) * 16 + HexValue(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// The query is split at "&" and at the first "=" before anything is decoded, so an encoded %26 or
// %3D stays inside its value. "/a?x=1&&y" gives the path "/a" and the pairs x = "1" and y = "".
// Empty pieces are dropped, while repeated keys are kept in order. The path is not decoded, so
// queues and routes must be keyed by it as sent.
WebRequest ParseTarget(const std::string& target) {
  WebRequest r;
  r.target = target;
  const std::size_t q = target.find('?');
  r.path = target.substr(0, q);
  if (q == std::string::npos) return r;
  const std::string query = target.substr(q + 1);
  std::size_t start = 0;
  while (start <= query.size()) {
    std::size_t amp = query.find('&', start);
    if (amp == std::string::npos) amp = query.size();
    const std::string pair = query.substr(start, amp - start);
    if (!pair.empty()) {
      const std::size_t eq = pair.find('=');
      r.pairs.emplace_back(CgiDecode(pair.substr(0, eq)),
                           eq == std::string::npos ? std::string() : CgiDecode(pair.substr(eq + 1)));
    }
    // After the last piece this is one past the query's size, which ends the loop.
    start = amp + 1;
  }
  return r;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 401: return "Unauthorized";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
  }
}

// Three bytes become four characters of six bits each, and a remainder is padded with "=": "a:b"
// gives "YTpi", "a:" gives "YTo=" and "a" gives "YQ==".
std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  std::size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8) |
                       static_cast<unsigned char>(in[i + 2]);
    out += {k[(v >> 18) & 63], k[(v >> 12) & 63], k[(v >> 6) & 63], k[v & 63]};
  }
  if (i + 1 == in.size()) {
    const unsigned v = static_cast<unsigned char>(in[i]) << 16;
    out += {k[(v >> 18) & 63], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    const unsigned v = (static_cast<unsigned char>(in[i]) << 16) | (static_cast<unsigned char>(in[i + 1]) << 8);
    out += {k[(v >> 18) & 63], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

// One connection: reads the request head, answers, closes.
class Connection : public QObject {
 public:
  // The connection is a child of its socket, and the socket deletes itself once disconnected, so
  // both go together and nobody else has to own them.
  Connection(QTcpSocket* socket, TestWebService* service) : QObject(socket), socket_(socket), service_(service) {
    connect(socket_, &QTcpSocket::readyRead, this, [this] { Read(); });
    connect(socket_, &QTcpSocket::disconnected, socket_, &QObject::deleteLater);
  }

 private:
  void Read() {
    // Bytes arriving after the head was answered are ignored; without this a second reply would be
    // written on the same socket.
    if (answered_) return;
    head_ += socket_->readAll().toStdString();
    // The head may arrive in several pieces, so it is gathered in head_ until its closing blank
    // line is there. A request body is not read.
    const std::size_t end = head_.find("\r\n\r\n");
    if (end == std::string::npos) return;
    answered_ = true;
    const std::size_t lineEnd = head_.find("\r\n");
    const std::string requestLine = head_.substr(0, lineEnd);
    const std::size_t sp1 = requestLine.find(' '), sp2 = requestLine.rfind(' ');
    // The target lies between the first and the last blank: "GET /x HTTP/1.1" gives "/x". A
    // request line without two blanks is treated as asking for "/".
    const std::string target = sp1 != std::string::npos && sp2 > sp1 ? requestLine.substr(sp1 + 1, sp2 - sp1 - 1) : "/";
    WebRequest request = ParseTarget(target);
    // The last header's line end is the one at end, so the search inside the loop always finds
    // one. With no headers, at starts beyond end and the loop is skipped.
    for (std::size_t at = lineEnd + 2; at < end;) {
      const std::size_t next = head_.find("\r\n", at);
      const std::string header = head_.substr(at, next - at);
      const std::size_t colon = header.find(':');
      if (colon != std::string::npos) {
        std::string name = header.substr(0, colon);
        // Header names are case insensitive in HTTP, so clients may write Authorization in any
        // case.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = header.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        if (name == "authorization") request.authorization = value;
      }
      at = next + 2;
    }
    const WebReply reply = service_->Answer(request);
    // The timer keeps its own copy of the reply and is bound to the socket: if the client hangs up
    // during the delay and the socket is deleted, Send is not called.
    if (reply.delayMs > 0)
      QTimer::singleShot(reply.delayMs, socket_, [this, reply] { Send(reply); });
    else
      Send(reply);
  }

  void Send(const WebReply& reply) {
    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + Reason(reply.status) + "\r\n";
    head += "Content-Type: text/html\r\n";
    // A dropped answer promises more than it sends.
    head += "Content-Length: " + std::to_string(reply.body.size() + (reply.drop ? 1000 : 0)) + "\r\n";
    if (reply.status == 401) head += "WWW-Authenticate: Basic realm=\"ORV\"\r\n";
    head += "Connection: close\r\n\r\n";
    socket_->write(head.data(), static_cast<qint64>(head.size()));
    socket_->write(reply.body.data(), static_cast<qint64>(reply.body.size()));
    // The bytes must leave first, because abort throws away what is still unsent. A body of 20
    // bytes is announced as 1020, so the client sees a transfer that breaks off.
    if (reply.drop) {
      socket_->flush();
      socket_->waitForBytesWritten(1000);
      socket_->abort();
      return;
    }
    // Unlike abort, this lets the pending bytes go out before the socket closes.
    socket_->disconnectFromHost();
  }

  QTcpSocket* socket_;
  TestWebService* service_;
  std::string head_;
  bool answered_ = false;
};

// ---------------------------------------------------------------------------
// Generated data.

std::uint64_t Hash(const std::string& s) {
  std::uint64_t h = 1469598103934665603ULL;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ULL;
  }
  return h;
}

// Shared by all services in the process and kept between tests. CountyStations fills countyOf,
// LoadCountyNames fills names, and DatasheetOf reads both, each holding the mutex. The mutex is
// not recursive, so code holding it must not call another of these.
struct Registry {
  std::mutex mutex;
  std::map<std::string, std::pair<std::string, std::string>> countyOf;  // PID -> state, FIPS
  std::map<std::pair<std::string, std::string>, std::string> names;     // state, FIPS -> name
};
Registry& Reg() {
  static Registry r;
  return r;
}

std::string Trimmed(const std::string& s) {
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(' ') - a + 1);
}

// Two capital letters and four digits, as in "AB1234"; anything else gets no datasheet.
bool ValidPid(const std::string& p) {
  if (p.size() != 6 || p[0] < 'A' || p[0] > 'Z' || p[1] < 'A' || p[1] > 'Z') return false;
  for (int i = 2; i < 6; ++i)
    if (p[static_cast<std::size_t>(i)] < '0' || p[static_cast<std::size_t>(i)] > '9') return false;
  return true;
}

// Works on a copy of the options, without the service's lock. ListRoute is asked first, then the
// fixed paths; a path that fits none gets a 404 page.
WebReply DataRoute(const WebRequest& r, const WebDataOptions& o) {
  if (std::optional<WebReply> listed = ListRoute(r, o)) return *listed;
  if (r.path == "/cgi-bin/get_mark_list.prl" && r.Value("1") == "COUNTY")
    return WebReply::Page(
        webdata::CountyListReply(webdata::CountyStations(r.Value("2"), r.Value("3"), o.stationsPerCounty), o.crlf));
  if (r.path == "/cgi-bin/ds_pids.prl") {
    std::vector<std::string> pids;
    // Each value counts as a PID whatever its key is; DatasheetsReply trims and filters them.
    for (const auto& [k, v] : r.pairs) pids.push_back(v);
    return WebReply::Page(webdata::DatasheetsReply(pids, o));
  }
  if (r.path == "/CORS-Proxy/neighbors41/discrep_for_one") return WebReply::Page(webdata::DiscrepancyReply(r.Value("PID")));
  return WebReply::Page("<HTML><BODY>Not Found</BODY></HTML>", 404);
}

}  // namespace

// The first pair with the key wins. A missing key and an empty value both give "".
std::string WebRequest::Value(const std::string& key) const {
  for (const auto& [k, v] : pairs)
    if (k == key) return v;
  return {};
}

// The server lives on its own thread; the impl owns the thread.
struct TestWebService::Impl {
  QThread thread;
  QTcpServer* server = nullptr;
};

// Returns only when the listening attempt is over, so BaseUrl can be used at once. With port 0 the
// system picks a free port, and port_ takes the number really bound; after a failure port_ is 0.
TestWebService::TestWebService(quint16 port) : impl_(std::make_unique<Impl>()) {
  impl_->thread.start();
  std::promise<quint16> started;
  auto bound = started.get_future();
  QObject* context = new QObject;
  context->moveToThread(&impl_->thread);
  // The context lives on the new thread, so the lambda is queued and runs there, which gives the
  // server and its sockets that thread. It refers to local variables of the constructor, which is
  // sound only because bound.get() below waits for set_value.
  QMetaObject::invokeMethod(context, [this, port, &started, context] {
    auto* server = new QTcpServer(context);
    // One signal can stand for several waiting sockets, so all of them are taken.
    QObject::connect(server, &QTcpServer::newConnection, server, [this, server] {
      while (QTcpSocket* s = server->nextPendingConnection()) new Connection(s, this);
    });
    server->listen(QHostAddress::LocalHost, port);
    impl_->server = server;
    started.set_value(server->isListening() ? server->serverPort() : 0);
  });
  port_ = bound.get();
  if (!port_) std::fprintf(stderr, "test web service: cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(port));
  // The context (and the server with it) is deleted on the thread when it ends.
  QObject::connect(&impl_->thread, &QThread::finished, context, &QObject::deleteLater);
}

// Waiting is essential: connections call Answer on this object, so the thread must have ended
// before the members go.
TestWebService::~TestWebService() {
  impl_->thread.quit();
  impl_->thread.wait();
}

std::string TestWebService::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// Replies to one path are used up in the order pushed, one per request, and go before any route
// for that path.
void TestWebService::Push(const std::string& path, WebReply reply) {
  std::lock_guard<std::mutex> lock(mutex_);
  queues_[path].push_back(std::move(reply));
}

void TestWebService::SetRoute(const std::string& path, Route route) {
  std::lock_guard<std::mutex> lock(mutex_);
  routes_[path] = std::move(route);
}

// Either text being non-empty turns the check on; passing two empty texts turns it off.
void TestWebService::RequireLogin(const std::string& user, const std::string& password) {
  std::lock_guard<std::mutex> lock(mutex_);
  user_ = user;
  password_ = password;
}

void TestWebService::SetData(const WebDataOptions& options) {
  std::lock_guard<std::mutex> lock(mutex_);
  data_ = options;
}

WebDataOptions TestWebService::Data() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return data_;
}

// Returns a copy, since the server thread may add to the log at any moment.
std::vector<WebRequest> TestWebService::Requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return log_;
}

std::vector<WebRequest> TestWebService::Requests(const std::string& path) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<WebRequest> r;
  for (const WebRequest& q : log_)
    if (q.path == path) r.push_back(q);
  return r;
}

// Forgets the requests only; queued replies, routes and login stay.
void TestWebService::ClearLog() {
  std::lock_guard<std::mutex> lock(mutex_);
  log_.clear();
}

WebReply TestWebService::Answer(const WebRequest& request) {
  Route route;
  WebDataOptions data;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Logged before the login check, so refused requests can be counted too.
    log_.push_back(request);
    if (!user_.empty() || !password_.empty()) {
      // A refusal returns before the queue is touched, so a pushed reply waits for the request
      // that carries the right login.
      if (request.authorization != "Basic " + Base64(user_ + ":" + password_))
        return WebReply::Page("<HTML><HEAD><TITLE>401 Unauthorized</TITLE></HEAD><BODY>Unauthorized</BODY></HTML>", 401);
    }
    auto q = queues_.find(request.path);
    if (q != queues_.end() && !q->second.empty()) {
      WebReply r = std::move(q->second.front());
      q->second.erase(q->second.begin());
      return r;
    }
    auto it = routes_.find(request.path);
    if (it != routes_.end()) route = it->second;
    data = data_;
  }
  // Called after the lock is released, on a copy of the route, so a route may itself call Push,
  // SetRoute or Requests without a deadlock. An empty route falls back to the generated data.
  return route ? route(request) : DataRoute(request, data);
}

// ---------------------------------------------------------------------------

namespace webdata {

// The county's hash gives the two letters and the index the digits: h = 55 gives 55 % 26 = 3 and
// 55 / 26 = 2, so "DC", and the first PID is DC0001. The number wraps to 0000 at the 10000th
// station to stay at four digits, so PIDs are unique within a county up to that count.
std::vector<Station> CountyStations(const std::string& state, const std::string& fips, int count) {
  const std::uint64_t h = Hash(state + "/" + fips);
  const std::string letters = {static_cast<char>('A' + h % 26), static_cast<char>('A' + (h / 26) % 26)};
  static const char kH[] = {'1', '2', '3', 'B', 'A', '.', '.'};
  static const char kV[] = {'1', '2', '3', '.', '.'};
  std::vector<Station> stations;
  Registry& reg = Reg();
  std::lock_guard<std::mutex> lock(reg.mutex);
  for (int i = 0; i < count; ++i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%04d", (i + 1) % 10000);
    Station s;
    s.pid = letters + digits;
    const std::uint64_t k = Hash(s.pid);
    s.hOrder = kH[k % sizeof kH];
    // Dividing by 7, the size of kH, keeps this choice from following the one above. With k = 23
    // the orders are kH[2] = '3' and kV[3] = '.'.
    s.vOrder = kV[(k / 7) % sizeof kV];
    s.designation = "STATION " + s.pid;  // as its datasheet says
    stations.push_back(s);
    // Needed by DatasheetOf: a PID listed here later gets a datasheet with the same state, county
    // and designation as its row.
    reg.countyOf[s.pid] = {state, fips};
  }
  return stations;
}

// The columns are fixed: PID in 7-12, the orders in 14 and 16, and the designation from 52, after
// padding to 51 characters.
std::string StationRow(const Station& s) {
  std::string row = "|....|" + s.pid + " " + s.hOrder + " " + s.vOrder + " ";
  row += "  39 24 12.3(N) 077 24 45.6(W) ";
  row.resize(51, ' ');
  return row + s.designation;
}

std::string CountyListReply(const std::vector<Station>& stations, bool crlf) {
  std::string t = "<HTML><HEAD><TITLE>Station List</TITLE></HEAD><BODY><PRE>\r\n";
  t += " Station list, retrieval of " + std::to_string(stations.size()) + " marks\r\n";
  t += "\r\n";
  t += "|....| PID   H V  POSITION                      DESIGNATION\r\n";
  t += " ----------------------------------------------------------------------\r\n";
  for (const Station& s : stations) t += StationRow(s) + "\r\n";
  t += " ----------------------------------------------------------------------\r\n";
  t += "</PRE></BODY></HTML>\r\n";
  return LineEnds(t, crlf);
}

// Seeding with the PID's hash gives one PID the same sheet in every reply. The generator's own PID
// is replaced, and the stamping follows, as "AB 0001 1970" for AB0001. State, county and
// designation are overridden only if a county listing has named the PID before; a county without a
// loaded name reads like "COUNTY 031".
std::string DatasheetOf(const std::string& pid) {
  DatasheetGen gen(Hash(pid));
  DatasheetFields m = gen.RandomMark();
  m.Pid = pid;
  m.Stamping = pid.substr(0, 2) + " " + pid.substr(2) + " 1970";
  Registry& reg = Reg();
  std::lock_guard<std::mutex> lock(reg.mutex);
  auto it = reg.countyOf.find(pid);
  if (it != reg.countyOf.end()) {
    m.State = it->second.first;
    auto n = reg.names.find(it->second);
    m.County = n != reg.names.end() ? n->second : "COUNTY " + it->second.second;
    m.Designation = "STATION " + pid;
  }
  return DatasheetText(m);
}

// Every kind of page line the merge's filter drops, as the service writes
// them around and between datasheets.
const char* const kPageNoise =
    "</PRE><HR><PRE>\r\n"
    "DATABASE = ORVDB ,PROGRAM = datasheet, VERSION = 8.12\r\n"
    " ***************************************************************\r\n"
    " ---------------------------------------------------------------\r\n"
    " Elapsed Time = 00:00:01\r\n"
    " > \r\n"
    "\tretrieved\r\n"
    "  Orvanthe Geodetic Agency datasheets\r\n"
    "     \r\n"
    "\r\n";

// Sheets follow the order of the request. Malformed and withheld PIDs are left out without a
// message, so a caller notices them only by their absence.
std::string DatasheetsReply(const std::vector<std::string>& pids, const WebDataOptions& o) {
  std::string t;
  if (o.noise) t += std::string("<HTML><HEAD><TITLE>Datasheets</TITLE></HEAD><BODY><PRE>\r\n") + kPageNoise;
  for (const std::string& raw : pids) {
    const std::string pid = Trimmed(raw);
    if (!ValidPid(pid) || o.withheld.count(pid)) continue;
    t += DatasheetOf(pid);
    if (o.noise) t += kPageNoise;
  }
  if (o.noise) t += "</PRE></BODY></HTML>\r\n";
  return LineEnds(t, o.crlf);
}

// Page texts are built with CR LF and converted once at the end. Only a CR directly before an LF
// is removed; a lone CR stays.
std::string LineEnds(const std::string& text, bool crlf) {
  if (crlf) return text;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i)
    if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
  return out;
}

// An RB line sets the state for the RC lines after it, so their order matters. After "RB  MD", the
// line "RC  031 MONTGOMERY" stores that name under MD and 031. The length checks keep substr
// within the line and skip a county without a name.
void LoadCountyNames(const std::string& countryText) {
  Registry& reg = Reg();
  std::lock_guard<std::mutex> lock(reg.mutex);
  std::string state;
  std::size_t start = 0;
  while (start < countryText.size()) {
    std::size_t end = countryText.find('\n', start);
    if (end == std::string::npos) end = countryText.size();
    std::string line = countryText.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.compare(0, 2, "RB") == 0 && line.size() >= 6) state = line.substr(4, 2);
    if (line.compare(0, 2, "RC") == 0 && line.size() >= 9) reg.names[{state, line.substr(4, 3)}] = line.substr(8);
    start = end + 1;
  }
}

// ---------------------------------------------------------------------------
// The discrepancy query.

namespace {

// One answer of the discrepancy query; pid is the key, and the other texts are printed as they
// stand.
struct DiscrepMark {
  const char* pid;
  const char* uid;
  const char* designation;
  const char* lat;
  const char* lon;
};

// The database's side of tests/fixtures/handheld/discrep_hh.txt.
const DiscrepMark kDiscrepMarks[] = {
    // The HH example: the longitude 14.9" off, a latitude as good as the HH2 one.
    {"AB1234", "24680", "SMITH 2", "N393015.12345", "W0763015.12345"},
    {"AB1235", "24681", "WATER TANK", "N393026", "W0763015"},      // latitude 10.9" off
    {"AB1236", "24682", "WATER TANK 2", "N393025", "W0763015"},    // 9.9": agrees
    {"AB1237", "24683", "RESET", "N393015.12345", "W0763015.12345"},  // HH1 against 5 decimals
    {"AB1238", "24684", "RESET 2", "N393015.1", "W0763015.1"},     // HH1 against 1 decimal
    {"AB1239", "24685", "TOWER", "N393015", "W0763015"},           // HH designation "TOWER "
    {"AB1240", "24686", "OAK 3", "N393030", "W0763015.12345"},     // designation and latitude
    {"AB1251", "24687", "HEADED MARK", "N393015", "W0763015"},
};

}  // namespace

// Values are set between blanks, so a reader has to trim them before comparing.
std::string DiscrepancyTable(const std::vector<std::pair<std::string, std::string>>& rows, bool heading) {
  std::string t = "<html><head><title>Discrepancy query</title></head><body>\r\n<table border=1>\r\n";
  if (heading) t += "<tr><th>ITEM</th><th>DB VALUE</th></tr>\r\n";
  for (const auto& [item, value] : rows) t += "<tr><td>" + item + "</td><td> " + value + " </td></tr>\r\n";
  return t + "</table>\r\n</body></html>\r\n";
}

// Has three outcomes: a mark from the table gives its values, kDiscrepNoUidPid gives a message
// table without a UID row, and another PID gives UID 0 with NULL texts. The table is searched
// first.
std::string DiscrepancyReply(const std::string& pid) {
  for (const DiscrepMark& m : kDiscrepMarks) {
    if (pid != m.pid) continue;
    return DiscrepancyTable({{"UID", m.uid},
                             {"DESIGNATION", m.designation},
                             {"NAD 83 LAT", m.lat},
                             {"NAD 83 LON", m.lon},
                             {"POS SOURCE", "NULL"}},
                            pid == kDiscrepHeadingPid);
  }
  if (pid == kDiscrepNoUidPid) return DiscrepancyTable({{"MESSAGE", "NO RECORD SELECTED"}, {"PID", pid}});
  return DiscrepancyTable({{"UID", "0"},
                           {"DESIGNATION", "NULL"},
                           {"NAD 83 LAT", "NULL"},
                           {"NAD 83 LON", "NULL"},
                           {"POS SOURCE", "NULL"}});
}

}  // namespace webdata

}  // namespace testsupport

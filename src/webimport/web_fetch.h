#pragma once
// The three fetchers of the agency's web service. Every request of the web
// import and of the hand-held discrepancy check goes through one of them:
//
//   GetURL                     one request (the station lists by county and by project);
//   GetDataByPIDs              the datasheets of up to 1000 PIDs, 100 PIDs a request,
//                              up to 5 attempts a request;
//   modIntData::GetInternetData one request with up to 5 attempts (the station list by
//                              radius, the CORS and towns lists, the discrepancy query).
//
// Each sorts the reply by the marker texts the service writes into its pages
// (table below), asks for a user name and password when the service answers
// "Unauthorized", and hands back the reply and an error text, empty meaning
// success. None shows a message: the caller shows the error text.
//
//   reply holds                      GetURL            GetDataByPIDs        GetInternetData
//   "Unauthorized", login cancelled  kAccessFailed     kAccessFailed, ends  kAccessFailedData, ends
//   "Unauthorized", login accepted   asked again       asked again, then the next attempt after the wait
//   "INPUT INCOMPLETE"               kInvalidInput     kInvalidInput, retry kInvalidInput (any case), ends
//   "ERROR REPORT"                   success           success              kServletError (any case), ends
//   "TEMPORARILY UNAVAILABLE"        success           success              kUnavailable (any case), retry
//   other text                       success           success              success
//   nothing                          kTimeout          kTimeout, retry      kTimeout, retry
//
// A reply asked again after a login that still says "Unauthorized" is no
// success: GetURL, and the fifth attempt of the others, end with the access
// failure text (a wrong password is not taken for a right one).
//
// Every attempt of GetDataByPIDs and GetInternetData that does not end the
// attempts is followed by a wait of kWaitMs, the fifth and an attempt with a
// login included. The credentials of an accepted login stay on the client for
// every later request of the run, whichever fetcher sends it.
//
// A failure of the HTTP client itself (no connection, a host that cannot be
// found, a reset, a TLS failure) is thrown as TransportFailure by GetURL and
// GetDataByPIDs, for the calling command's failure handler; GetInternetData
// catches it and returns it in its error text.
//
// Standard library only: the HTTP client, the login dialog, the waits, the
// mouse pointer and the progress dialog are reached through Client and Host,
// which the window layer implements (src/webimport/ui/web_commands.h).
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace WebImport {

// One request of the web service: a path on the service's host and the query
// pairs in order. The client sends every key and value percent-encoded (a
// typed "&", "#" or "+" stays inside its value).
struct Request {
  std::string path;
  std::vector<std::pair<std::string, std::string>> query;

  // "path?key=value&..." as typed, unencoded (logs and tests).
  std::string Target() const;
  bool operator==(const Request&) const = default;
};

// A failure of the HTTP client itself. number: the client's error number.
class TransportFailure : public std::runtime_error {
 public:
  TransportFailure(int number, const std::string& description)
      : std::runtime_error(description), number_(number) {}
  int Number() const { return number_; }

 private:
  int number_;
};

// The one HTTP client of the program.
class Client {
 public:
  virtual ~Client() = default;
  // A plain GET of the request on the service's host. Returns the whole body
  // whatever the HTTP status, the empty text when nothing came back within the
  // client's time limit. Throws TransportFailure when the transfer itself failed.
  virtual std::string Get(const Request& request) = 0;
  // Basic credentials for every later request of the run.
  virtual void SetCredentials(const std::string& user, const std::string& password) = 0;
};

// What a fetch needs of the program around it.
class Host {
 public:
  virtual ~Host() = default;
  // Shows the login dialog modally; true after OK, with the typed texts.
  virtual bool Login(std::string& user, std::string& password) = 0;
  // Holds the thread for ms milliseconds between attempts (no user input meanwhile).
  virtual void Wait(int ms) = 0;
  // The hourglass pointer, and back to the normal one.
  virtual void WaitPointer() = 0;
  virtual void DefaultPointer() = 0;
  // The bar and the second line of the progress dialog (GetDataByPIDs only;
  // the caller has set the dialog up and shown it).
  virtual long BarMaximum() = 0;
  virtual void SetBarMaximum(long maximum) = 0;
  virtual void SetBarValue(long value) = 0;
  virtual void SetInfoLine(const std::string& text) = 0;
  virtual void Refresh() = 0;
};

// A fetch's client and host.
struct Fetch {
  Client& client;
  Host& host;
};

// Error texts.
inline const std::string kAccessFailed = "Internet access failed";
inline const std::string kAccessFailedData = "Internet access failed!";  // GetInternetData
inline const std::string kInvalidInput = "Invalid input data!";
inline const std::string kTimeout = "Request timeout.\r\nNo response received.";
inline const std::string kServletError = "Error running servlet.\r\nContact ORV to report problem.";
inline const std::string kUnavailable = "Server is temporarily unavailable!";

// Page markers.
inline const std::string kMarkUnauthorized = "Unauthorized";
inline const std::string kMarkInputIncomplete = "INPUT INCOMPLETE";
inline const std::string kMarkErrorReport = "ERROR REPORT";
inline const std::string kMarkUnavailable = "TEMPORARILY UNAVAILABLE";

inline constexpr int kAttempts = 5;
inline constexpr int kWaitMs = 5000;
inline constexpr std::size_t kBatchSize = 100;
inline constexpr std::size_t kMaxBatches = 10;
inline constexpr std::size_t kMaxPids = kBatchSize * kMaxBatches;

// The datasheet service.
inline const std::string kDatasheetPath = "/cgi-bin/ds_pids.prl";

// How a reply sorts. Exact: the markers in exact case (GetURL, GetDataByPIDs);
// AnyCase: in any case (GetInternetData), "Unauthorized" always in exact case.
enum class ReplyClass { Unauthorized, InputIncomplete, ErrorReport, Unavailable, Text, Empty };
ReplyClass ClassifyExact(std::string_view reply);
ReplyClass ClassifyAnyCase(std::string_view reply);

// The request of entries first+1 .. last of pids (0-based: pids[first] ..
// pids[last - 1]): one pair per entry that is not blank (only spaces), the key
// its position within the batch from 1, the value the entry as it stands.
// A batch of blank entries gives a request without pairs.
Request DatasheetRequest(const std::vector<std::string>& pids, std::size_t first, std::size_t last);

// One request. Leaves the hourglass pointer on; the caller restores it.
void GetURL(Fetch& fetch, const Request& url, std::string& reply, std::string& err);

// The datasheets of pids (entries may be blank; at most kMaxPids are ever
// requested), in batches of kBatchSize: the replies of all successful batches
// joined without separator. On an error the reply holds only the batches before
// the failing one, which callers discard. Sets the bar's maximum to the number
// of entries and reports " N downloaded so far..." after each batch but the
// last. Does not touch the pointer.
void GetDataByPIDs(Fetch& fetch, const std::vector<std::string>& pids, std::string& reply, std::string& err);

}  // namespace WebImport

namespace modIntData {
// One URL, up to five attempts. Sets the hourglass pointer while it works and
// the normal one when it returns. A transport failure ends the attempts: the
// error text is the one it had so far (when any), CR LF and the failure's
// description; the reply is the one received before.
void GetInternetData(WebImport::Fetch& fetch, const WebImport::Request& url, std::string& reply, std::string& err);
}  // namespace modIntData

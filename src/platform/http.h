#pragma once
// The program's one HTTP client (Inet1): plain GET requests to the agency web
// service over QNetworkAccessManager, blocking in a local event loop that
// takes no user input, so that no menu command can start while a request runs.
//
// - The base URL (scheme, host, optional port) is set by the caller; a request
//   names a path and query pairs. Every key and value is percent-encoded, "+"
//   too (a CGI reader would turn it into a blank), so a typed "&", "#" or "="
//   stays inside its value.
// - The body comes back as bytes for every HTTP status (a 401 or a 500 keeps
//   its page). A transfer that outlives the time limit (60 s unless set) gives
//   an empty body. A failure of the transfer itself (refused, host not found,
//   reset, TLS) is reported apart from the body, with its number and text.
// - After SetCredentials every later request carries Basic credentials.
//   Redirects are followed only to the same scheme, host and port, so the
//   credentials never go to another host; certificate errors are never ignored.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>

#include <QPointer>

class QNetworkAccessManager;

namespace Http {

// Query pairs as bytes (the program's texts are Windows-1252 bytes); sent
// percent-encoded byte for byte.
using Query = QList<QPair<QByteArray, QByteArray>>;

struct Result {
  QByteArray body;          // the reply body; empty after a time-out
  int status = 0;           // HTTP status, 0 when none came
  bool failed = false;      // the transfer itself failed
  int errorNumber = 0;      // QNetworkReply::NetworkError of the failure
  QString errorText;        // its description
};

// The URL of a request: base URL, path, and the query with every key and
// value percent-encoded ("+" as %2B, blanks as %20).
QUrl BuildUrl(const QUrl& base, const QString& path, const Query& query);

class Client {
 public:
  Client();
  ~Client();
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  void SetBaseUrl(const QUrl& base);
  QUrl BaseUrl() const { return base_; }
  // Basic credentials for every later request; empty user: none.
  void SetCredentials(const QString& user, const QString& password);
  bool HasCredentials() const { return !authorization_.isEmpty(); }
  // Transfer time limit in milliseconds (tests shorten it).
  void SetTransferTimeout(int ms) { timeoutMs_ = ms; }
  int TransferTimeout() const { return timeoutMs_; }

  // A blocking GET of base + path + query.
  Result Get(const QString& path, const Query& query);

 private:
  QNetworkAccessManager* Manager();
  QPointer<QNetworkAccessManager> manager_;
  QUrl base_;
  QByteArray authorization_;
  int timeoutMs_ = 60000;
};

// The one client of the process.
Client& Inet1();

}  // namespace Http

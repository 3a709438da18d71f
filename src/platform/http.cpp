#include "platform/http.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace Http {

namespace {
// Failures of the transfer itself: the network layer (1-99), the proxy
// (101-199) and the protocol (301-399). Content (201-299) and server
// (401-499) errors are HTTP statuses whose page is the reply.
bool IsTransportFailure(QNetworkReply::NetworkError e) {
  const int n = static_cast<int>(e);
  return (n >= 1 && n <= 199) || (n >= 301 && n <= 399);
}
}  // namespace

QUrl BuildUrl(const QUrl& base, const QString& path, const Query& query) {
  QUrl url(base);
  url.setPath(path);
  // Already percent-encoded pairs stay as they are in QUrlQuery: every byte
  // that is not an unreserved character travels as %XX, "+" included.
  QUrlQuery q;
  for (const auto& [key, value] : query)
    q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(key)), QString::fromLatin1(QUrl::toPercentEncoding(value)));
  if (!query.isEmpty()) url.setQuery(q);
  return url;
}

Client::Client() = default;
Client::~Client() = default;

QNetworkAccessManager* Client::Manager() {
  // Owned by the application object, so that it goes before the network
  // layer does at the end of the run.
  if (!manager_) manager_ = new QNetworkAccessManager(QCoreApplication::instance());
  return manager_;
}

void Client::SetBaseUrl(const QUrl& base) { base_ = base; }

void Client::SetCredentials(const QString& user, const QString& password) {
  if (user.isEmpty() && password.isEmpty()) {
    authorization_.clear();
    return;
  }
  authorization_ = "Basic " + (user + ":" + password).toUtf8().toBase64();
}

Result Client::Get(const QString& path, const Query& query) {
  Result r;
  QNetworkRequest request(BuildUrl(base_, path, query));
  request.setTransferTimeout(timeoutMs_);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  if (!authorization_.isEmpty()) request.setRawHeader("Authorization", authorization_);
  QNetworkReply* reply = Manager()->get(request);
  if (!reply->isFinished()) {
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
  }
  r.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  r.body = reply->readAll();
  const QNetworkReply::NetworkError e = reply->error();
  if (e == QNetworkReply::OperationCanceledError) {
    // The time limit ran out: whatever came is no reply.
    r.body.clear();
  } else if (IsTransportFailure(e)) {
    r.body.clear();
    r.failed = true;
    r.errorNumber = static_cast<int>(e);
    r.errorText = reply->errorString();
  }
  delete reply;
  return r;
}

Client& Inet1() {
  static Client client;
  return client;
}

}  // namespace Http

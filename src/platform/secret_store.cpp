/*
 * Stores, reads and deletes secrets through a replaceable backend, turning asynchronous keychain
 * jobs into blocking calls. The public functions clear the caller's outputs, then go through
 * Current(), which picks the installed backend or the keychain one. There, Run() waits for the job
 * and FromJob() turns its error into a Status, so the job's result is read only after Run()
 * returns.
 */
#include "platform/secret_store.h"

#include <QEventLoop>
#include <qt6keychain/keychain.h>

namespace SecretStore {

namespace {

// Leaves err untouched for Ok and NotFound; the public functions have already emptied it.
Status FromJob(const QKeychain::Job& job, QString& err) {
  switch (job.error()) {
    case QKeychain::NoError: return Status::Ok;
    case QKeychain::EntryNotFound: return Status::NotFound;
    case QKeychain::NoBackendAvailable: err = job.errorString(); return Status::NoBackend;
    default: err = job.errorString(); return Status::Failed;
  }
}

// Runs a keychain job to its end in a local event loop without user input.
void Run(QKeychain::Job& job) {
  // The jobs are local variables of the callers, so they must not delete themselves when they
  // finish.
  job.setAutoDelete(false);
  job.setInsecureFallback(false);
  QEventLoop loop;
  bool done = false;  // a job may finish inside start()
  QObject::connect(&job, &QKeychain::Job::finished, &loop, [&] {
    done = true;
    loop.quit();
  });
  job.start();
  // If finished came during start(), its quit() had no running loop to stop, and exec() would then
  // wait forever.
  if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
}

class KeychainBackend : public Backend {
 public:
  Status Read(const QString& service, const QString& key, QString& secret, QString& err) override {
    QKeychain::ReadPasswordJob job(service);
    job.setKey(key);
    Run(job);
    const Status s = FromJob(job, err);
    if (s == Status::Ok) secret = job.textData();
    return s;
  }
  Status Write(const QString& service, const QString& key, const QString& secret, QString& err) override {
    QKeychain::WritePasswordJob job(service);
    job.setKey(key);
    job.setTextData(secret);
    Run(job);
    return FromJob(job, err);
  }
  Status Delete(const QString& service, const QString& key, QString& err) override {
    QKeychain::DeletePasswordJob job(service);
    job.setKey(key);
    Run(job);
    return FromJob(job, err);
  }
};

Backend* g_backend = nullptr;

Backend& Current() {
  static KeychainBackend keychain;
  return g_backend ? *g_backend : keychain;
}

}  // namespace

Status MemoryBackend::Read(const QString& service, const QString& key, QString& secret, QString&) {
  // The line break keeps the two names apart: "ab" with "c" and "a" with "bc" would otherwise
  // share an entry.
  const auto it = secrets_.constFind(service + '\n' + key);
  if (it == secrets_.constEnd()) return Status::NotFound;
  secret = *it;
  return Status::Ok;
}

Status MemoryBackend::Write(const QString& service, const QString& key, const QString& secret, QString&) {
  secrets_.insert(service + '\n' + key, secret);
  return Status::Ok;
}

Status MemoryBackend::Delete(const QString& service, const QString& key, QString&) {
  return secrets_.remove(service + '\n' + key) ? Status::Ok : Status::NotFound;
}

Status Read(const QString& key, QString& secret, QString& err) {
  secret.clear();
  err.clear();
  const Status s = Current().Read(kService, key, secret, err);
  // Drops whatever a failing backend may have put in secret.
  if (s != Status::Ok) secret.clear();
  return s;
}

Status Write(const QString& key, const QString& secret, QString& err) {
  err.clear();
  return Current().Write(kService, key, secret, err);
}

Status Delete(const QString& key, QString& err) {
  err.clear();
  return Current().Delete(kService, key, err);
}

// The pointer is kept as it is, so the backend must outlive its use or be replaced first.
void SetBackend(Backend* backend) { g_backend = backend; }

}  // namespace SecretStore

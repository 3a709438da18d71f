#pragma once
// The protected per-user store for secrets (the remembered web service
// password): the desktop's keychain through QtKeychain (the freedesktop
// Secret Service, KWallet), service "Kormanet". Never the plain settings
// store: the fallback that would keep the secret as clear text in a settings
// file is off, so a machine without a keychain remembers nothing.
//
// Tests install an in-memory backend (MemoryBackend) behind the same calls.
#include <QHash>
#include <QString>

namespace SecretStore {

enum class Status {
  Ok,
  NotFound,   // nothing stored under the key
  NoBackend,  // no keychain on this machine
  Failed,     // the keychain refused; see the error text
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual Status Read(const QString& service, const QString& key, QString& secret, QString& err) = 0;
  virtual Status Write(const QString& service, const QString& key, const QString& secret, QString& err) = 0;
  virtual Status Delete(const QString& service, const QString& key, QString& err) = 0;
};

// A store that lives as long as the object (tests).
class MemoryBackend : public Backend {
 public:
  Status Read(const QString& service, const QString& key, QString& secret, QString& err) override;
  Status Write(const QString& service, const QString& key, const QString& secret, QString& err) override;
  Status Delete(const QString& service, const QString& key, QString& err) override;
  // What is stored, for tests.
  bool Holds(const QString& service, const QString& key) const { return secrets_.contains(service + '\n' + key); }
  QString Value(const QString& service, const QString& key) const { return secrets_.value(service + '\n' + key); }

 private:
  QHash<QString, QString> secrets_;
};

// The program's service name.
inline const QString kService = QStringLiteral("Kormanet");

// Read, write and delete under kService. Each blocks (no user input meanwhile)
// until the keychain answers. secret is empty unless Read returns Ok.
Status Read(const QString& key, QString& secret, QString& err);
Status Write(const QString& key, const QString& secret, QString& err);
Status Delete(const QString& key, QString& err);

// Installs a backend (not owned); nullptr: back to the desktop's keychain.
void SetBackend(Backend* backend);

}  // namespace SecretStore

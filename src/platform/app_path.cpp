#include "platform/app_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

#include "common/config.h"

// KN_VERSION_MAJOR, _MINOR and _REVISION come from the build (CMakeLists.txt).

namespace App {
namespace {
QString g_path;
QString g_lockFolder;
std::unique_ptr<QLockFile> g_lock;

bool HoldsIni(const QString& dir) { return QFileInfo::exists(dir + "/" + QString::fromLatin1(Config::kIniFile)); }

// Copies the program's own files that the data folder lacks from the
// installed defaults: the configuration file, the support files and the help
// page, each found without regard to case. Nothing else of the folder (the
// program, build files, other users' indexes) is the user's to copy.
void FillFrom(const QString& from, const QString& to) {
  QStringList names{QString::fromLatin1(Config::kIniFile), QString::fromLatin1(Config::kHelpPage)};
  for (const char* n : Config::kSupportFiles) names << QString::fromLatin1(n);
  for (const QString& name : names) {
    const QString source = FindFileNoCase(from, name);
    if (!QFileInfo(source).isFile()) continue;
    const QString have = FindFileNoCase(to, name);
    if (!QFileInfo::exists(have)) QFile::copy(source, Join(to, QFileInfo(source).fileName()));
  }
}

bool OwnerWritable(const QString& dir) {
  QFileInfo fi(dir);
  return fi.isDir() && fi.isWritable() && (fi.permissions() & QFileDevice::WriteOwner);
}
}  // namespace

QString ResolvePath(const QString& exeDir, const QString& dataDir) {
  if (HoldsIni(exeDir) && OwnerWritable(exeDir)) return QDir::cleanPath(exeDir);
  if (dataDir.isEmpty()) return QDir::cleanPath(exeDir);
  QDir().mkpath(dataDir);
  for (const QString& d : {exeDir, exeDir + "/../share/kormanet"}) {
    if (HoldsIni(d)) {
      FillFrom(d, dataDir);
      break;
    }
  }
  return QDir::cleanPath(dataDir);
}

QString Path() {
  if (g_path.isEmpty())
    g_path = ResolvePath(QCoreApplication::applicationDirPath(),
                         QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
  return g_path;
}

std::string PathBytes() { return QFile::encodeName(Path()).toStdString(); }

void SetPath(const QString& folder) {
  QString f = folder;
  while (f.size() > 1 && (f.endsWith('/') || f.endsWith('\\'))) f.chop(1);
  g_path = f;
}

QString Join(const QString& folder, const QString& name) {
  if (folder.isEmpty()) return name;
  if (folder.endsWith('/') || folder.endsWith('\\')) return folder + name;
  return folder + "/" + name;
}

QString FindFileNoCase(const QString& folder, const QString& name) {
  QString exact = Join(folder, name);
  if (QFileInfo::exists(exact)) return exact;
  QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
  const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
  for (const QString& e : entries)
    if (e.compare(name, Qt::CaseInsensitive) == 0) return Join(folder, e);
  return exact;
}

QString VersionText() {
  return QString::number(KN_VERSION_MAJOR) + "." + QString::number(KN_VERSION_MINOR) +
         QString::number(KN_VERSION_REVISION);
}

bool AcquireInstanceLock() {
  if (g_lock) return true;
  QString folder = g_lockFolder;
  if (folder.isEmpty()) folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  QDir().mkpath(folder);
  auto lock = std::make_unique<QLockFile>(folder + "/Kormanet.lock");
  // Never stale by age: a running copy keeps its lock however long it runs; a lock
  // whose process is gone is removed by tryLock itself.
  lock->setStaleLockTime(0);
  if (!lock->tryLock(0)) return false;
  g_lock = std::move(lock);
  return true;
}

void ReleaseInstanceLock() { g_lock.reset(); }

void SetLockFolder(const QString& folder) {
  ReleaseInstanceLock();
  g_lockFolder = folder;
}
}  // namespace App

#include "platform/app_path.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>
#include <memory>

// KN_VERSION_MAJOR, _MINOR and _REVISION come from the build (CMakeLists.txt).

namespace App {
namespace {
QString g_path;
QString g_lockFolder;
std::unique_ptr<QLockFile> g_lock;

bool HoldsIni(const QString& dir) { return QFileInfo::exists(dir + "/Kormanet.ini"); }

// Copies the installed default files that the data folder lacks.
void FillFrom(const QString& from, const QString& to) {
  QDir src(from);
  for (const QString& name : src.entryList(QDir::Files)) {
    if (!QFileInfo::exists(to + "/" + name)) QFile::copy(src.filePath(name), to + "/" + name);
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

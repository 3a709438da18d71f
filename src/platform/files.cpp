#include "platform/files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "common/user_file.h"

namespace Files {
bool IsReadOnly(const QString& path) { return UserFile::IsReadOnly(PathBytes(path)); }

bool MoveToTrash(const QString& path) {
  // The home trash lies in the per-user data folder, which a fresh account
  // may not have yet; Qt does not create it.
  QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
  QString inTrash;
  if (!QFile::moveToTrash(path, &inTrash)) return false;
  // When Qt cannot set up any trash folder it still moves the file, into
  // "files" of the current folder, and says it succeeded with that relative
  // path. That is no trash: the file goes back, and the answer is no.
  if (QFileInfo(inTrash).isRelative()) {
    const QFileInfo moved(inTrash);
    QFile::rename(moved.filePath(), path);
    QFile::remove(moved.dir().filePath(QStringLiteral("../info/") + moved.fileName() + QStringLiteral(".trashinfo")));
    QDir here;
    here.rmdir(moved.path() + QStringLiteral("/../info"));
    here.rmdir(moved.path());
    return false;
  }
  return true;
}

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathFromBytes(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
}  // namespace Files

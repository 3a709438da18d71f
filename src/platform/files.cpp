#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

#include "common/user_file.h"

namespace Files {
bool IsReadOnly(const QString& path) { return UserFile::IsReadOnly(PathBytes(path)); }

bool MoveToTrash(const QString& path) { return QFile::moveToTrash(path); }

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathFromBytes(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
}  // namespace Files

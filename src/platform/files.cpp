#include "platform/files.h"

#include <QFile>
#include <QFileInfo>

namespace Files {
bool IsReadOnly(const QString& path) {
  QFileInfo fi(path);
  if (!fi.exists()) return false;
  return !(fi.permissions() & QFileDevice::WriteOwner);
}

bool MoveToTrash(const QString& path) { return QFile::moveToTrash(path); }

std::string PathBytes(const QString& path) { return QFile::encodeName(path).toStdString(); }
QString PathFromBytes(const std::string& path) { return QFile::decodeName(QByteArray::fromStdString(path)); }
}  // namespace Files

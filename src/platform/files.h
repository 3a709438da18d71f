#pragma once
// File-system services beyond the standard library.
#include <QString>
#include <string>

namespace Files {
// Read-only as UserFile::IsReadOnly says: this user may not write the file, or
// its owner-write bit is clear (root may write any file, so the bit keeps the
// sense a file manager shows).
bool IsReadOnly(const QString& path);
// Moves a file to the desktop trash; false when there is no trash or it failed.
bool MoveToTrash(const QString& path);
// A path as the file system's bytes (for the byte-text cores) and back.
std::string PathBytes(const QString& path);
QString PathFromBytes(const std::string& path);
}  // namespace Files

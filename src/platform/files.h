#pragma once
// File-system services beyond the standard library.
#include <QString>
#include <string>

namespace Files {
// Read-only means the owner-write permission bit is clear (as root every file is
// writable to access(), so that test would say nothing).
bool IsReadOnly(const QString& path);
// Moves a file to the desktop trash; false when there is no trash or it failed.
bool MoveToTrash(const QString& path);
// A path as the file system's bytes (for the byte-text cores) and back.
std::string PathBytes(const QString& path);
QString PathFromBytes(const std::string& path);
}  // namespace Files

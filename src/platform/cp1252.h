#pragma once
// Windows-1252 bytes <-> QString, at the edges only (display, KML, SQLite).
#include <QString>
#include <string>
#include <string_view>

namespace Cp1252 {
QString ToQString(std::string_view bytes);
// Characters outside Windows-1252 become '?'; ok (when given) is set false then.
std::string FromQString(const QString& s, bool* ok = nullptr);
}  // namespace Cp1252

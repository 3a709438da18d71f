/*
 * Wraps the Text conversions for QString, giving one UTF-16 unit per byte on the way in.
 */
#include "platform/cp1252.h"

#include "common/cp1252.h"

namespace Cp1252 {

QString ToQString(std::string_view bytes) {
  QString r;
  r.resize(static_cast<qsizetype>(bytes.size()));
  QChar* out = r.data();
  // Read as unsigned, byte 0xE9 is 233, not -23 where char is signed.
  for (unsigned char b : bytes) *out++ = QChar(Text::Cp1252Char(b));
  return r;
}

std::string FromQString(const QString& s, bool* ok) {
  return Text::Utf16ToCp1252(std::u16string_view(reinterpret_cast<const char16_t*>(s.utf16()),
                                                 static_cast<std::size_t>(s.size())),
                             ok);
}

}  // namespace Cp1252

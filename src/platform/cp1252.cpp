#include "platform/cp1252.h"

#include <array>

namespace Cp1252 {
namespace {
// Bytes 0x80-0x9F; the five bytes Windows-1252 leaves undefined map to the C1
// control of the same value, so that all 256 bytes go there and back unchanged.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

int ToByte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[static_cast<std::size_t>(i)] == c) return 0x80 + i;
  return -1;
}
}  // namespace

QString ToQString(std::string_view bytes) {
  QString r;
  r.resize(static_cast<qsizetype>(bytes.size()));
  QChar* out = r.data();
  for (unsigned char b : bytes)
    *out++ = QChar(b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b));
  return r;
}

std::string FromQString(const QString& s, bool* ok) {
  std::string r;
  r.reserve(static_cast<std::size_t>(s.size()));
  bool good = true;
  for (qsizetype i = 0; i < s.size(); ++i) {
    char16_t c = s[i].unicode();
    int b = ToByte(c);
    if (b < 0) {
      good = false;
      // A surrogate pair is one character: one '?'.
      if (QChar::isHighSurrogate(c) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
      r += '?';
    } else {
      r += static_cast<char>(b);
    }
  }
  if (ok) *ok = good;
  return r;
}
}  // namespace Cp1252

// Windows-1252 as UTF-16 and back (see cp1252.h).
#include "common/cp1252.h"

#include <array>

namespace Text {
namespace {
// Bytes 0x80-0x9F.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
}  // namespace

// Byte 0x80 gives kHigh[0], 0x20AC; bytes outside 0x80-0x9F equal their code points.
char16_t Cp1252Char(unsigned char b) { return b >= 0x80 && b < 0xA0 ? kHigh[b - 0x80] : static_cast<char16_t>(b); }

// The inverse lookup: 0x20AC is found at 0 and gives 0x80. Units 0x80-0x9F are searched too, so
// 0x81, which the table maps to itself, survives a round trip, while 0x85 gives -1.
int Cp1252Byte(char16_t c) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return c;
  for (int i = 0; i < 32; ++i)
    if (kHigh[static_cast<std::size_t>(i)] == c) return 0x80 + i;
  return -1;
}

std::u16string Cp1252ToUtf16(std::string_view bytes) {
  std::u16string r(bytes.size(), u'\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) r[i] = Cp1252Char(static_cast<unsigned char>(bytes[i]));
  return r;
}

// Conversion continues past characters without a byte, putting '?' for each; ok may be null and is
// false if any was replaced.
std::string Utf16ToCp1252(std::u16string_view s, bool* ok) {
  std::string r;
  r.reserve(s.size());
  bool good = true;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const int b = Cp1252Byte(s[i]);
    if (b < 0) {
      good = false;
      // Skips the low half so that a surrogate pair yields one '?', not two.
      if (IsHighSurrogate(s[i]) && i + 1 < s.size() && IsLowSurrogate(s[i + 1])) ++i;
      r += '?';
    } else {
      r += static_cast<char>(b);
    }
  }
  if (ok) *ok = good;
  return r;
}

}  // namespace Text

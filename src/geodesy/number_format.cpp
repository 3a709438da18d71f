// The number and date format patterns (namespace Calcs, declared in calcs.h).
//
// A number is rounded on its 15-significant-digit decimal form, halves away from
// zero, so that 1.005 with two decimals gives 1.01 as a reader of the decimal text
// expects, and 2.5 with "0" gives 3 (printf would give 2). Everything is done on
// bytes with std::to_chars; the locale is never consulted.
#include <charconv>
#include <cmath>
#include <cstring>

#include "common/text.h"
#include "geodesy/calcs.h"

namespace Calcs {

namespace {

constexpr int kSig = 15;  // significant digits of the decimal form

bool IsPlaceholder(char c) { return c == '0' || c == '#'; }

// The magnitude's decimal digits after rounding to `decimals` decimals.
// digits[0..len) are significant digits, pointPos of them stand before the
// decimal point (pointPos may be <= 0 or > len: the missing digits are zeros).
struct Rounded {
  char digits[kSig + 1];
  int len = 0;
  int pointPos = 0;
};

Rounded RoundMagnitude(double mag, int decimals) {
  Rounded r;
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, kSig - 1);
  // buf: d.dddddddddddddde[+-]XX
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<std::size_t>(res.ptr - buf)));
  int exp10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), res.ptr, exp10);
  r.digits[0] = buf[0];
  int n = 1;
  for (const char* p = buf + 2; p < e && n < kSig; ++p) r.digits[n++] = *p;
  r.len = n;
  r.pointPos = exp10 + 1;
  if (r.digits[0] == '0') {  // the value 0
    r.len = 0;
    r.pointPos = 0;
    return r;
  }
  long keep = static_cast<long>(r.pointPos) + decimals;
  if (keep < r.len) {
    if (keep < 0) {
      r.len = 0;
      return r;
    }
    bool up = r.digits[keep] >= '5';
    r.len = static_cast<int>(keep);
    if (up) {
      int i = r.len - 1;
      while (i >= 0 && r.digits[i] == '9') --i;
      if (i < 0) {
        // All nines (or nothing kept): the value becomes 1 at the next power of ten.
        r.digits[0] = '1';
        r.len = 1;
        r.pointPos += 1;
      } else {
        r.digits[i] += 1;
        r.len = i + 1;
      }
    }
  }
  while (r.len > 0 && r.digits[r.len - 1] == '0') --r.len;  // trailing zeros are implied
  return r;
}

char DigitAt(const Rounded& r, long idx) {
  return (idx >= 0 && idx < r.len) ? r.digits[idx] : '0';
}

}  // namespace

std::string NumberText(double Value) {
  if (std::isnan(Value)) return "NaN";
  if (std::isinf(Value)) return Value < 0 ? "-Inf" : "Inf";
  if (Value == 0) return "0";
  char buf[48];
  auto res = std::to_chars(buf, buf + sizeof buf, Value, std::chars_format::general, kSig);
  std::string s(buf, res.ptr);
  for (char& c : s)
    if (c == 'e') c = 'E';
  return s;
}

std::string Format(double Value, std::string_view Pattern) {
  if (Pattern.empty() || !std::isfinite(Value)) return NumberText(Value);

  const std::size_t point = Pattern.find('.');
  const std::size_t intEnd = point == std::string_view::npos ? Pattern.size() : point;

  // Integer section: placeholders, their "0" count, and grouping commas (a ","
  // with a placeholder before and after it within the section).
  std::size_t firstPh = std::string_view::npos, lastPh = std::string_view::npos;
  int zerosInt = 0;
  for (std::size_t i = 0; i < intEnd; ++i) {
    char c = Pattern[i];
    if (IsPlaceholder(c)) {
      if (firstPh == std::string_view::npos) firstPh = i;
      lastPh = i;
      if (c == '0') ++zerosInt;
    }
  }
  bool group = false;
  if (firstPh != std::string_view::npos)
    for (std::size_t i = firstPh + 1; i < lastPh; ++i)
      if (Pattern[i] == ',') group = true;

  // Decimal section: number of placeholders and the place of the last "0".
  int decimals = 0, minShown = 0;
  if (point != std::string_view::npos)
    for (std::size_t i = point + 1; i < Pattern.size(); ++i)
      if (IsPlaceholder(Pattern[i])) {
        ++decimals;
        if (Pattern[i] == '0') minShown = decimals;
      }

  const Rounded r = RoundMagnitude(std::fabs(Value), decimals);

  // Integer digits without leading zeros, then widened to the "0" count.
  char intBuf[400];
  int intLen = 0;
  for (long i = 0; i < r.pointPos && intLen < static_cast<int>(sizeof intBuf); ++i) {
    char d = DigitAt(r, i);
    if (intLen == 0 && d == '0') continue;
    intBuf[intLen++] = d;
  }
  int pad = zerosInt > intLen ? zerosInt - intLen : 0;
  const int totalInt = intLen + pad;
  auto intDigit = [&](int fromLeft) { return fromLeft < pad ? '0' : intBuf[fromLeft - pad]; };

  // Shown decimals: every "0" placeholder, and "#" ones up to the last nonzero digit.
  int shown = minShown;
  for (int j = decimals; j > shown; --j)
    if (DigitAt(r, static_cast<long>(r.pointPos) + j - 1) != '0') {
      shown = j;
      break;
    }

  // The text is assembled in buffers on the stack (on the heap only for a very
  // long pattern or number): fixed-column files format several numbers a line.
  const std::size_t bound = Pattern.size() + static_cast<std::size_t>(totalInt) + totalInt / 3 + 3;
  char stackOut[256], stackRev[256];
  std::string heapOut, heapRev;
  char* out = stackOut;
  char* rev = stackRev;
  if (bound > sizeof stackOut) {
    heapOut.resize(bound);
    heapRev.resize(bound);
    out = heapOut.data();
    rev = heapRev.data();
  }
  std::size_t outLen = 0, revLen = 0;
  // Every negative value carries its sign, also one that rounds to zero
  // (-0.0004 with "0.000" gives -0.000); -0 is not negative.
  if (Value < 0) out[outLen++] = '-';

  // Integer section, filled from the right: each placeholder takes the next digit,
  // the leftmost one takes all that remain; literals stay in place.
  // Built reversed, then appended.
  int emitted = 0;  // integer digits written so far, counted from the right
  auto emitDigit = [&]() {
    if (group && emitted > 0 && emitted % 3 == 0) rev[revLen++] = ',';
    rev[revLen++] = intDigit(totalInt - 1 - emitted);
    ++emitted;
  };
  if (firstPh == std::string_view::npos) {
    // No placeholder before the point: the digits stand right before it.
    while (emitted < totalInt) emitDigit();
    for (std::size_t i = intEnd; i-- > 0;) rev[revLen++] = Pattern[i];
  } else {
    for (std::size_t i = intEnd; i-- > 0;) {
      char c = Pattern[i];
      if (IsPlaceholder(c)) {
        if (i == firstPh)
          while (emitted < totalInt) emitDigit();
        else if (emitted < totalInt)
          emitDigit();
      } else if (c == ',' && group && i > firstPh && i < lastPh) {
        // grouping comma: the digits carry their own separators
      } else {
        rev[revLen++] = c;
      }
    }
  }
  while (revLen > 0) out[outLen++] = rev[--revLen];

  if (point != std::string_view::npos) {
    out[outLen++] = '.';
    int j = 0;
    for (std::size_t i = point + 1; i < Pattern.size(); ++i) {
      char c = Pattern[i];
      if (IsPlaceholder(c)) {
        if (j < shown) out[outLen++] = DigitAt(r, static_cast<long>(r.pointPos) + j);
        ++j;
      } else {
        out[outLen++] = c;
      }
    }
  }
  return std::string(out, outLen);
}

std::string Format(std::string_view Value, std::string_view Pattern) {
  std::string t = Text::Trim(Value);
  if (t.empty()) return {};
  if (Text::IsNumeric(t)) return Format(Text::Val(t), Pattern);
  return std::string(Value);
}

namespace {
std::string PadTo(std::string s, std::size_t width) {
  if (s.size() < width) s.insert(0, width - s.size(), ' ');
  return s;
}
}  // namespace

std::string FormatPadded(double Value, std::string_view Pattern) {
  return PadTo(Format(Value, Pattern), Pattern.size());
}

std::string FormatPadded(std::string_view Value, std::string_view Pattern) {
  return PadTo(Format(Value, Pattern), Pattern.size());
}

std::string FormatDate(int Year, int Month, int Day, std::string_view Pattern) {
  auto digits = [](int v, int width) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (static_cast<int>(s.size()) < width) s.insert(0, static_cast<std::size_t>(width) - s.size(), '0');
    return v < 0 ? "-" + s : s;
  };
  std::string out;
  for (std::size_t i = 0; i < Pattern.size();) {
    std::string_view rest = Pattern.substr(i);
    if (rest.starts_with("yyyy")) {
      out += digits(Year, 4);
      i += 4;
    } else if (rest.starts_with("mm")) {
      out += digits(Month, 2);
      i += 2;
    } else if (rest.starts_with("dd")) {
      out += digits(Day, 2);
      i += 2;
    } else {
      out.push_back(Pattern[i++]);
    }
  }
  return out;
}

int CountDecimals(std::string_view Value) {
  std::string t = Text::Trim(Value);
  std::size_t p = t.find('.');
  return p == std::string::npos ? 0 : static_cast<int>(t.size() - p - 1);
}

int CountDecimals(double Value) { return CountDecimals(NumberText(Value)); }

}  // namespace Calcs

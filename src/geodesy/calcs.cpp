#include "geodesy/calcs.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <exception>
#include <vector>

#include "common/text.h"

namespace Calcs {

double DegToRad(double Degrees) { return Degrees * pi / 180.0; }

double RadToDeg(double Radians) { return Radians / pi * 180.0; }

namespace {

std::string InvalidAngle(std::string_view text) {
  std::string s(kInvalidAnglePrefix);
  s += text;
  s += kInvalidAngleSuffix;
  return s;
}

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Cut of s at 0-based from, at most n characters; what exists when s is shorter.
std::string_view Cut(std::string_view s, std::size_t from, std::size_t n = std::string_view::npos) {
  return from >= s.size() ? std::string_view() : s.substr(from, n);
}

// Value of one degrees, minutes or seconds piece. An empty piece counts as 0; so
// does a lone "." (what the packed D.MMSS form leaves as seconds when the text
// ends after the minutes, "38.5"). Any other piece must read as a number: a piece
// that does not ("UNKNOWN", a hemisphere letter left in) gives false.
bool PieceValue(std::string_view piece, double& value) {
  // Plain digits with at most one point and at most 15 digits: mantissa and
  // power of ten are exact doubles, so one division is correctly rounded and
  // equals the general conversion below.
  std::uint64_t mant = 0;
  int digits = 0, fraction = -1;
  bool plain = !piece.empty() && piece.size() <= 16;
  for (std::size_t i = 0; plain && i < piece.size(); ++i) {
    char c = piece[i];
    if (c >= '0' && c <= '9') {
      mant = mant * 10 + static_cast<unsigned>(c - '0');
      ++digits;
      if (fraction >= 0) ++fraction;
    } else if (c == '.' && fraction < 0) {
      fraction = 0;
    } else {
      plain = false;
    }
  }
  if (plain && digits > 0 && digits <= 15) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    value = static_cast<double>(mant);
    if (fraction > 0) value /= kPow10[fraction];
    return true;
  }
  std::string_view t = TrimView(piece);
  if (t.empty() || t == ".") {
    value = 0;
    return true;
  }
  if (!Text::IsNumeric(t)) return false;
  value = Text::Val(t);
  return true;
}

void ParseDms(std::string_view angleStr, double& radians, std::string& errMsg) {
  radians = 0;
  errMsg.clear();
  const std::string_view trimmed = TrimView(angleStr);
  std::string_view text = trimmed;

  // One pass for the first place of every character that matters.
  constexpr std::size_t npos = std::string_view::npos;
  std::size_t firstPlus = npos, firstDash = npos, firstBlank = npos, firstComma = npos,
              firstColon = npos, firstPoint = npos;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (text[i]) {
      case '*': case '#': case '(': case ')':
        errMsg = InvalidAngle(trimmed);
        return;
      case '+': if (firstPlus == npos) firstPlus = i; break;
      case '-': if (firstDash == npos) firstDash = i; break;
      case ' ': if (firstBlank == npos) firstBlank = i; break;
      case ',': if (firstComma == npos) firstComma = i; break;
      case ':': if (firstColon == npos) firstColon = i; break;
      case '.': if (firstPoint == npos) firstPoint = i; break;
      default: break;
    }
  }
  if (firstPlus != npos && firstPlus != 0) {
    errMsg = InvalidAngle(trimmed);
    return;
  }

  bool negative = false;
  if (!text.empty() && text[0] == '-') {
    negative = true;
    text.remove_prefix(1);
    // Positions now count from the second character; the dash's first place
    // after the sign has to be looked up again.
    firstDash = text.find('-');
    for (std::size_t* p : {&firstBlank, &firstComma, &firstColon, &firstPoint})
      if (*p != npos) --*p;
  }

  // The separator: the first of these, by priority, that first occurs at the
  // second character or later; else "." likewise; else none.
  char sep = 0;
  if (firstDash != npos && firstDash >= 1) sep = '-';
  else if (firstBlank != npos && firstBlank >= 1) sep = ' ';
  else if (firstComma != npos && firstComma >= 1) sep = ',';
  else if (firstColon != npos && firstColon >= 1) sep = ':';
  else if (firstPoint != npos && firstPoint >= 1) sep = '.';

  std::string_view d, m, s;
  std::string packedSeconds;  // seconds of the D.MMSSsss form, with their point put back
  if (sep != 0 && sep != '.') {
    std::string_view* parts[3] = {&d, &m, &s};
    std::size_t start = 0;
    for (int k = 0; k < 3; ++k) {
      std::size_t end = text.find(sep, start);
      *parts[k] = text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
      if (end == std::string_view::npos) break;
      start = end + 1;
    }
  } else if (sep == '.') {
    const std::size_t p = firstPoint + 1;  // 1-based position of the point
    if (p >= 6) {
      d = Cut(text, 0, p - 5);
      m = Cut(text, p - 5, 2);
      s = Cut(text, p - 3);
    } else {
      d = Cut(text, 0, p - 1);
      m = Cut(text, p, 2);
      packedSeconds.assign(Cut(text, p + 2, 2));
      packedSeconds.push_back('.');
      packedSeconds.append(Cut(text, p + 4));
      s = packedSeconds;
    }
  } else {
    if (text.size() >= 5) {
      s = text.substr(text.size() - 2);
      m = text.substr(text.size() - 4, 2);
      d = text.substr(0, text.size() - 4);
    } else {
      errMsg = InvalidAngle(text);
    }
  }

  double dv = 0, mv = 0, sv = 0;
  if (!(PieceValue(d, dv) && PieceValue(m, mv) && PieceValue(s, sv))) {
    errMsg = InvalidAngle(trimmed);
    return;
  }
  if (dv >= 360) errMsg = kInvalidDegrees;
  if (mv >= 60) errMsg = kInvalidMinutes;
  if (sv >= 60) errMsg = kInvalidSeconds;
  if (!errMsg.empty()) return;

  double deg = dv + mv / 60.0 + sv / 3600.0;
  if (negative) deg = -deg;
  radians = DegToRad(deg);
}

// The float's shortest decimal text read back as a double: the seconds are
// single precision, and their decimal value is what the reader sees.
double SingleAsDecimal(float f) {
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof buf, f);
  double d = 0;
  std::from_chars(buf, res.ptr, d);
  return d;
}

}  // namespace

void DmsStrToRad(std::string_view AngleStr, double& Radians, std::string& ErrMsg) {
  try {
    ParseDms(AngleStr, Radians, ErrMsg);
  } catch (const std::exception& e) {
    Radians = 0;
    ErrMsg = e.what();
  }
}

std::string RadToDmsStr(double Radians, std::string& DmsStr, int Style, int Decimals,
                        bool PadBlanks, bool PadZeros) {
  if (!std::isfinite(Radians) || Decimals < 0) return std::string(kInvalidAngleValue);
  double deg = Radians * 180.0 / pi;
  std::string sign;
  if (deg < 0) {
    sign = "-";
    deg = -deg;
  }
  if (!(deg < 32768.0)) return std::string(kInvalidAngleValue);

  int d = static_cast<int>(std::floor(deg));
  int m = static_cast<int>(std::floor((deg - d) * 60.0));
  float s = static_cast<float>(((deg - d) * 60.0 - m) * 60.0);

  // Carry: seconds that would round to 60 at this many decimals.
  std::string thresholdText = "59.";
  thresholdText.append(static_cast<std::size_t>(Decimals), '9');
  thresholdText.push_back('5');
  float threshold = 60.0f;
  std::from_chars(thresholdText.data(), thresholdText.data() + thresholdText.size(), threshold);
  if (s >= threshold) {
    s = 0.0f;
    ++m;
  }
  if (m == 60) {
    m = 0;
    ++d;
  }
  if (s == 0.0f && m == 0 && d == 360) d = 0;

  std::string degText;
  if (PadZeros)
    degText = sign + Format(static_cast<double>(d), "000");
  else if (PadBlanks)
    degText = sign + FormatPadded(static_cast<double>(d), "##0");
  else
    degText = sign + Format(static_cast<double>(d), "##0");
  const std::string minText = Format(static_cast<double>(m), "00");
  std::string secPattern = "00";
  if (Decimals > 0) {
    secPattern.push_back('.');
    secPattern.append(static_cast<std::size_t>(Decimals), '0');
  }
  std::string secText = Format(SingleAsDecimal(s), secPattern);

  switch (Style) {
    case 1:
      secText.erase(std::remove(secText.begin(), secText.end(), '.'), secText.end());
      DmsStr = degText + "." + minText + secText;
      break;
    case 2:
      DmsStr = degText + " " + minText + " " + secText;
      break;
    case 3:
      DmsStr = degText + "-" + minText + "-" + secText;
      break;
    case 4:
      DmsStr = degText + minText + secText;
      break;
    case 5:
      DmsStr = degText + DegreeSign + minText + "'" + secText + "\"";
      break;
    default:
      break;  // unknown style: the caller's text stays
  }
  return {};
}

bool ValidDmsStr(std::string_view text, int DegLimit) {
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.')) return false;
  std::size_t dot = text.find('.');
  const long k = dot == std::string_view::npos ? static_cast<long>(text.size()) + 1 : static_cast<long>(dot) + 1;
  const long degLen = k > 5 ? k - 5 : 0;
  const std::string degText = Text::Left(text, degLen);
  const std::string minText = Text::Mid(text, degLen + 1, 2);
  const std::string secText = Text::Mid(text, degLen + 3, 2);
  if (Text::Val(degText) > DegLimit) return false;
  if (Text::Val(minText) > 59) return false;
  if (Text::Val(secText) > 59) return false;
  return true;
}

namespace {

// Eight bytes of a text from `at` as a number whose order is the bytes' order
// (zeros past the end).
std::uint64_t KeyWord(std::string_view s, std::size_t at) {
  unsigned char b[8] = {};
  if (at < s.size()) std::memcpy(b, s.data() + at, std::min<std::size_t>(8, s.size() - at));
  std::uint64_t w = 0;
  for (unsigned char c : b) w = (w << 8) | c;
  return w;
}

}  // namespace

void SortByColumn(std::span<std::string> Lines, int Column) {
  if (Lines.size() < 3) return;
  const std::size_t from = Column < 1 ? 0 : static_cast<std::size_t>(Column - 1);
  // The keys are sorted as small items (the key's first 16 bytes, the key and
  // the line's place), then every line is moved once into its place: a listing
  // of many thousand lines sorts a third faster than by moving the lines
  // themselves, and most comparisons end in the 16 bytes held in the item,
  // without reading the line. Keys whose 16 bytes differ are in the order of
  // those bytes (a shorter key's zeros included), so only equal ones compare
  // the whole keys.
  struct Item {
    std::uint64_t head[2];
    std::string_view key;
    std::size_t index;
  };
  std::vector<Item> items;
  items.reserve(Lines.size());
  for (std::size_t i = 0; i < Lines.size(); ++i) {
    const std::string& s = Lines[i];
    const std::string_view key = from < s.size() ? std::string_view(s).substr(from) : std::string_view();
    items.push_back({{KeyWord(key, 0), KeyWord(key, 8)}, key, i});
  }
  // Stable, ascending by unsigned bytes (string_view compares through memcmp).
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.head[0] != b.head[0]) return a.head[0] < b.head[0];
    if (a.head[1] != b.head[1]) return a.head[1] < b.head[1];
    return a.key < b.key;
  });
  std::vector<std::string> sorted;
  sorted.reserve(Lines.size());
  for (const Item& it : items) sorted.push_back(std::move(Lines[it.index]));
  std::move(sorted.begin(), sorted.end(), Lines.begin());
}

std::int32_t CountDelims(std::string_view text, std::string_view Delim) {
  if (text.empty() || Delim.empty()) return 0;
  std::int32_t n = 0;
  for (std::size_t p = text.find(Delim); p != std::string_view::npos; p = text.find(Delim, p + Delim.size())) ++n;
  return n;
}

std::string StripHtmlTags(std::string_view text) {
  static constexpr std::string_view kRemove[] = {
      "\r\n",     "<BODY>",   "<HEAD>",   "<HTML>",   "<TABLE>",   "<TBODY>", "<TD>",
      "<TH>",     "<TITLE>",  "<TR>",     "</BODY>",  "</HEAD>",   "</HTML>", "</TABLE>",
      "</TBODY>", "</TD>",    "</TH>",    "</TITLE>", "</TR>"};
  std::string s(text);
  for (std::string_view tag : kRemove) {
    std::size_t p = s.find(tag);
    if (p == std::string::npos) continue;
    // One pass per tag: copy everything but the matches.
    std::string out;
    out.reserve(s.size());
    std::size_t from = 0;
    while (p != std::string::npos) {
      out.append(s, from, p - from);
      from = p + tag.size();
      p = s.find(tag, from);
    }
    out.append(s, from, std::string::npos);
    s.swap(out);
  }
  return s;
}

bool IsAllCaps(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

double ArcSin(double X) {
  const double a = std::fabs(X);
  if (a < 1) return std::atan(X / std::sqrt(-X * X + 1));
  if (a == 1) return X * pi / 2;
  return 0;
}

double Sinh(double X) { return (std::exp(X) - std::exp(-X)) / 2; }

double Cosh(double X) { return (std::exp(X) + std::exp(-X)) / 2; }

void RectToPolar(double X, double Y, double& Angle, double& Length) {
  if (Y == 0) {
    Angle = X < 0 ? pi : 0;
  } else if (X == 0) {
    Angle = Y > 0 ? pi / 2 : ThreeHalvesPi;
  } else {
    const double a = std::atan(std::fabs(Y) / std::fabs(X));
    if (X > 0 && Y < 0)
      Angle = TwoPi - a;
    else if (X < 0 && Y > 0)
      Angle = pi - a;
    else if (X < 0 && Y < 0)
      Angle = a + pi;
    else
      Angle = a;
  }
  Length = std::sqrt(Y * Y + X * X);
}

}  // namespace Calcs

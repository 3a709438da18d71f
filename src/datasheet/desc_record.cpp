/*
 * Lays out the description record's field table, resets a record between datasheets and shapes raw
 * text to an exact column width. The table and the DescRecord struct both expand KN_DESC_FIELDS,
 * so a change to that list moves both together. FitField and AppendFitField carry out the same
 * steps separately, so a change to one must be made in the other.
 */
#include "datasheet/desc_record.h"

#include <cstring>

// The program's version numbers come from the build (CMakeLists.txt).
#if !defined(KN_VERSION_MAJOR) || !defined(KN_VERSION_MINOR) || !defined(KN_VERSION_REVISION)
#error "KN_VERSION_MAJOR, KN_VERSION_MINOR and KN_VERSION_REVISION must be defined by the build"
#endif

namespace WriteDesc {

namespace {
constexpr DescFieldInfo MakeInfo(const char* name, std::size_t& start, std::size_t width) {
  DescFieldInfo f{name, start, width};
  start += width;
  return f;
}
// Running start column, advanced by MakeInfo. A braced initializer evaluates its calls left to
// right, so widths 1, 1, 4 give starts 1, 2, 3 and leave 7 for Pid.
std::size_t g_start = 1;
// Zero-pads a whole number to at least two digits (the "00" pattern).
std::string TwoDigits(const std::string& digits) {
  if (digits.size() >= 2) return digits;
  return std::string(2 - digits.size(), '0') + digits;
}
std::string NumberText(int n) {
  // Widened to long long first, because negating the lowest int would overflow; -5 gives "-05".
  if (n < 0) return "-" + TwoDigits(std::to_string(-static_cast<long long>(n)));
  return std::to_string(n);
}
}  // namespace

#define KN_DESC_INFO(name, width) MakeInfo(#name, g_start, width),
const DescFieldInfo kDescFields[kDescFieldCount] = {KN_DESC_FIELDS(KN_DESC_INFO)};
#undef KN_DESC_INFO

std::string VersionStamp(int major, int minor, int revision) {
  std::string maj = major < 0 ? NumberText(major) : TwoDigits(std::to_string(major));
  // The minor number's text directly followed by the revision's, read as one
  // number and formatted "00": 0 and 5 give "05", 1 and 12 give "112".
  std::string rest = std::to_string(minor < 0 ? -minor : minor) + std::to_string(revision < 0 ? -revision : revision);
  std::size_t nz = rest.find_first_not_of('0');
  // Leading zeros go before padding: minor 0 and revision 0 give "00", then "0", then "00" again.
  rest = nz == std::string::npos ? "0" : rest.substr(nz);
  std::string stamp = maj + "." + TwoDigits(rest);
  // The cut matches the width of the Version field: 12, 10 and 3 give "12.103", stored as "12.10".
  return stamp.substr(0, 5);
}

void ClearDescRecord(DescRecord& rec) {
  static const std::string stamp = VersionStamp(KN_VERSION_MAJOR, KN_VERSION_MINOR, KN_VERSION_REVISION);
  // One fill covers every field because the record is character arrays without padding. It has to
  // come before the two assignments, which it would otherwise erase.
  std::memset(static_cast<void*>(&rec), ' ', sizeof(rec));
  rec.Version = stamp;
  rec.EndMark = "@";
}

void ClearDescRecord() { ClearDescRecord(CurDesc); }

void AppendFitField(std::string& out, std::string_view value, std::size_t width) {
  char buf[256];
  // The steps never lengthen a value, so one that fits buf on entry cannot overrun it.
  if (value.size() > sizeof buf || width == 0) {
    out += FitField(value, width);
    return;
  }
  // The same steps as FitField in a buffer on the stack.
  std::size_t n = 0;
  for (std::size_t i = 0; i < value.size(); ++i) {
    char ch = value[i];
    // Only a CR followed by LF collapses; a lone CR or LF is kept as it is.
    if (ch == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
      buf[n++] = ' ';
      ++i;
    } else {
      buf[n++] = ch == '\0' ? ' ' : ch;
    }
  }
  std::size_t a = 0, b = n;
  while (a < b && buf[a] == ' ') ++a;
  while (b > a && buf[b - 1] == ' ') --b;
  std::size_t len = b - a < width ? b - a : width;
  out.append(buf + a, len);
  out.append(width - len, ' ');
}

std::string FitField(std::string_view value, std::size_t width) {
  std::string s;
  s.reserve(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) {
    char ch = value[i];
    if (ch == '\r' && i + 1 < value.size() && value[i + 1] == '\n') {
      s += ' ';
      ++i;
    } else if (ch == '\0') {
      s += ' ';
    } else {
      s += ch;
    }
  }
  std::size_t a = s.find_first_not_of(' ');
  // An empty or all-blank value becomes empty here, then width blanks below.
  if (a == std::string::npos) {
    s.clear();
  } else {
    std::size_t b = s.find_last_not_of(' ');
    s = s.substr(a, b - a + 1);
  }
  if (width == 0) return s;
  if (s.size() < width) s.append(width - s.size(), ' ');
  else s.resize(width);
  return s;
}

}  // namespace WriteDesc

#include "common/date_parse.h"

#include <array>

namespace Dates {

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysIn(int y, int m) {
  static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[static_cast<std::size_t>(m - 1)];
}

bool Valid(int y, int m, int d) { return y >= 1 && y <= 9999 && m >= 1 && m <= 12 && d >= 1 && d <= DaysIn(y, m); }

// A token: a run of digits or a run of letters.
struct Token {
  bool Number;
  std::string_view Text;
};

char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The word equals the lower-case name in any case of its letters.
bool SameLetters(std::string_view word, std::string_view name) {
  if (word.size() != name.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (Lower(word[i]) != name[i]) return false;
  return true;
}

// Month number of an English month name, written out or cut to three letters;
// 0 when the word is no month.
int MonthOf(std::string_view word) {
  static constexpr std::array<std::string_view, 12> names = {
      "january", "february", "march",     "april",   "may",      "june",
      "july",    "august",   "september", "october", "november", "december"};
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (SameLetters(word, names[i]) || (word.size() == 3 && SameLetters(word, names[i].substr(0, 3))))
      return static_cast<int>(i) + 1;
  }
  if (SameLetters(word, "sept")) return 9;
  return 0;
}

// Value of a run of at most four digits.
int DigitsValue(std::string_view digits) {
  int v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return v;
}

// Year of a year token: four digits as written; two digits 30-99 in the 1900s and
// 00-29 in the 2000s. -1 for any other length.
int YearOf(std::string_view digits) {
  if (digits.size() == 4) return DigitsValue(digits);
  if (digits.size() == 2) {
    int y = DigitsValue(digits);
    return y >= 30 ? 1900 + y : 2000 + y;
  }
  return -1;
}

// A day or month number of one or two digits; -1 otherwise.
int SmallOf(std::string_view digits) {
  if (digits.empty() || digits.size() > 2) return -1;
  return DigitsValue(digits);
}

}  // namespace

bool ParseDate(std::string_view text, Ymd& out) {
  std::size_t a = 0, b = text.size();
  while (a < b && text[a] == ' ') ++a;
  while (b > a && text[b - 1] == ' ') --b;
  std::string_view s = text.substr(a, b - a);
  if (s.empty() || s.size() > 40) return false;

  // Numeric form: month, day and year separated by one "/" or "-" each.
  if (s.find_first_not_of("0123456789/-") == std::string_view::npos) {
    std::string_view parts[3];
    std::size_t count = 1, from = 0;
    char sep = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
      char c = s[i];
      if (IsDigit(c)) continue;
      if (sep != 0 && c != sep) return false;
      sep = c;
      if (count == 3) return false;  // a fourth part
      parts[count - 1] = s.substr(from, i - from);
      ++count;
      from = i + 1;
    }
    if (count != 3) return false;
    parts[2] = s.substr(from);
    int m = SmallOf(parts[0]), d = SmallOf(parts[1]), y = YearOf(parts[2]);
    if (m < 0 || d < 0 || y < 0 || !Valid(y, m, d)) return false;
    out = {y, m, d};
    return true;
  }

  // Forms with a month name: words of letters and numbers separated by blanks,
  // an optional "," after the day or month, and an optional "." after a
  // shortened month name.
  Token toks[3];
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == ',') {
      ++i;
    } else if (IsDigit(c)) {
      std::size_t from = i;
      while (i < s.size() && IsDigit(s[i])) ++i;
      Token t{true, s.substr(from, i - from)};
      if (i < s.size() && s[i] != ' ' && s[i] != ',') return false;
      if (count == 3) return false;  // more than three words are no date
      toks[count++] = t;
    } else if (IsLetter(c)) {
      std::size_t from = i;
      while (i < s.size() && IsLetter(s[i])) ++i;
      Token t{false, s.substr(from, i - from)};
      if (i < s.size() && s[i] == '.' && t.Text.size() <= 4) ++i;
      if (i < s.size() && s[i] != ' ' && s[i] != ',') return false;
      if (count == 3) return false;
      toks[count++] = t;
    } else {
      return false;
    }
  }
  int y = -1, m = 0, d = 1;
  if (count == 2 && !toks[0].Number && toks[1].Number) {
    // "June 2007": the first of the month.
    m = MonthOf(toks[0].Text);
    y = toks[1].Text.size() == 4 ? YearOf(toks[1].Text) : -1;
  } else if (count == 3 && !toks[0].Number && toks[1].Number && toks[2].Number) {
    // "June 11, 2007"
    m = MonthOf(toks[0].Text);
    d = SmallOf(toks[1].Text);
    y = YearOf(toks[2].Text);
  } else if (count == 3 && toks[0].Number && !toks[1].Number && toks[2].Number) {
    // "11 June 2007"
    d = SmallOf(toks[0].Text);
    m = MonthOf(toks[1].Text);
    y = YearOf(toks[2].Text);
  } else {
    return false;
  }
  if (m == 0 || d < 0 || y < 0 || !Valid(y, m, d)) return false;
  out = {y, m, d};
  return true;
}

std::string FormatYyyymmdd(const Ymd& d) {
  char buf[9];
  int y = d.Year, m = d.Month, dd = d.Day;
  buf[0] = static_cast<char>('0' + (y / 1000) % 10);
  buf[1] = static_cast<char>('0' + (y / 100) % 10);
  buf[2] = static_cast<char>('0' + (y / 10) % 10);
  buf[3] = static_cast<char>('0' + y % 10);
  buf[4] = static_cast<char>('0' + (m / 10) % 10);
  buf[5] = static_cast<char>('0' + m % 10);
  buf[6] = static_cast<char>('0' + (dd / 10) % 10);
  buf[7] = static_cast<char>('0' + dd % 10);
  buf[8] = 0;
  return std::string(buf, 8);
}

}  // namespace Dates

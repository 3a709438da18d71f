/*
 * Works on byte strings: cutting, trimming, padding, searching, reading numbers, splitting into
 * lines and loading whole files. Positions are 1-based with 0 for not found, and case changes
 * touch ASCII letters alone, so the results do not depend on the locale. Val and IsNumeric share
 * one scanner for the form of a number, and the two CR LF splitters share one two-pass walk.
 * FileBytes loads a file in parallel pieces into one buffer and falls back to a string when the
 * size is unknown or the file grew.
 */
#include "common/text.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "common/cr_scan.h"
#include "common/file_pieces.h"
#include "common/parallel.h"

namespace Text {

// A start below 1 counts as 1 and a negative len means up to the end; a start past the end gives
// an empty string. Mid("abcdef", 3, 2) is "cd".
std::string Mid(std::string_view s, long start, long len) {
  if (start < 1) start = 1;
  std::size_t from = static_cast<std::size_t>(start - 1);
  if (from >= s.size()) return {};
  std::size_t n = len < 0 ? std::string_view::npos : static_cast<std::size_t>(len);
  return std::string(s.substr(from, n));
}

std::string Left(std::string_view s, long n) {
  if (n <= 0) return {};
  return std::string(s.substr(0, static_cast<std::size_t>(n)));
}

std::string Right(std::string_view s, long n) {
  if (n <= 0) return {};
  std::size_t k = static_cast<std::size_t>(n);
  if (k >= s.size()) return std::string(s);
  return std::string(s.substr(s.size() - k));
}

// Blanks alone are removed; tabs and line ends stay, here and in RTrim.
std::string LTrim(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && s[i] == ' ') ++i;
  return std::string(s.substr(i));
}

std::string RTrim(std::string_view s) {
  std::size_t n = s.size();
  while (n > 0 && s[n - 1] == ' ') --n;
  return std::string(s.substr(0, n));
}

std::string Trim(std::string_view s) { return LTrim(RTrim(s)); }

std::string UCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return r;
}

std::string LCase(std::string_view s) {
  std::string r(s);
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return r;
}

// The result has exactly width bytes, so longer text is cut, whereas PadLeft returns longer text
// whole: "abcd" at width 2 gives "ab" here and "abcd" there.
std::string PadRight(std::string_view s, std::size_t width) {
  std::string r(s.substr(0, width));
  r.resize(width, ' ');
  return r;
}

std::string PadLeft(std::string_view s, std::size_t width) {
  if (s.size() >= width) return std::string(s);
  return std::string(width - s.size(), ' ') + std::string(s);
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the longest prefix of t (no blanks) that forms a decimal number,
// 0 when none.
std::size_t NumberPrefix(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < t.size() && IsDigit(t[i])) { ++i; ++digits; }
  if (i < t.size() && t[i] == '.') {
    std::size_t j = i + 1, frac = 0;
    while (j < t.size() && IsDigit(t[j])) { ++j; ++frac; }
    // A full stop counts when a digit stands on either side: "5." and ".5" are numbers, "." is
    // not.
    if (digits + frac > 0) { i = j; digits += frac; }
  }
  if (digits == 0) return 0;
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    std::size_t j = i + 1;
    if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
    std::size_t ed = 0;
    while (j < t.size() && IsDigit(t[j])) { ++j; ++ed; }
    // An exponent without digits is left out of the prefix: "12e+" gives 2, while "1.5e+3x" gives
    // 6.
    if (ed > 0) i = j;
  }
  return i;
}

double Parse(std::string_view t) {
  // std::from_chars accepts a leading minus but no plus, so the plus is dropped here.
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  double v = 0;
  auto r = std::from_chars(t.data(), t.data() + t.size(), v);
  if (r.ec == std::errc::result_out_of_range) {
    // Out of range: keep the sign of an overflow as a huge value, underflow as 0.
    bool neg = !t.empty() && t[0] == '-';
    // The result is 0 when a minus follows the e: "1e-999" gives 0, "-1e999" gives -1e308.
    std::size_t e = t.find_first_of("eE");
    bool small = e != std::string_view::npos && e + 1 < t.size() && t[e + 1] == '-';
    return small ? 0.0 : (neg ? -1e308 : 1e308);
  }
  return v;
}
}  // namespace

// Blanks and tabs are dropped even between digits, then the longest numeric prefix is read: "1 2
// 3x" gives 123. Text that does not begin with a number gives 0.
double Val(std::string_view s) {
  std::string t;
  t.reserve(s.size());
  for (char c : s)
    if (c != ' ' && c != '\t') t.push_back(c);
  std::size_t n = NumberPrefix(t);
  if (n == 0) return 0.0;
  return Parse(std::string_view(t).substr(0, n));
}

bool IsNumeric(std::string_view s) {
  std::string t = Trim(s);
  if (t.empty()) return false;
  // The number must fill the whole trimmed text. Inner blanks fail here though Val skips them: "1
  // 2" is not numeric, yet Val reads 12.
  return NumberPrefix(t) == t.size();
}

std::size_t InStr(std::string_view s, std::string_view needle, std::size_t start) {
  if (start < 1) start = 1;
  // A start just past the last byte is still searched, so an empty needle is found there; beyond
  // that, find is not called.
  if (start - 1 > s.size()) return 0;
  std::size_t p = s.find(needle, start - 1);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::size_t InStrRev(std::string_view s, std::string_view needle) {
  std::size_t p = s.rfind(needle);
  return p == std::string_view::npos ? 0 : p + 1;
}

// A CR ends a line, with or without an LF after it; an LF alone stays in the line. "a\r\nb\rc"
// gives a, b and c. A line end at the end of the text adds no empty line, and empty text gives no
// lines.
std::vector<std::string> SplitLines(std::string_view b) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    if (b[i] == '\r') {
      lines.emplace_back(b.substr(start, i - start));
      if (i + 1 < b.size() && b[i + 1] == '\n') ++i;
      start = i + 1;
    }
  }
  if (start < b.size()) lines.emplace_back(b.substr(start));
  return lines;
}

namespace {
// Calls piece(start, length) for every piece of b between CR LF pairs, after
// telling reserve() how many pieces there are.
template <class Reserve, class Piece>
void ForEachCrLfPiece(std::string_view b, Reserve reserve, Piece piece) {
  const char* const d = b.data();
  const std::size_t n = b.size();
  std::size_t count = 1;
  // The first pass counts the pairs so that the vector is allocated once. Both passes must test
  // the same condition, with the bound checked before the byte after the CR is read.
  ForEachCr(d, 0, n, [&](std::size_t at) { count += at + 1 < n && d[at + 1] == '\n'; });
  reserve(count);
  std::size_t start = 0;
  ForEachCr(d, 0, n, [&](std::size_t at) {
    if (at + 1 < n && d[at + 1] == '\n') {
      piece(start, at - start);
      start = at + 2;
    }
  });
  piece(start, n - start);
}
}  // namespace

std::vector<std::string> SplitCrLf(std::string_view b) {
  std::vector<std::string> out;
  ForEachCrLfPiece(
      b, [&](std::size_t n) { out.reserve(n); },
      [&](std::size_t at, std::size_t len) { out.emplace_back(b.data() + at, len); });
  return out;
}

// The views point into the bytes of b, which must outlive them and stay unchanged.
std::vector<std::string_view> SplitCrLfViews(std::string_view b) {
  std::vector<std::string_view> out;
  ForEachCrLfPiece(
      b, [&](std::size_t n) { out.reserve(n); },
      [&](std::size_t at, std::size_t len) { out.emplace_back(b.data() + at, len); });
  return out;
}

// The last line gets its CR LF too, so SplitCrLf on the result returns one empty piece more than
// lines had.
std::string JoinLinesCrLf(const std::vector<std::string>& lines) {
  std::size_t n = 0;
  for (const auto& l : lines) n += l.size() + 2;
  std::string out;
  out.reserve(n);
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

bool ReadFileBytes(const std::string& path, std::string& out) {
  out.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // A regular file is read straight into a buffer of its size; whatever the
  // file holds beyond that (it grew meanwhile, or its size says nothing) is read
  // in blocks after it.
  struct stat st{};
  // Stays 0 for a pipe, a device or a failed fstat; the block loop below then reads everything.
  std::size_t size = 0;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) size = static_cast<std::size_t>(st.st_size);
  bool ok = true;
  std::size_t got = 0;
  if (size > 0) {
    out.resize(size);
    while (got < size) {
      ssize_t n = ::read(fd, out.data() + got, size - got);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // A file that shrank ends early; the unread tail of the buffer is cut off.
    out.resize(got);
  }
  // Fewer bytes than size mean that the end or an error was already met, so there is nothing
  // further to read.
  if (ok && got == size) {
    char buf[1 << 16];
    for (;;) {
      ssize_t n = ::read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      out.append(buf, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  if (!ok) out.clear();
  return ok;
}

void FileBytes::Clear() {
  data_.reset();
  size_ = 0;
  whole_.clear();
}

bool FileBytes::Read(const std::string& path, unsigned pieces) {
  Clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st{};
  const std::size_t size =
      ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<std::size_t>(st.st_size) : 0;
  if (size == 0) {
    ::close(fd);
    // Without a usable size the file cannot be cut into pieces, so it is opened again by path and
    // read in order into whole_.
    return ReadFileBytes(path, whole_);
  }
  if (pieces == 0) pieces = FilePieces::PerThread(size);
  // new char[size] leaves the bytes unset, which saves filling a large buffer that the reads
  // overwrite anyway.
  data_.reset(new char[size]);
  // Each piece reads its part whole, or up to the end of a file that shrank.
  std::vector<std::size_t> got(pieces, 0);
  std::vector<int> errs(pieces, 0);
  // Neighbouring pieces share a cut, so they cover the buffer without gap or overlap: 10 bytes in
  // 3 pieces are cut at 0, 3, 6 and 10.
  auto boundary = [&](std::size_t k) { return static_cast<std::size_t>(FilePieces::EvenCut(size, pieces, k)); };
  auto readPiece = [&](std::size_t k) {
    const std::size_t from = boundary(k);
    if (!FilePieces::ReadAt(fd, data_.get() + from, boundary(k + 1) - from, from, got[k])) errs[k] = errno;
  };
  if (pieces == 1) readPiece(0);
  else Parallel::ForEach(pieces, readPiece);
  bool ok = true;
  size_ = 0;
  bool whole = true;
  // Adding stops at the first short piece, because bytes of later pieces would lie behind a gap.
  // size_ thus counts the unbroken run from the start of the file.
  for (std::size_t k = 0; k < pieces && whole; ++k) {
    if (errs[k]) ok = false;
    size_ += got[k];
    whole = got[k] == boundary(k + 1) - boundary(k);
  }
  // What the file holds beyond the size it had (it grew meanwhile).
  if (ok && whole) {
    char buf[1 << 16];
    for (std::uint64_t at = size;;) {
      std::size_t n = 0;
      if (!FilePieces::ReadAt(fd, buf, sizeof buf, at, n)) {
        ok = false;
        break;
      }
      if (n == 0) break;
      // The copy into a string is made when the first extra bytes turn up, so a file that did not
      // grow stays in data_ and is not copied.
      if (whole_.empty()) whole_.assign(data_.get(), size_);
      whole_.append(buf, n);
      at += n;
    }
    // whole_ now holds the complete content, so the first buffer is released.
    if (!whole_.empty()) data_.reset();
  }
  ::close(fd);
  // After a failure no partial content is kept.
  if (!ok) Clear();
  return ok;
}

}  // namespace Text

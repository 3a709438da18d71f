#pragma once
// Byte-text helpers shared by every subsystem. Texts are single-byte Windows-1252
// kept as std::string; a column is a byte; column numbers are 1-based.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Text {

// Characters start..start+len-1 (1-based) of s; what exists when s is shorter
// (possibly nothing). len < 0 means "to the end".
std::string Mid(std::string_view s, long start, long len = -1);
// The first / last n characters (all of s when shorter).
std::string Left(std::string_view s, long n);
std::string Right(std::string_view s, long n);

// Leading/trailing blanks (space only) removed.
std::string Trim(std::string_view s);
std::string LTrim(std::string_view s);
std::string RTrim(std::string_view s);

// ASCII upper-casing: a-z become A-Z, every other byte unchanged.
std::string UCase(std::string_view s);
std::string LCase(std::string_view s);

// s cut or padded with blanks on the right to exactly width characters.
std::string PadRight(std::string_view s, std::size_t width);
// s padded with blanks on the left to at least width characters (never cut).
std::string PadLeft(std::string_view s, std::size_t width);

// Numeric value of a text: leading blanks skipped, blanks inside the number
// ignored; the longest leading part that forms a decimal number (sign, digits,
// one decimal point, exponent) gives the value; none gives 0. Never depends on
// the locale.
double Val(std::string_view s);

// Reads as a number: with leading and trailing blanks removed, not empty and one
// decimal number as a whole (optional sign, digits with at most one point,
// optional exponent).
bool IsNumeric(std::string_view s);

// 1-based position of needle in s at or after start, 0 when absent (InStr).
std::size_t InStr(std::string_view s, std::string_view needle, std::size_t start = 1);
// 1-based position of the last occurrence, 0 when absent (InStrRev).
std::size_t InStrRev(std::string_view s, std::string_view needle);

// Splits a whole file's bytes into lines by the reading rule of text files:
// a line ends at a CR or at a CR LF pair; a lone LF stays inside the line; a
// last line without a line end is still a line; nothing follows a final line end.
std::vector<std::string> SplitLines(std::string_view bytes);

// Splits at every CR LF pair: the text after the last pair (possibly empty) is
// the last piece, so a text ending in CR LF gives an empty last line and an
// empty text gives one empty line. A CR or LF on its own stays inside its line.
std::vector<std::string> SplitCrLf(std::string_view bytes);
// The same pieces as views into bytes, which must outlive them.
std::vector<std::string_view> SplitCrLfViews(std::string_view bytes);

// Lines joined, each followed by CR LF.
std::string JoinLinesCrLf(const std::vector<std::string>& lines);

// Whole-file read as bytes; false (and empty out) when the file cannot be read.
bool ReadFileBytes(const std::string& path, std::string& out);

// A whole file's bytes held for reading, as ReadFileBytes reads them. The
// buffer is not filled with zeros first, and a large file (a few MB or more)
// is read in pieces on Parallel::DefaultThreads() threads, so that reading a
// whole state costs little more than copying it; pieces: their number (1: on
// the calling thread), 0 to choose so.
class FileBytes {
 public:
  bool Read(const std::string& path, unsigned pieces = 0);
  std::string_view View() const { return data_ ? std::string_view(data_.get(), size_) : std::string_view(whole_); }
  void Clear();

 private:
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  std::string whole_;  // the bytes when they are not in data_ (a file that grew while read, no regular file)
};

}  // namespace Text

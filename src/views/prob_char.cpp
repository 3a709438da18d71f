// The problem-character check and its report.
#include "views/prob_char.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/user_file.h"
#include "geodesy/calcs.h"

namespace WriteDesc {
namespace {

// Scans bytes one at a time, writes a row for each byte that has a problem type, and closes with
// totals and a verdict on the line ends. Scanner keeps the running counters, so a file can be fed
// in chunks and the rows still show file-wide positions. ProblemCharReport works in memory, while
// FindProblemChars streams from disk and commits the report last. The order is Header, then Feed
// as often as needed, then Totals.
const char* const kTypes[32] = {
    "Null",           "Start of heading", "Start of text",     "End of text",
    "Other",          "Other",            "Acknowledge",       "Bell",
    "Backspace",      "Horizontal tab",   nullptr,             "Vertical tab",
    "Form feed",      nullptr,            "Shift out",         "Shift in",
    "Data link escape", "Device control 1", "Device control 2", "Device control 3",
    "Device control 4", "Negative acknowledge", "Synchronous idic", "End of transmission block",
    "Cancel",         "End of medium",    "Substitute",        "Escape",
    "File separator", "Group separator",  "Record separator",  "Unit separator",
};

// Appends text so that it starts at 1-based column col of the current line.
void AtColumn(std::string& line, std::size_t col, std::string_view text) {
  // A line already past col is not cut; text follows straight on and later columns may shift
  // right. col must be at least 1, since col - 1 is unsigned.
  if (line.size() < col - 1) line.append(col - 1 - line.size(), ' ');
  line.append(text);
}

std::string Row(std::string_view a, std::string_view b, std::string_view c, std::string_view d,
                std::string_view e) {
  std::string line;
  AtColumn(line, 1, a);
  AtColumn(line, 14, b);
  AtColumn(line, 25, c);
  AtColumn(line, 34, d);
  AtColumn(line, 42, e);
  line += "\r\n";
  return line;
}

// The byte-by-byte scan; rows go to out as they are found.
class Scanner {
 public:
  explicit Scanner(const std::function<void()>& everyThousand) : everyThousand_(everyThousand) {}

  static std::string Header() { return Row("Character#", "Line#", "Column#", "ASCII#", "Character Type"); }

  void Feed(std::string_view chunk, std::string& out) {
    for (char ch : chunk) {
      // Plain char may be signed; without the cast byte 176 could arrive as -80 and miss its type.
      const auto code = static_cast<unsigned char>(ch);
      ++chars_;
      if (chars_ % 1000 == 0 && everyThousand_) everyThousand_();
      ++column_;
      if (code == 10) {
        ++line_;
        column_ = 0;
      }
      if (code == 0) ++nulls_;
      if (code == 10) ++lfs_;
      if (code == 13) ++crs_;
      if (const char* type = ProblemCharType(code)) {
        // A line feed never gets a row, so the column is that of this byte.
        out += Row(std::to_string(chars_), std::to_string(line_), std::to_string(column_),
                   std::to_string(code), type);
      }
    }
  }

  std::string Totals() const {
    std::string s = "\r\n";
    auto total = [&s](unsigned long long n, const char* text) {
      std::string line = Calcs::Format(static_cast<double>(n), "###,###,##0");
      AtColumn(line, 13, text);
      s += line + "\r\n";
    };
    total(chars_, "Characters checked.");
    total(crs_, "Carriage returns found.");
    total(lfs_, "Linefeeds found.");
    total(nulls_, "Nulls found.");
    // Only the counts are compared, not whether the two bytes stand together: 3 and 3 gives DOS, 3
    // and 2 corrupted, 0 and 2 UNIX. With neither present, as in an empty input, the binary text
    // is chosen.
    if (crs_ > 0 && crs_ == lfs_)
      s += "This is a DOS file.\r\n";
    else if (crs_ > 0)
      s += "This file is not a text file or file is corrupted.\r\n";
    else if (lfs_ > 0)
      s += "This is a UNIX file.\r\n";
    else
      s += "This may be a binary file.\r\n";
    return s;
  }

 private:
  // Held by reference, so the callable must outlive the scanner.
  const std::function<void()>& everyThousand_;
  unsigned long long chars_ = 0, line_ = 1, column_ = 0;
  unsigned long long crs_ = 0, lfs_ = 0, nulls_ = 0;
};

// Reads errno when called, so it belongs directly after the failing stream operation, before
// another call can change it.
std::string SysError(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

const char* ProblemCharType(unsigned char code) {
  // The table has null entries for 10 and 13: line feeds and carriage returns get no row, though
  // Scanner still counts them.
  if (code < 32) return kTypes[code];
  if (code == 126) return "Other";
  if (code == 127) return "Delete";
  // This test must stand before the range from 128 up, which would otherwise take 176 as well.
  if (code == 176) return "Degree symbol";
  if (code >= 128) return "Extended ASCII character";
  return nullptr;
}

std::string ProblemCharReport(std::string_view bytes) {
  std::function<void()> none;
  Scanner scan(none);
  std::string out = Scanner::Header();
  scan.Feed(bytes, out);
  out += scan.Totals();
  return out;
}

std::string ProblemCharReportName(const std::string& inputFile) {
  // Named from the file's own base name in its own folder: a full stop in a
  // folder name must not cut the path there.
  const std::filesystem::path p(inputFile);
  std::string stem = p.filename().string();
  const auto dot = stem.rfind('.');
  // Only the last extension goes: "a.b.txt" gives "a.b-rpt.txt". A name whose only full stop is
  // its first character is kept whole.
  if (dot != std::string::npos && dot > 0) stem.resize(dot);
  return (p.parent_path() / (stem + "-rpt.txt")).string();
}

void FindProblemChars(const std::string& inputFile, const std::string& reportFile, std::string& ErrMsg,
                      const std::function<void()>& everyThousand) {
  ErrMsg.clear();
  std::ifstream in(inputFile, std::ios::binary);
  if (!in) {
    ErrMsg = SysError("Cannot open", inputFile);
    return;
  }
  // The report replaces an earlier one only when it is complete.
  UserFile::Writer out;
  if (!out.Open(reportFile, ErrMsg)) return;
  Scanner scan(everyThousand);
  std::string buf = Scanner::Header();
  std::string chunk(1 << 16, '\0');
  for (;;) {
    in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
    // The last read is normally short and puts the stream in a failed state, so the bytes it did
    // deliver are fed before that state is tested.
    const std::streamsize got = in.gcount();
    if (got > 0) scan.Feed(std::string_view(chunk.data(), static_cast<std::size_t>(got)), buf);
    // Rows are passed on once 64 KiB have gathered, which keeps the whole report from piling up in
    // memory; the size is checked once per chunk.
    if (buf.size() >= (1u << 16)) {
      if (!out.Write(buf, ErrMsg)) return;
      buf.clear();
    }
    if (!in) {
      // A short read at the end of the file sets eof and is the normal way out; a failure without
      // eof is a real read error and ends before Commit.
      if (!in.eof()) {
        ErrMsg = SysError("Cannot read", inputFile);
        return;  // the writer removes its work file
      }
      break;
    }
  }
  buf += scan.Totals();
  if (!out.Write(buf, ErrMsg)) return;
  out.Commit(ErrMsg);
}

}  // namespace WriteDesc

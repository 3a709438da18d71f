// The index build and the datasheet-file check in pieces on threads of their
// own, against the one-thread build of the same file, byte for byte: files
// whose piece boundaries fall on every kind of line, and the progress bar
// moved only from the calling thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/datasheet_gen.h"
#include "core/temp_dir.h"
#include "datasheet/mark_index.h"
#include "datasheet/open_file.h"
#include "progress_recorder.h"

namespace {

using testsupport::DatasheetFields;
using testsupport::DatasheetText;
using testsupport::SizedDatasheet;

// The piece counts compared with one piece (the one-thread build).
constexpr unsigned kPieces[] = {2, 3, 7, 16};

// A few datasheets of every kind of line the generator makes.
std::string Sheets(std::uint64_t seed, int count) {
  testsupport::DatasheetGen gen(seed);
  std::string text;
  for (int i = 0; i < count; ++i) text += gen.Next();
  return text;
}

// text behind a datasheet of its own, sized so that a place where two of
// `pieces` pieces meet (byte size * j / pieces, rounded down, of a file of
// size bytes) falls at position at of text: the first such place, with a
// datasheet after text; the last one, with text last in the file (atEnd).
std::string WithBoundaryAt(const std::string& text, std::size_t at, unsigned pieces, bool atEnd) {
  const long long n = static_cast<long long>(text.size()), a = static_cast<long long>(at), p = pieces;
  long long front = 0, back = 0, j = 1;
  if (atEnd) {
    // size - ceil(size / p) = front + a with size = front + n.
    j = p - 1;
    front = p * (n - a) - n;
  } else {
    // size / p = front + a: the datasheet after text takes up the rest.
    front = std::max(80LL, (n + 80 - p * a + p - 2) / (p - 1));
    back = p * (front + a) - front - n;
  }
  EXPECT_GE(front, 80) << "the case needs a longer text after its position";
  EXPECT_TRUE(back == 0 || back >= 80);
  if (front < 80 || (back > 0 && back < 80)) return {};
  std::string file = SizedDatasheet("ZZ0001", static_cast<std::size_t>(front)) + text;
  if (back > 0) file += SizedDatasheet("ZZ0002", static_cast<std::size_t>(back));
  EXPECT_EQ(file.size() * static_cast<std::size_t>(j) / pieces, static_cast<std::size_t>(front + a));
  return file;
}

class ParallelIndexTest : public ::testing::Test {
 protected:
  // The index and the check of a file in pieces equal those of one piece.
  void ExpectSameAsOnePiece(const std::string& file, unsigned pieces, const std::string& what) {
    SCOPED_TRACE(what + ", " + std::to_string(pieces) + " pieces");
    const std::string dat = dir_.Write("data/md.dat", file), ndx = dir_.File("md.ndx");
    std::string err;
    ASSERT_TRUE(modVornex::CreateIndex(dat, ndx, err, nullptr, 1)) << err;
    const std::vector<std::string> lines = modVornex::IndexLines;
    const std::string bytes = testsupport::ReadBytes(ndx);
    std::string checkErr;
    const OpenFile::DatFileKind kind = OpenFile::CheckDatFile(dat, checkErr, 1);
    modVornex::IndexLines.clear();
    ASSERT_TRUE(modVornex::CreateIndex(dat, ndx, err, nullptr, pieces)) << err;
    EXPECT_EQ(modVornex::IndexLines, lines);
    EXPECT_EQ(testsupport::ReadBytes(ndx), bytes);
    std::string e;
    EXPECT_EQ(OpenFile::CheckDatFile(dat, e, pieces), kind);
    EXPECT_EQ(e, checkErr);
  }
  // Every piece count, with a place where pieces meet at position at of text.
  void ExpectSameWithBoundaryAt(const std::string& text, std::size_t at, bool atEnd, const std::string& what) {
    for (unsigned pieces : kPieces) ExpectSameAsOnePiece(WithBoundaryAt(text, at, pieces, atEnd), pieces, what);
  }
  // Every piece count over the file as it stands.
  void ExpectSameInPieces(const std::string& file, const std::string& what) {
    for (unsigned pieces : kPieces) ExpectSameAsOnePiece(file, pieces, what);
  }

  testsupport::TempDir dir_;
};

// Where two pieces meet on each kind of line: its first byte, one byte in, its
// CR, its LF, and the line before a start line.
TEST_F(ParallelIndexTest, EveryKindOfLineWherePiecesMeet) {
  DatasheetFields m;
  m.Pid = "AB1234";
  m.Satellite = "NOT SUITABLE";
  const std::string sheet = DatasheetText(m);
  const std::string body = Sheets(11, 3) + sheet + Sheets(12, 2);
  const std::size_t start = body.find("\r\n1      ", body.size() / 2) + 2;
  const std::size_t history = body.find("HISTORY", body.size() / 2);
  const std::size_t satellite = body.find("_SATELLITE", body.size() / 2);
  struct Case {
    std::string what, text;
    std::size_t at;
    bool atEnd = false;
  };
  std::vector<Case> cases;
  for (int d : {0, 1, -1, -2}) {
    cases.push_back({"start line " + std::to_string(d), body, start + d});
    cases.push_back({"history line " + std::to_string(d), body, body.rfind("\r\n", history) + 2 + d});
  }
  cases.push_back({"satellite line", body, satellite});
  // A blank body line, and an empty line of its own between two datasheets.
  const std::string blanks = Sheets(13, 2) + " AB0009 \r\n\r\n" + Sheets(14, 3);
  const std::size_t blank = blanks.find(" AB0009 \r\n");
  for (int d : {0, 9, 10, 11}) cases.push_back({"blank line " + std::to_string(d), blanks, blank + d});
  // Line ends of other kinds: a CR alone before a start line, a start line
  // after an LF alone (inside a line: no start line), CR CR LF.
  const std::string odd = Sheets(15, 2) + " AB0010  TEXT\r1      AFTER CR\r\n AB0011  PID         -  AB0011\r\n" +
                          " AB0011  X\n1      AFTER LF\r\r\n" + Sheets(16, 3);
  for (const char* at : {"1      AFTER CR", "1      AFTER LF", "\r\r\n"})
    for (int d : {0, 1, -1}) cases.push_back({std::string("odd ") + at + std::to_string(d), odd, odd.find(at) + d});
  // The last line without CR LF (long enough to hold the middle of the file):
  // a body line, and a start line.
  const std::string lastBody = Sheets(17, 2) + " AB0012  " + std::string(30000, 'L');
  cases.push_back({"last line without CR LF", lastBody, lastBody.size() - 29000, true});
  const std::string lastStart = Sheets(18, 1) + std::string(4000, ' ') + "\r\n1      " + std::string(30000, 'S');
  cases.push_back({"last start line without CR LF", lastStart, lastStart.size() - 30005, true});
  for (const Case& c : cases) ExpectSameWithBoundaryAt(c.text, c.at, c.atEnd, c.what);
}

TEST_F(ParallelIndexTest, WholeFilesOfEveryShape) {
  testsupport::DatasheetGen gen(21);
  const struct {
    const char* what;
    std::string text;
  } files[] = {
      {"many datasheets", Sheets(22, 60)},
      {"one datasheet", Sheets(23, 1)},
      {"one small datasheet", SizedDatasheet("AB0001", 120)},
      {"empty", ""},
      {"no start line", testsupport::RandomBytes(50000, 5)},
      {"lines ending in LF alone", testsupport::Replaced(Sheets(24, 20), "\r\n", "\n")},
      {"lines ending in CR alone", testsupport::Replaced(Sheets(25, 20), "\r\n", "\r")},
      {"a line longer than a read", Sheets(26, 2) + " AB0099_SATELLITE: " + std::string(300000, 'X') +
                                        "NOT SUITABLE\r\n" + Sheets(27, 2)},
  };
  for (const auto& f : files) ExpectSameInPieces(f.text, f.what);
}

// The bar rises as the one-thread build moves it, in steps, and only the
// calling thread touches the dialog.
TEST_F(ParallelIndexTest, TheBarIsMovedFromTheCallingThreadOnly) {
  const std::string dat = dir_.Write("md.dat", Sheets(31, 400)), ndx = dir_.File("md.ndx");
  for (long maximum : {200L, 1000L}) {
    dstest::RecordingProgress p;
    p.maximum = maximum;
    p.value = 1;
    std::string err;
    ASSERT_TRUE(modVornex::CreateIndex(dat, ndx, err, &p, 7)) << err;
    EXPECT_EQ(p.value, std::min(maximum, 401L));
    EXPECT_LE(p.setValueCalls, 101);
    EXPECT_FALSE(p.movedElsewhere);
    EXPECT_GE(p.hides, 1);
  }
}

}  // namespace

// The problem-character check: exact report texts, verdicts, report names.
#include "views/prob_char.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "common/text.h"
#include "core/temp_dir.h"

namespace {

const std::string kHeader = "Character#   Line#      Column#  ASCII#  Character Type\r\n";

// The counts come in as text so that a test writes them just as they are printed, with thousands
// separators if there are any.
std::string Totals(const char* chars, const char* crs, const char* lfs, const char* nulls) {
  auto line = [](const char* n, const char* text) {
    std::string s = n;
    // Fills the count to 12 characters so that the text starts at column 13. A count longer than
    // 12 characters would make the unsigned difference wrap around.
    s.append(12 - s.size(), ' ');
    return s + text + "\r\n";
  };
  // The first line end makes the empty line between the rows, or the bare header, and the totals.
  return "\r\n" + line(chars, "Characters checked.") + line(crs, "Carriage returns found.") +
         line(lfs, "Linefeeds found.") + line(nulls, "Nulls found.");
}

TEST(ProblemChars, EmptyInputGivesHeaderTotalsAndBinaryVerdict) {
  // Without any line end the verdict is the same as for plain text such as "ABCD", so an empty
  // input is no special case.
  EXPECT_EQ(WriteDesc::ProblemCharReport(""),
            kHeader + Totals("0", "0", "0", "0") + "This may be a binary file.\r\n");
}

// Linefeeds count as characters but get no row, so the first column jumps from 7 to 9, and the
// column number starts again at 1 after them. The null is appended as a string of its own because
// a std::string made from a literal ends at the first null.
TEST(ProblemChars, RowsForControlAndExtendedBytes) {
  // Line 1: tab first; line 2: tab in column 1, a tilde, code 4, a null;
  // line 3: 0xE9, the degree sign 0xB0 and DEL. LF line ends.
  const std::string in = std::string("\tA\n\t~\x04") + std::string(1, '\0') + "\n\xE9\xB0\x7F";
  const std::string expected = kHeader +
      "1            1          1        9       Horizontal tab\r\n"
      "4            2          1        9       Horizontal tab\r\n"
      "5            2          2        126     Other\r\n"
      "6            2          3        4       Other\r\n"
      "7            2          4        0       Null\r\n"
      "9            3          1        233     Extended ASCII character\r\n"
      "10           3          2        176     Degree symbol\r\n"
      "11           3          3        127     Delete\r\n" +
      Totals("11", "0", "2", "1") + "This is a UNIX file.\r\n";
  EXPECT_EQ(WriteDesc::ProblemCharReport(in), expected);
}

// A null pointer means that the byte gets no row: linefeed, carriage return and the sampled plain
// characters 32 and 125. The codes lie around the changes of type, such as 31 and 32, 125 to 128
// and 175 to 177.
TEST(ProblemChars, TypeTextsOfTheWholeByteRange) {
  struct Case { int code; const char* type; };
  const Case cases[] = {
      {0, "Null"}, {1, "Start of heading"}, {5, "Other"}, {10, nullptr}, {13, nullptr},
      {22, "Synchronous idic"}, {23, "End of transmission block"}, {31, "Unit separator"},
      {32, nullptr}, {125, nullptr}, {126, "Other"}, {127, "Delete"},
      {128, "Extended ASCII character"}, {175, "Extended ASCII character"}, {176, "Degree symbol"},
      {177, "Extended ASCII character"}, {255, "Extended ASCII character"}};
  for (const Case& c : cases) {
    const char* got = WriteDesc::ProblemCharType(static_cast<unsigned char>(c.code));
    if (c.type == nullptr)
      EXPECT_EQ(got, nullptr) << c.code;
    else
      EXPECT_STREQ(got, c.type) << c.code;
  }
}

// As carriage returns and linefeeds the cases hold 2 and 2, 1 and 1, 0 and 2, 2 and 1, 1 and 3,
// and 0 and 0. A missing final line end does not change the DOS verdict, but one unpaired return
// does.
TEST(ProblemChars, Verdicts) {
  struct Case { std::string in; const char* verdict; };
  const Case cases[] = {
      {"AB\r\nCD\r\n", "This is a DOS file."},
      {"AB\r\nCD", "This is a DOS file."},
      {"AB\nCD\n", "This is a UNIX file."},
      {"AB\r\nCD\r", "This file is not a text file or file is corrupted."},
      {"AB\r\nCD\n\n", "This file is not a text file or file is corrupted."},
      {"ABCD", "This may be a binary file."},
  };
  for (const Case& c : cases) {
    const std::string r = WriteDesc::ProblemCharReport(c.in);
    // Compares only the tail of the report: the verdict and the 2 characters of its line end.
    EXPECT_EQ(r.substr(r.size() - std::strlen(c.verdict) - 2), std::string(c.verdict) + "\r\n") << c.in;
    // Plain text lines give no rows: the header is followed by the empty line.
    EXPECT_EQ(r.substr(kHeader.size(), 2), "\r\n") << c.in;
  }
}

TEST(ProblemChars, LargeCountsAreGroupedAndTextStaysAtColumn13) {
  const std::string in(1234567, 'x');
  const std::string r = WriteDesc::ProblemCharReport(in);
  // "1,234,567" has 9 characters, so 3 blanks fill the 12. The line end in front makes sure that
  // the count starts its line.
  EXPECT_NE(r.find("\r\n1,234,567   Characters checked.\r\n"), std::string::npos);
}

// Only the last dot of the file name itself starts an extension. A dot in a folder name is left
// alone, and so is the leading dot of ".profile".
TEST(ProblemChars, ReportNameStaysInTheFilesOwnFolder) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"/data/md.dat", "/data/md-rpt.txt"},
      {"/data/md.old.dat", "/data/md.old-rpt.txt"},
      {"/my.data/md", "/my.data/md-rpt.txt"},
      {"/my.data/.profile", "/my.data/.profile-rpt.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(WriteDesc::ProblemCharReportName(c.in), c.out) << c.in;
}

TEST(ProblemChars, FileCheckWritesTheReportAndCountsThousands) {
  testsupport::TempDir dir;
  // The folder name has dots of its own, so a report name cut at the wrong dot would land outside
  // it.
  const std::string in = dir.File("a.dot.dir");
  std::filesystem::create_directory(in);
  const std::string file = in + "/sample.txt";
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "ABC\r\n";  // 1000 bytes
  bytes += "\t";                                     // byte 1001
  { std::ofstream(file, std::ios::binary) << bytes; }
  // The output stream above is already destroyed, so the bytes are in the file before it is
  // checked.
  const std::string report = WriteDesc::ProblemCharReportName(file);
  EXPECT_EQ(report, in + "/sample-rpt.txt");
  int ticks = 0;
  std::string err;
  WriteDesc::FindProblemChars(file, report, err, [&] { ++ticks; });
  EXPECT_EQ(err, "");
  // 1001 bytes hold one full thousand, so the callback runs once.
  EXPECT_EQ(ticks, 1);
  std::string got;
  ASSERT_TRUE(Text::ReadFileBytes(report, got));
  EXPECT_EQ(got, WriteDesc::ProblemCharReport(bytes));
  EXPECT_NE(got.find("1001         201        1        9       Horizontal tab\r\n"), std::string::npos);
  // Only the report is left beside the input: no work file.
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(in)) ++entries;
  EXPECT_EQ(entries, 2);
}

// The call leaves out the progress callback, which is optional. The empty folder shows that
// neither a report nor a work file was left behind by the failure.
TEST(ProblemChars, MissingInputIsAnErrorAndWritesNothing) {
  testsupport::TempDir dir;
  const std::string file = dir.File("none.txt");
  std::string err;
  WriteDesc::FindProblemChars(file, WriteDesc::ProblemCharReportName(file), err);
  EXPECT_NE(err, "");
  EXPECT_TRUE(std::filesystem::is_empty(dir.Path));
}

}  // namespace

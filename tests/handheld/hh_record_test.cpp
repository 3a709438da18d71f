// The HH line, its file name and the line rule of HH files and converter inputs.
#include "handheld/hh_record.h"

#include <gtest/gtest.h>

namespace {

using modVornex::HHRecord;

// The members are filled by position: PID, designation, latitude, longitude, quality and agency. A
// new member put between them would shift the values here without a compile error. An empty agency
// keeps its bar, so the line still has six fields.
TEST(HHRecord, FieldsJoinedByBarsWithCrLf) {
  HHRecord r{"AB1234", "SMITH 2", "N393015.1", "W0763015.1", "HH2", "VIRARA"};
  EXPECT_EQ(r.Line(), "AB1234|SMITH 2|N393015.1|W0763015.1|HH2|VIRARA\r\n");
  r.Agency.clear();
  EXPECT_EQ(r.Line(), "AB1234|SMITH 2|N393015.1|W0763015.1|HH2|\r\n");
}

TEST(HHRecord, BarsAndLineBreaksInsideFieldsBecomeBlanks) {
  // Otherwise the reader would find the latitude in field 4, or two records.
  HHRecord r{"AB1234", "TOM | JERRY\r\nCO\n", "N393015.1", "W0763015.1", "HH2", "A|B"};
  // Each bar, CR and LF turns into one blank of its own, and none are merged: CR LF gives two
  // blanks, and the LF at the end leaves one before the bar.
  EXPECT_EQ(r.Line(), "AB1234|TOM   JERRY  CO |N393015.1|W0763015.1|HH2|A B\r\n");
  // The last two characters are the CR LF, cut off because SplitHHLine works on a line without its
  // end.
  EXPECT_EQ(modVornex::SplitHHLine(r.Line().substr(0, r.Line().size() - 2)).size(), 6u);
}

TEST(HHRecord, FileNameBesideTheInput) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"/data/field.txt", "/data/field_hh.txt"},
      {"/data/field.v2.gpx", "/data/field.v2_hh.txt"},
      {"/my.data/field", "/my.data/field_hh.txt"},
      {"C:\\work\\pos.txt", "C:\\work\\pos_hh.txt"},
  };
  for (const Case& c : cases) EXPECT_EQ(modVornex::HHFileName(c.in), c.out) << c.in;
}

TEST(HHFileLines, LinesEndAtCrLfLfOrCr) {
  struct Case {
    std::string in;
    std::vector<std::string> lines;
  };
  // CR LF is one line end, but LF CR is two, which leaves an empty line between A and B. An end
  // after the last line adds no further line, while a lone CR LF is one empty line.
  const Case cases[] = {
      {"", {}},
      {"A", {"A"}},
      {"A\r\nB\r\n", {"A", "B"}},
      {"A\nB\n", {"A", "B"}},
      {"A\rB\r", {"A", "B"}},
      {"A\r\n\r\nB", {"A", "", "B"}},
      {"A\n\rB", {"A", "", "B"}},
      {"A\r\r\nB", {"A", "", "B"}},
      {"\r\n", {""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> got;
    // The lines are views, so they are copied into strings before the comparison; the views
    // themselves need c.in to stay alive.
    for (std::string_view l : modVornex::HHFileLines(c.in)) got.emplace_back(l);
    EXPECT_EQ(got, c.lines) << testing::PrintToString(c.in);
  }
}

// There is one field more than there are bars, so even an empty line gives one empty field and
// field numbers never shift.
TEST(HHFileLines, SplitHHLineKeepsEmptyFields) {
  EXPECT_EQ(modVornex::SplitHHLine(""), std::vector<std::string>{""});
  EXPECT_EQ(modVornex::SplitHHLine("|SMITH||"), (std::vector<std::string>{"", "SMITH", "", ""}));
}

TEST(HHRecord, ValidPositions) {
  struct Case { const char* letter; const char* packed; bool lat; bool ok; };
  // Packed values are degrees, minutes and seconds without separators, two digits of degrees for
  // latitude and three for longitude. 396015.1 fails for its 60 minutes, 913015.1 for its 91
  // degrees.
  const Case cases[] = {
      {"N", "393015.1", true, true},   {"S", "335124.5", true, true},  {"W", "393015.1", true, false},
      {"N", "", true, false},          {"", "393015.1", true, false},  {"NN", "393015.1", true, false},
      {"N", "913015.1", true, false},  {"N", "396015.1", true, false}, {"N", "-393015.1", true, false},
      {"W", "0763015.1", false, true}, {"E", "1511255.1", false, true}, {"N", "0763015.1", false, false},
      {"W", "3610000.0", false, false},
  };
  // Longitude is tried with a limit of 360 degrees, not 180, and 361 is beyond it.
  for (const Case& c : cases)
    EXPECT_EQ(modVornex::ValidHHPosition(c.letter, c.packed, c.lat ? "NS" : "EW", c.lat ? 90 : 360), c.ok)
        << c.letter << c.packed;
}

// With nothing skipped the second line is left out altogether.
TEST(HHRecord, CompletionTellsTheLinesLeftOut) {
  EXPECT_EQ(modVornex::ConversionCompleteText(0), "Conversion complete!");
  EXPECT_EQ(modVornex::ConversionCompleteText(3), "Conversion complete!\r\n3 line(s) skipped: position not valid.");
}

}  // namespace

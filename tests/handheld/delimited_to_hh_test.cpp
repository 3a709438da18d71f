// Delimited text to HH: column roles, every per-line rule, the whole file.
#include "handheld/delimited_to_hh.h"

#include <gtest/gtest.h>

namespace {

using modVornex::DelimColumns;
using modVornex::DelimLine;
using modVornex::DelimOptions;

// Converts delimited text to HH lines and checks the output, the verdict on each line and the
// counts for a whole file. Column type texts go through ColumnRoles, and the resulting roles,
// together with delimiter, order, technique and agency, steer the conversion of one line or of a
// complete text. The remaining tests cover the helpers that turn a delimiter name into its
// character and look for clashing or repeated column types.
const std::vector<std::string> kDms = {"PID", "Designation", "Lat (DD MM SS.sssss)", "Lon (DDD MM SS.sssss)"};
const std::vector<std::string> kDecimal = {"PID", "Designation", "Lat (DD.ddddddddd)", "Lon (DDD.ddddddddd)"};
// A single column holds latitude and longitude together, so both roles point to the same field.
const std::vector<std::string> kOneColumn = {"PID", "Designation", "LL (NDD MM SS.s WDDD MM SS.s)"};
// Here the hemisphere letters have columns of their own. Where neither a column nor the value
// gives a letter, the cases below expect N and W.
const std::vector<std::string> kHemiColumns = {"PID", "Designation", "N/S Hemisphere", "Lat (DD MM SS.sssss)",
                                               "E/W Hemisphere", "Lon (DDD MM SS.sssss)"};

// One input line with its settings and the expected outcome. The types go through ColumnRoles for
// each case, so cases can differ in column layout as well as in data.
struct LineCase {
  const char* what;
  std::vector<std::string> types;
  // With order 4 the technique decides how many decimals the seconds keep. With order 3 the
  // decimal case keeps five, giving N393000.00000 even for technique W.
  const char* order;
  // At order 4, W keeps one decimal, X two and 5 none. X also writes HH1 in the fifth field, where
  // W and 5 write HH2.
  const char* technique;
  const char* line;
  // Tells apart why a line was dropped. The header line has four fields, enough for its columns,
  // and is refused only because "PID" is not six characters long.
  DelimLine verdict;
  const char* hh;  // the HH line without CR LF, when written
};

TEST(DelimitedLine, EveryRule) {
  // PID and designation come out in upper case, and spaces around the designation stay. A minus
  // sign is not read as a hemisphere: -76.5 makes the position invalid.
  const LineCase cases[] = {
      {"the example", kDms, "4", "W", "ab1234,smith 2,39 30 15.12345,076 30 15.12345", DelimLine::Written,
       "AB1234|SMITH 2|N393015.1|W0763015.1|HH2|VIRARA"},
      {"decimal, technique W", kDecimal, "4", "W", "AB1234,M,39.5,76.5", DelimLine::Written,
       "AB1234|M|N393000.0|W0763000.0|HH2|VIRARA"},
      {"decimal, technique X", kDecimal, "4", "X", "AB1234,M,39.5,76.5", DelimLine::Written,
       "AB1234|M|N393000.00|W0763000.00|HH1|VIRARA"},
      {"decimal, technique 5", kDecimal, "4", "5", "AB1234,M,39.5,76.5", DelimLine::Written,
       "AB1234|M|N393000|W0763000|HH2|VIRARA"},
      {"order other than 4 keeps every decimal", kDecimal, "3", "W", "AB1234,M,39.5,76.5", DelimLine::Written,
       "AB1234|M|N393000.00000|W0763000.00000|HH2|VIRARA"},
      {"decimal with letters in front", {"PID", "Designation", "Lat (NDD.ddddddddd)", "Lon (WDDD.ddddddddd)"},
       "4", "W", "AB1234,M,N39.5,W076.5", DelimLine::Written, "AB1234|M|N393000.0|W0763000.0|HH2|VIRARA"},
      {"two-digit longitude gets its 0", kDms, "4", "W", "AB1234,M,39 30 15.1,76 30 15.1", DelimLine::Written,
       "AB1234|M|N393015.1|W0763015.1|HH2|VIRARA"},
      {"dashes", {"PID", "Designation", "Lat (DD-MM-SS.sssss)", "Lon (DDD-MM-SS.sssss)"}, "4", "W",
       "AB1234,M,39-30-15.12,076-30-15.12", DelimLine::Written, "AB1234|M|N393015.1|W0763015.1|HH2|VIRARA"},
      {"commas inside, semicolon between", {"PID", "Designation", "Lat (DD,MM,SS.sssss)", "Lon (DDD,MM,SS.sssss)"},
       "4", "W", "AB1234;M;39,30,15.12;076,30,15.12", DelimLine::Written,
       "AB1234|M|N393015.1|W0763015.1|HH2|VIRARA"},
      {"packed stays as it is", {"PID", "Designation", "Lat (NDDMMSS.sssss)", "Lon (WDDDMMSS.sssss)"}, "4", "X",
       "AB1234,M,N393015.12345,W0763015.12345", DelimLine::Written,
       "AB1234|M|N393015.12|W0763015.12|HH1|VIRARA"},
      {"N inside the latitude", kDms, "4", "W", "AB1234,M,39 30 15.12345 N,076 30 15.1", DelimLine::Written,
       "AB1234|M|N393015.1|W0763015.1|HH2|VIRARA"},
      {"S inside the latitude", kDms, "4", "W", "AB1234,M,33 52 04.12345 S,076 30 15.1", DelimLine::Written,
       "AB1234|M|S335204.1|W0763015.1|HH2|VIRARA"},
      {"hemisphere columns", kHemiColumns, "4", "W", "AB1234,M,S,33 52 04.1,E,151 12 55.1", DelimLine::Written,
       "AB1234|M|S335204.1|E1511255.1|HH2|VIRARA"},
      {"a letter in the value wins over the column", kHemiColumns, "4", "W", "AB1234,M,S,33 52 04.1 N,E,151 12 55.1",
       DelimLine::Written, "AB1234|M|N335204.1|E1511255.1|HH2|VIRARA"},
      {"one column for both", kOneColumn, "4", "W", "AB1234,M,N39 30 15.1 W076 30 15.1", DelimLine::Written,
       "AB1234|M|N393015.1|W0763015.1|HH2|VIRARA"},
      {"PID and designation are not trimmed", kDms, "4", "W", "AB1234, m ,39 30 15.1,076 30 15.1",
       DelimLine::Written, "AB1234| M |N393015.1|W0763015.1|HH2|VIRARA"},
      {"tab delimiter", kDms, "4", "W", "AB1234\tM\t39 30 15.1\t076 30 15.1", DelimLine::Written,
       "AB1234|M|N393015.1|W0763015.1|HH2|VIRARA"},
      {"PID of 5", kDms, "4", "W", "AB123,M,39 30 15.1,076 30 15.1", DelimLine::PidNotSixCharacters, nullptr},
      {"PID of 7", kDms, "4", "W", "AB12345,M,39 30 15.1,076 30 15.1", DelimLine::PidNotSixCharacters, nullptr},
      {"a header line", kDms, "4", "W", "PID,NAME,LAT,LON", DelimLine::PidNotSixCharacters, nullptr},
      {"too few fields", kDms, "4", "W", "AB1234,M,39 30 15.1", DelimLine::TooFewFields, nullptr},
      {"empty line", kDms, "4", "W", "", DelimLine::TooFewFields, nullptr},
      {"negative decimal longitude", kDecimal, "4", "W", "AB1234,M,39.5,-76.5", DelimLine::PositionNotValid, nullptr},
      {"decimal that is no number", kDecimal, "4", "W", "AB1234,M,39.5,XY.Z", DelimLine::PositionNotValid, nullptr},
      {"minutes of 60", kDms, "4", "W", "AB1234,M,39 60 15.1,076 30 15.1", DelimLine::PositionNotValid, nullptr},
      {"latitude over 90", kDms, "4", "W", "AB1234,M,95 30 15.1,076 30 15.1", DelimLine::PositionNotValid, nullptr},
      {"empty latitude", kDms, "4", "W", "AB1234,M,,076 30 15.1", DelimLine::PositionNotValid, nullptr},
      {"hemisphere column that is no letter", kHemiColumns, "4", "W", "AB1234,M,NORTH,39 30 15.1,W,076 30 15.1",
       DelimLine::PositionNotValid, nullptr},
  };
  for (const LineCase& c : cases) {
    DelimOptions o;
    // The delimiter is the tab or the semicolon where the line holds one.
    const std::string l = c.line;
    // The tab is looked for first, then the semicolon, and the comma is the fallback. A line such
    // as AB1234;M;39,30,15.12;076,30,15.12 is thus split at its semicolons, and the commas stay
    // inside the angles.
    o.Delimiter = l.find('\t') != std::string::npos ? '\t' : l.find(';') != std::string::npos ? ';' : ',';
    o.Order = c.order;
    o.Technique = c.technique;
    o.Agency = "VIRARA";
    modVornex::HHRecord rec;
    const DelimColumns cols = modVornex::ColumnRoles(c.types);
    EXPECT_EQ(modVornex::ConvertDelimitedLine(c.line, cols, o, rec), c.verdict) << c.what;
    // The record is examined only for lines that are written. Line() ends with CR LF, which the
    // table leaves out.
    if (c.hh) {
      EXPECT_EQ(rec.Line(), std::string(c.hh) + "\r\n") << c.what;
    }
  }
}

TEST(DelimitedColumns, RolesByTheFirstThreeCharacters) {
  DelimColumns c = modVornex::ColumnRoles(
      {"Point number", "Descritption", "PID", "Feature Name", "Lat (DD MM SS.sssss)", "Lon (DDD MM SS.sssss)",
       "Designation", "Rec Agency (XXXXXX)", "GPS Suitable", "Other (ignore)"});
  // Column numbers count from 0. Both "Descritption" at 1 and "Designation" at 6 begin with "Des",
  // so they compete for the same role.
  EXPECT_EQ(c.Pid, 2);
  EXPECT_EQ(c.Designation, 6);  // the later column of a role wins
  EXPECT_EQ(c.Lat, 4);
  EXPECT_EQ(c.Lon, 5);
  // -1 marks a role that no column fills. A missing hemisphere column does not stop the set from
  // being complete.
  EXPECT_EQ(c.LatHemi, -1);
  EXPECT_EQ(c.Highest, 8);  // "GPS" counts, agency and "Other" do not
  EXPECT_TRUE(c.Complete());

  c = modVornex::ColumnRoles(kOneColumn);
  EXPECT_EQ(c.Lat, 2);
  EXPECT_EQ(c.Lon, 2);
  EXPECT_TRUE(c.Complete());

  // Three ways to be incomplete: no designation, no PID, and no types at all. Positions alone are
  // not enough.
  EXPECT_FALSE(modVornex::ColumnRoles({"PID", "Lat (DD MM SS.sssss)", "Lon (DDD MM SS.sssss)"}).Complete());
  EXPECT_FALSE(modVornex::ColumnRoles({"Designation", "LL (NDD MM SS.s WDDD MM SS.s)"}).Complete());
  EXPECT_FALSE(modVornex::ColumnRoles({"", "", "", ""}).Complete());
}

TEST(DelimitedFile, WholeFileWithMixedLineEnds) {
  // The delimiter is left at its default, which has to be the comma for the text below to split.
  DelimOptions o;
  o.Order = "4";
  o.Technique = "W";
  // An empty agency still leaves its place in the line, so each record ends with a bar before CR
  // LF.
  o.Agency = "";
  // The text mixes CR LF, a lone LF, a lone CR and a last line with no ending. Each must end a
  // line, and the output uses CR LF throughout.
  const std::string in =
      "PID,NAME,LAT,LON\r\n"
      "ab1234,smith 2,39 30 15.12345,076 30 15.12345\n"
      "\n"
      "AB1235,WATER TANK,39 31 00.0,076 31 00.0\r"
      "AB1236,BAD,39 30 15.1,-76.5\r\n"
      "AB1237,SHORT\r\n"
      "AB1238,LAST,39 32 00.04,076 32 00.04";
  const modVornex::HHConversion r = modVornex::ConvertDelimitedToHH(in, modVornex::ColumnRoles(kDms), o);
  // Dropped lines are no failure of the conversion, so the error message stays empty.
  EXPECT_EQ(r.ErrMsg, "");
  EXPECT_EQ(r.Output,
            "AB1234|SMITH 2|N393015.1|W0763015.1|HH2|\r\n"
            "AB1235|WATER TANK|N393100.0|W0763100.0|HH2|\r\n"
            "AB1238|LAST|N393200.0|W0763200.0|HH2|\r\n");
  // Of the seven lines three are written. The header, the empty line and the short one are dropped
  // without being counted.
  EXPECT_EQ(r.Records, 3);
  // Counts only AB1236, which has a proper PID and enough fields but a longitude of -76.5 that
  // cannot be read as a position.
  EXPECT_EQ(r.SkippedPositions, 1);
}

TEST(DelimitedFile, ColumnsMissingConvertNothing) {
  const modVornex::HHConversion r = modVornex::ConvertDelimitedToHH(
      "AB1234,39 30 15.1,076 30 15.1\r\n", modVornex::ColumnRoles({"PID", "Lat (DD MM SS.sssss)", "Lon (DDD MM SS.sssss)"}),
      DelimOptions());
  // Without a designation column the whole text is refused with this message, even though its one
  // line has a valid PID and position.
  EXPECT_EQ(r.ErrMsg, modVornex::kIdentifyColumns);
  EXPECT_EQ(r.Output, "");
}

TEST(DelimiterNames, EachNameGivesItsCharacter) {
  for (const auto& d : modVornex::kDelimiterNames)
    EXPECT_EQ(modVornex::DelimiterFromName(d.Name), std::string(1, d.Delimiter)) << d.Name;
  // Blanks after the name do not matter. A text that is not a known name is returned as the
  // delimiter itself, and an empty text stays empty.
  EXPECT_EQ(modVornex::DelimiterFromName("Tab      "), "\t");
  EXPECT_EQ(modVornex::DelimiterFromName("X"), "X");
  EXPECT_EQ(modVornex::DelimiterFromName(""), "");
}

TEST(DelimiterNames, RefusalsOfTheDialog) {
  const std::vector<std::string> slashTypes = {"PID", "", "E/W Hemisphere", "Date Adjusted (MM/DD/YY)"};
  // The types at 2 and 3 both contain a slash, and the lower index is returned. The delimiter must
  // not occur in a chosen format, or values written that way would be split.
  EXPECT_EQ(modVornex::FirstTypeHoldingDelimiter(slashTypes, "/"), 2);
  EXPECT_EQ(modVornex::FirstTypeHoldingDelimiter({"Lat (DD,MM,SS.sssss)"}, ","), 0);
  EXPECT_EQ(modVornex::FirstTypeHoldingDelimiter({"PID", "Lat (DD-MM-SS.sssss)"}, "-"), 1);
  EXPECT_EQ(modVornex::FirstTypeHoldingDelimiter({"PID", "Lat (DD-MM-SS.sssss)"}, ","), -1);
  // No delimiter: the first column that has a type.
  EXPECT_EQ(modVornex::FirstTypeHoldingDelimiter({"", "", "PID"}, ""), 2);
  EXPECT_EQ(modVornex::FirstTypeHoldingDelimiter({"", ""}, ""), -1);

  int i = -1, j = -1;
  // Types 1 and 4 are the same, and their positions come back in i and j in that order. The blanks
  // at 2 and 3 are equal too but do not count.
  EXPECT_TRUE(modVornex::FirstDuplicateType({"PID", "Designation", "", "", "Designation"}, i, j));
  EXPECT_EQ(i, 1);
  EXPECT_EQ(j, 4);
  // "Other (ignore)" may be chosen for several columns, as may no type at all.
  EXPECT_FALSE(modVornex::FirstDuplicateType({"Other (ignore)", "", "Other (ignore)", "", "PID"}, i, j));
}

}  // namespace

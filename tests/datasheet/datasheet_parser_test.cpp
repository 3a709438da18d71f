/*
 * Runs hand-built and fixture lines through ParseDatasheet and checks the fixed-width,
 * blank-padded fields it leaves in the global record CurDesc. Tables hold an input and its
 * expected fields per row. Where only the result matters, ParseAll parses the lines and returns
 * the error text; where it matters what a field held before, the test clears the record, writes a
 * marker such as "q" into it and calls ParseDatasheet itself. CurDesc and the support folder are
 * shared by the tests, so table rows rely on a cleared record and SetUp selects the shipped
 * support files again for each test.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "common/text.h"
#include "parser_test_util.h"

using namespace WriteDesc;
using parsertest::Line;
using parsertest::ParseAll;

namespace {

const std::string P = "KX1234";

// The support folder and the country are global, so they are set anew for each test.
// MissingSupportFileEndsTheParse leaves the folder pointing at a temporary directory, which a test
// run after it in the same process must not inherit.
class Parser : public ::testing::Test {
 protected:
  void SetUp() override {
    parsertest::UseShippedSupport();
    Config::IniCountry = "US";
  }
};

std::vector<std::string> FixtureLines() {
  std::string bytes;
  EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("parser/every_line_kind.dat"), bytes));
  return parsertest::SplitCrLf(bytes);
}

}  // namespace

// One hand-written datasheet with every kind of line the parser reads, compared
// field by field.
TEST_F(Parser, EveryLineKindFieldByField) {
  std::vector<std::string> lines = FixtureLines();
  ClearDescRecord();
  std::string err = "kept";
  // Start 1 is the index just after the "1" line. The three switches turn on the position, mark
  // and description rules, in that order; GuardsOnColumn22AndTheSwitches tries them one by one.
  ParseDatasheet(P, lines, 1, true, true, true, err);
  EXPECT_EQ(err, "kept");  // success leaves the error text as it was
  const DescRecord& d = CurDesc;
  struct F {
    const char* name;
    std::string_view got;
    std::string want;
  } fields[] = {
      {"RecKind", d.RecKind, "R"},
      {"Pid", d.Pid, "KX1234"},
      {"Designation", d.Designation, "STONE TOWER"},
      {"State", d.State, "CA"},
      {"County", d.County, "ORANGE VALLEY"},
      {"Country", d.Country, "US"},
      {"QuadName", d.QuadName, "MILL CREEK"},
      {"QuadYear", d.QuadYear, "1994"},
      {"TypeCodes", d.TypeCodes, "BH"},
      {"HDatum", d.HDatum, "83"},
      {"HDatumTag", d.HDatumTag, "2011"},
      {"Latitude", d.Latitude, "340512.34567"},
      {"LatHemi", d.LatHemi, "N"},
      {"Longitude", d.Longitude, "1181522.12345"},
      {"LonHemi", d.LonHemi, "W"},
      {"HPosSource", d.HPosSource, "A"},
      {"HPosMethod", d.HPosMethod, "G"},
      {"HOrder", d.HOrder, "0"},  // SECOND, then the NETWORK line
      {"HAdjustedBy", d.HAdjustedBy, "ABCSUR"},
      {"HAdjustDate", d.HAdjustDate, "20120601"},
      {"NoHCheck", d.NoHCheck, ""},
      {"VDatum", d.VDatum, "88"},
      {"OrthoHeight", d.OrthoHeight, "123.456"},
      {"VSource", d.VSource, "A"},
      {"VMethod", d.VMethod, "N"},
      {"VAdjustedBy", d.VAdjustedBy, "STGEO"},
      {"VAdjustDate", d.VAdjustDate, "19910301"},
      {"VOrder", d.VOrder, "1"},
      {"VClass", d.VClass, "2"},
      {"NoVCheck", d.NoVCheck, "N"},
      {"EpochDate", d.EpochDate, "2010.00"},
      {"Laplace", d.Laplace, "-1.23"},
      {"DeflecModel", d.DeflecModel, "12"},
      {"EllipHeight", d.EllipHeight, "-28.123"},
      {"EllipDate", d.EllipDate, "20120627"},
      {"EllipStatus", d.EllipStatus, "A"},
      {"EllipMethod", d.EllipMethod, "G"},
      {"EllipDatum", d.EllipDatum, "83"},
      {"EllipOrder", d.EllipOrder, "4"},
      {"EllipClass", d.EllipClass, "1"},
      {"GeoidHeight", d.GeoidHeight, "-32.10"},
      {"GeoidStatus", d.GeoidStatus, "A"},
      {"GeoidModel", d.GeoidModel, "  12"},
      {"DynamicHeight", d.DynamicHeight, "123.321"},
      {"ModeledGravity", d.ModeledGravity, "979714.8"},
      {"SpecialStatus", d.SpecialStatus, "Y"},
      {"SpcZone1", d.SpcZone1, "CA 3"},
      {"SpcZone2", d.SpcZone2, "CA 4"},
      {"SpcZone3", d.SpcZone3, ""},
      {"HasSuperseded", d.HasSuperseded, "Y"},
      {"NetAccN", d.NetAccN, "1.23"},
      {"NetAccE", d.NetAccE, "1.45"},
      {"NetAccEllip", d.NetAccEllip, "2.87"},
      {"LocalAccN", d.LocalAccN, "0.81"},
      {"LocalAccE", d.LocalAccE, "0.92"},
      {"LocalAccEllip", d.LocalAccEllip, "1.76"},
      {"MarkerCode", d.MarkerCode, "DS"},
      {"MonCategory", d.MonCategory, "M"},
      {"SettingCode", d.SettingCode, "36"},
      {"SpecificSetting", d.SpecificSetting, "CONCRETE BRIDGE ABUTMENT"},
      {"Stamping", d.Stamping, "KX 1234 1975"},  // the later block of the PID is not read
      {"MarkLogo", d.MarkLogo, "ORV"},
      {"ProjectionCode", d.ProjectionCode, "R"},
      {"ProjectionAmount", d.ProjectionAmount, "2"},
      {"ProjectionUnits", d.ProjectionUnits, "CM"},
      {"Magnetic", d.Magnetic, "N"},
      {"Stability", d.Stability, "C"},
      {"SatSuitable", d.SatSuitable, "Y"},
      {"SatObsDate", d.SatObsDate, "20011026"},
      {"MonumentedDate", d.MonumentedDate, "1975"},
      {"MonumentedBy", d.MonumentedBy, "ORV"},
      {"LastRecDate", d.LastRecDate, "20150610"},
      {"LastRecBy", d.LastRecBy, "INDIV"},
      {"LastCond", d.LastCond, "P"},
      {"LastRecInit", d.LastRecInit, "JD"},
      {"CorsId", d.CorsId, ""},
      {"Spsn", d.Spsn, ""},
      {"Version", d.Version, VersionStamp(KN_VERSION_MAJOR, KN_VERSION_MINOR, KN_VERSION_REVISION)},
      {"EndMark", d.EndMark, "@"},
  };
  for (const F& f : fields) {
    // Fields are padded with blanks, so the expectation is brought to the same width: "CA 3"
    // becomes "CA 3 " for a five-character zone. PadRight also cuts, so a longer expectation is
    // compared only as far as the field reaches.
    std::string want = Text::PadRight(f.want, f.got.size());
    EXPECT_EQ(std::string(f.got), want) << f.name;
  }
  // An entry takes 18 characters: date 8, condition 1, agency 6, initials 3. "1975" is therefore
  // followed by four blanks and "M", and "ORV" by three blanks before "ABC". The last entry looks
  // shorter because rtrim removes the blanks at the very end.
  EXPECT_EQ(d.History.rtrim(),
            "1975    MORV   ABC"    // initials of the DESCRIBED BY paragraph (same year and agency)
            "1985    GSTGEO JD "    // of the first recovery note
            "20070315GABCSUR   "    // the 2008 note does not match the 2007 entry
            "20150610PINDIV");
  // A row takes 56 characters: PID 6, type letter 1, distance 8, unit 2, direction 9, name 30. The
  // letter is A for the mark named on the UTM line, R for a name with RM, Z for one with AZ MK and
  // N for CHURCH SPIRE, which has neither. A has to win over R: "NORTH RM 3" would be R by its
  // name alone.
  EXPECT_EQ(d.RefMarks.rtrim(),
            // the azimuth mark, named on a trimmed ":UTM" line and holding " RM "
            "KX1235A     1.2KM1234512.3NORTH RM 3                    "
            "KX1236R 12.345  M0451230.1STONE TOWER RM 1              "
            "KX1237Z         M2711005.6RADIO MAST AZ MK              "
            "KX1238N1234.567 M         CHURCH SPIRE");
  EXPECT_EQ(d.DescText.rtrim(),
            "\r\n\r\n"
            "DESCRIBED BY ORVANTHE 1975 (ABC)\r\n"
            "THE STATION IS LOCATED ABOUT 2 KM NORTH OF MILL CREEK ALONG THE HIGHWAY. \r\n\r\n"
            "\r\n\r\n"  // STATION RECOVERY heading
            "\r\n\r\n"
            "RECOVERY NOTE BY STATE GEODETIC SURVEY 1985 (JD)\r\n"
            "RECOVERED IN GOOD CONDITION. "
            "\r\n\r\n\r\n\r\n"
            "RECOVERY NOTE BY ABC SURVEY 2008 (XY)\r\n"
            "MARK FOUND.");
  // Fields no line of the datasheet sets keep their cleared value.
  EXPECT_TRUE(d.NewText.blank());
  EXPECT_TRUE(d.Reserved74.blank());
}

// Each row is one position line parsed by itself. The text in column 69 decides up to three
// fields: ADJUSTED gives source A, SCALED gives S, and the hand-held and GPS texts give O with
// order 4 and method X or W. Without that text, as in the last row, the source is S.
TEST_F(Parser, PositionLayoutsAndSources) {
  struct Case {
    std::string line;
    // The tag is a six-character field read from column 17. "NAD 83(1986)" has its 1 there and
    // gives "1986"; "NAD 83(NSRS2007)" is cut to "NSRS20"; the extra blank in "NAD 83 (1992)"
    // moves the opening parenthesis into column 17, giving "(1992".
    const char *lat, *latH, *lon, *lonH, *tag, *source, *order, *method;
  } cases[] = {
      // value from column 25 (column 26 is a digit)
      {Line(P, '*', {{10, "NAD 83(1986)"}, {22, "-"}, {25, "34 05 12.34567(N)"}, {46, "118 15 22.12345(W)"}, {69, "ADJUSTED"}}),
       "340512.34567", "N", "1181522.12345", "W", "1986", "A", "", ""},
      // a long datum tag puts the hyphen in column 26: value from column 29
      {Line(P, '*', {{10, "NAD 83(NSRS2007)-"}, {29, "41 22 03.12345(S)"}, {47, "071 02 11.54321(E)"}, {69, "SCALED"}}),
       "412203.12345", "S", "0710211.54321", "E", "NSRS20", "S", "", ""},
      // whole seconds: point and decimals blank
      {Line(P, '*', {{10, "NAD 83(1986)"}, {22, "-"}, {25, "34 05 12.     (N)"}, {46, "118 15 22.     (W)"}, {69, "SCALED"}}),
       "340512", "N", "1181522", "W", "1986", "S", "", ""},
      {Line(P, '*', {{10, "NAD 83 (1992)"}, {25, "34 05 12.3    (N)"}, {46, "118 15 22.1    (W)"}, {69, "GPS HAND HELD 1"}}),
       "340512.3", "N", "1181522.1", "W", "(1992", "O", "4", "X"},
      {Line(P, '*', {{10, "NAD 83"}, {25, "34 05 12.3    (N)"}, {46, "118 15 22.1    (W)"}, {69, "DGPS"}}),
       "340512.3", "N", "1181522.1", "W", "", "O", "4", "X"},
      {Line(P, '*', {{10, "NAD 83(1986)"}, {25, "34 05 12.3    (N)"}, {46, "118 15 22.1    (W)"}, {69, "HD_HELD2"}}),
       "340512.3", "N", "1181522.1", "W", "1986", "O", "4", "W"},
      {Line(P, '*', {{10, "NAD 83(1986)"}, {25, "34 05 12.3    (N)"}, {46, "118 15 22.1    (W)"}, {69, "AGPS"}}),
       "340512.3", "N", "1181522.1", "W", "1986", "O", "4", "W"},
      // a line too short for its columns gives what exists
      {Line(P, '*', {{10, "NAD 83(1986)"}, {25, "34 05"}}), "3405", "", "", "", "1986", "S", "", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ParseAll({c.line}), "");
    EXPECT_EQ(CurDesc.Latitude.rtrim(), c.lat) << c.line;
    EXPECT_EQ(CurDesc.LatHemi.rtrim(), c.latH) << c.line;
    EXPECT_EQ(CurDesc.Longitude.rtrim(), c.lon) << c.line;
    EXPECT_EQ(CurDesc.LonHemi.rtrim(), c.lonH) << c.line;
    EXPECT_EQ(CurDesc.HDatumTag.rtrim(), c.tag) << c.line;
    EXPECT_EQ(CurDesc.HDatum.str(), "83");
    EXPECT_EQ(CurDesc.HPosSource.rtrim(), c.source) << c.line;
    EXPECT_EQ(CurDesc.HOrder.rtrim(), c.order) << c.line;
    EXPECT_EQ(CurDesc.HPosMethod.rtrim(), c.method) << c.line;
  }
}

TEST_F(Parser, HeightSourcesAndDatums) {
  struct Case {
    const char *key, *source, *datum, *vs, *vm;
  } cases[] = {
      {"NGVD 29", "ADJUSTED", "29", "A", "N"}, {"NAVD 88", "ADJ UNCH", "88", "B", "N"},
      {"ASVD02", "POSTED", "AS", "P", "N"},    {"PRVD02", "READJUSTED", "PR", "O", "N"},
      {"GUVD04", "N HEIGHT", "GU", "U", "N"},  {"LOCAL TIDAL", "RESET", "LT", "R", "N"},
      {"NAVD 88", "COMPUTED", "88", "O", "N"}, {"NAVD 88", "LEVELING", "88", "H", "N"},
      {"NAVD 88", "N LEVEL", "88", "O", "N"},  {"NAVD 88", "GPS OBS", "88", "S", "G"},
      {"NAVD 88", "VERT ANG", "88", "O", "T"}, {"NAVD 88", "SCALED", "88", "S", ""},
      {"NAVD 88", "U HEIGHT", "88", "U", "N"}, {"NAVD 88", "VERTCON", "88", "V", ""},
      {"NAVD 88", "SOMETHING", "88", "q", "q"},  // unknown text: both unchanged
  };
  for (const Case& c : cases) {
    std::string line = Line(P, '*', {{10, c.key}, {22, "-"}, {29, "123.45"}, {69, c.source}});
    ClearDescRecord();
    // The marker tells a field set to blank from one left alone: SCALED has to blank the method,
    // while SOMETHING has to leave "q" in both. It must be written after ClearDescRecord, which
    // would wipe it.
    CurDesc.VSource = "q";
    CurDesc.VMethod = "q";
    std::string err;
    ParseDatasheet(P, {line}, 0, true, true, true, err);
    EXPECT_EQ(CurDesc.VDatum.str(), c.datum) << line;
    EXPECT_EQ(CurDesc.OrthoHeight.rtrim(), "123.45") << line;
    EXPECT_EQ(CurDesc.VSource.rtrim(), c.vs) << line;
    EXPECT_EQ(CurDesc.VMethod.rtrim(), c.vm) << line;
  }
  // Hyphen in column 26: the height from column 33.
  ParseAll({Line(P, '*', {{10, "NAVD 88(2011)"}, {26, "-"}, {33, "1234.567"}, {69, "LEVELING"}})});
  // The datum with its tag fills columns 10 to 22, so the hyphen moves from column 22 to 26 and
  // the height from 29 to 33, four columns each.
  EXPECT_EQ(CurDesc.OrthoHeight.rtrim(), "1234.567");
}

TEST_F(Parser, OrderAndClassLetters) {
  struct Case {
    std::string line;
    const char *h, *v, *vc, *e, *ec;
  } cases[] = {
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "A"}}), "A", "", "", "", ""},
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "B"}}), "B", "", "", "", ""},
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "FIRST"}}), "1", "", "", "", ""},
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "SECOND"}}), "2", "", "", "", ""},
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "SPECIAL (CORS)"}}), "A", "", "", "", ""},
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "THIRD"}}), "3", "", "", "", ""},
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "FOURTH"}}), "4", "", "", "", ""},
      {Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "ZERO"}}), "", "", "", "", ""},
      {Line(P, ' ', {{10, "VERT ORDER"}, {22, "-"}, {25, "FIRST"}, {35, "CLASS"}, {41, "0"}}), "", "1", "0", "", ""},
      {Line(P, ' ', {{10, "VERT ORDER"}, {22, "-"}, {25, "SECOND"}, {35, "CLASS"}, {41, "II"}}), "", "2", "2", "", ""},
      {Line(P, ' ', {{10, "VERT ORDER"}, {22, "-"}, {25, "THIRD"}, {35, "CLASS"}, {41, "I"}}), "", "3", "1", "", ""},
      {Line(P, ' ', {{10, "VERT ORDER"}, {22, "-"}, {25, "FOURTH"}, {31, "?"}}), "", "4", "?", "", ""},
      {Line(P, ' ', {{10, "VERT ORDER"}, {22, "-"}, {25, "UNKNOWN"}}), "", "", "", "", ""},
      {Line(P, ' ', {{10, "ELLP ORDER"}, {22, "-"}, {25, "FOURTH"}, {35, "CLASS"}, {41, "II"}}), "", "", "", "4", "2"},
      {Line(P, ' ', {{10, "ELLP ORDER"}, {22, "-"}, {25, "FIRST"}, {31, "?"}}), "", "", "", "1", ""},
  };
  for (const Case& c : cases) {
    ParseAll({c.line});
    EXPECT_EQ(CurDesc.HOrder.rtrim(), c.h) << c.line;
    EXPECT_EQ(CurDesc.VOrder.rtrim(), c.v) << c.line;
    EXPECT_EQ(CurDesc.VClass.rtrim(), c.vc) << c.line;
    EXPECT_EQ(CurDesc.EllipOrder.rtrim(), c.e) << c.line;
    EXPECT_EQ(CurDesc.EllipClass.rtrim(), c.ec) << c.line;
  }
  // A NETWORK line after an order line still gives "0"; a hand-held position
  // after it gives "4".
  ParseAll({Line(P, ' ', {{10, "HORZ ORDER"}, {22, "-"}, {25, "FIRST"}}), Line(P, ' ', {{10, "NETWORK"}})});
  EXPECT_EQ(CurDesc.HOrder.str(), "0");
}

TEST_F(Parser, TypeLettersCollectInLineOrderUpToFive) {
  std::vector<std::string> lines;
  // The letters come out as B for CBN, C for CORS, A for FBN, B again for the second CBN and H for
  // HT_MOD. A repeated text is not skipped, and the five characters are then used up, so TIDAL BM
  // and PACS add nothing.
  for (const char* k : {"CBN", "CORS", "FBN", "CBN", "HT_MOD", "TIDAL BM", "PACS"})
    lines.push_back(Line(P, ' ', {{10, k}, {22, "-"}, {24, "This is a station."}}));
  ClearDescRecord();
  CurDesc.TypeCodes = "XX";  // blanked at the start of every parse
  std::string err;
  ParseDatasheet(P, lines, 0, false, false, false, err);
  EXPECT_EQ(CurDesc.TypeCodes.str(), "BCABH");
  // A record that was never cleared holds NULs: they count as blanks.
  std::memset(CurDesc.SpcZone1.c, 0, 5);
  // The record is not cleared between the two calls, so TypeCodes still holds "BCABH" here;
  // blanking it at the start of the parse is what leaves "S" with four blanks. The NULs in
  // SpcZone1 have to pass for an empty zone, or CA 3 would not land in the first field.
  ParseDatasheet(P, {Line(P, ' ', {{10, "SACS"}, {22, "-"}}), Line(P, ';', {{9, "SPC CA 3"}})}, 0, true, true, true, err);
  EXPECT_EQ(CurDesc.TypeCodes.str(), "S    ");
  EXPECT_EQ(CurDesc.SpcZone1.str(), "CA 3 ");
}

TEST_F(Parser, MarkerAndSettingCodes) {
  struct Case {
    std::vector<std::string> lines;
    // HPosMethod is filled from the mark when no other line has set it: DS gives F here, DE gives
    // E, and 65, whose category is L, gives I. The setting code is stored with two digits, so "7"
    // becomes "07" and "2.5" becomes "02". A specific setting of NONE is stored as blank.
    const char *marker, *cat, *setting, *specific, *method;
  } cases[] = {
      {{Line(P, '_', {{9, "MARKER: DD = SURVEY DISK"}}), Line(P, '_', {{9, "SETTING: 7 = SET IN TOP OF CONCRETE"}}),
        Line(P, '_', {{9, "SP_SET: CONCRETE POST"}})},
       "DD", "M", "07", "", ""},  // one digit gets its zero; 07 has no specific setting
      {{Line(P, '_', {{9, "MARKER: DS = TRIANGULATION STATION DISK"}}), Line(P, '_', {{9, "SETTING: 41 = SET IN"}}),
        Line(P, '_', {{9, "SP_SET: STEEL BRIDGE"}})},
       "DS", "M", "41", "STEEL BRIDGE", "F"},
      {{Line(P, '_', {{9, "MARKER: DE = DISK"}}), Line(P, '_', {{9, "SETTING: 30"}}), Line(P, '_', {{9, "SP_SET: ROCK"}})},
       "DE", "M", "30", "ROCK", "E"},
      {{Line(P, '_', {{9, "MARKER: 65 = STACK"}}), Line(P, '_', {{9, "SETTING: 42 ="}}), Line(P, '_', {{9, "SP_SET: NONE"}})},
       "65", "L", "42", "", "I"},
      {{Line(P, '_', {{9, "MARKER: F = FLANGE-ENCASED ROD"}}), Line(P, '_', {{9, "SETTING: 65"}}),
        Line(P, '_', {{9, "SP_SET: ROD IN SLEEVE"}})},
       "F", "M", "65", "ROD IN SLEEVE", ""},
      {{Line(P, '_', {{9, "MARKER: 71 = OTHER"}}), Line(P, '_', {{9, "SETTING: 2.5"}})}, "71", "O", "02", "", ""},
      {{Line(P, '_', {{9, "MARKER: QQ = NOT LISTED"}})}, "QQ", "", "", "", ""},
      // the antenna reference point: no category lookup
      {{Line(P, '_', {{9, "MARKER: 65 = ANTENNA REFERENCE POINT"}})}, "Z", "", "00", "ANTENNA REFERENCE POINT", ""},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ParseAll(c.lines), "");
    EXPECT_EQ(CurDesc.MarkerCode.rtrim(), c.marker) << c.lines[0];
    EXPECT_EQ(CurDesc.MonCategory.rtrim(), c.cat) << c.lines[0];
    EXPECT_EQ(CurDesc.SettingCode.rtrim(), c.setting) << c.lines[0];
    EXPECT_EQ(CurDesc.SpecificSetting.rtrim(), c.specific) << c.lines[0];
    EXPECT_EQ(CurDesc.HPosMethod.rtrim(), c.method) << c.lines[0];
  }
  // The method from the marker only fills a blank one: a hand-held position
  // keeps its "X"; a later "established by" sentence still changes it.
  std::vector<std::string> lines = {
      Line(P, '*', {{10, "NAD 83(1986)"}, {25, "34 05 12.3    (N)"}, {46, "118 15 22.1    (W)"}, {69, "DGPS"}}),
      Line(P, '_', {{9, "MARKER: DS = DISK"}})};
  ParseAll(lines);
  EXPECT_EQ(CurDesc.HPosMethod.str(), "X");
  lines.push_back(Line(P, '.', {{9, "The position was established by VLBI observations."}}));
  // The whole list is parsed again with the sentence at its end, so the position line has given
  // "X" and the marker line has left it alone before the VLBI sentence turns it into "V".
  ParseAll(lines);
  EXPECT_EQ(CurDesc.HPosMethod.str(), "V");
  // Without DoMark the record's own marker fields decide the method.
  ClearDescRecord();
  CurDesc.MonCategory = "L";
  std::string err;
  ParseDatasheet(P, {Line(P, '_', {{9, "MARKER: DS = DISK"}})}, 0, true, false, false, err);
  EXPECT_EQ(CurDesc.MarkerCode.rtrim(), "");
  EXPECT_EQ(CurDesc.HPosMethod.str(), "I");
}

TEST_F(Parser, ProjectionTexts) {
  struct Case {
    const char *text, *code, *amount, *units;
  } cases[] = {
      {"PROJECTION: PROJECTING 15 CENTIMETERS", "P", "15", "CM"},
      {"PROJECTION: PROJECTING 2 FEET", "P", "2", "FT"},
      {"PROJECTION: RECESSED 10 CENTIMETERS", "R", "10", "CM"},
      {"PROJECTION: RECESSED 1 INCH", "R", "1", "FT"},
      {"PROJECTION: FLUSH", "F", "q", "q"},
      {"PROJECTION: UNKNOWN", "q", "q", "q"},
  };
  for (const Case& c : cases) {
    ClearDescRecord();
    // FLUSH sets the code alone and UNKNOWN sets nothing, so the markers must survive in the
    // fields those texts do not touch. With blank fields instead, one that was blanked by mistake
    // would look the same as one left alone.
    CurDesc.ProjectionCode = "q";
    CurDesc.ProjectionAmount = "q";
    CurDesc.ProjectionUnits = "q";
    std::string err;
    ParseDatasheet(P, {Line(P, '_', {{9, c.text}})}, 0, true, true, true, err);
    EXPECT_EQ(CurDesc.ProjectionCode.rtrim(), c.code) << c.text;
    EXPECT_EQ(CurDesc.ProjectionAmount.rtrim(), c.amount) << c.text;
    EXPECT_EQ(CurDesc.ProjectionUnits.rtrim(), c.units) << c.text;
  }
}

TEST_F(Parser, SatelliteLines) {
  struct Case {
    std::vector<std::string> texts;  // "+SATELLITE: SATELLITE OBSERVATIONS - " is added
    // The date forms all end as year, month, day: "06/23/08" is read month first with its year
    // taken as 2008, and "June 2008", having no day, gets 01.
    const char* date;
  } cases[] = {
      {{"June 23, 2008"}, "20080623"},
      {{"20080623"}, "20080623"},      // eight digits year, month, day
      {{"06/23/08"}, "20080623"},
      {{"June 2008"}, "20080601"},
      {{"sometime"}, ""},
      {{"June 23, 2008", "no date"}, "20080623"},  // the last date found stays
      {{"June 23, 2008", "20100102"}, "20100102"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> lines;
    for (const std::string& t : c.texts) lines.push_back(Line(P, '+', {{9, "SATELLITE: SATELLITE OBSERVATIONS - " + t}}));
    ParseAll(lines);
    EXPECT_EQ(CurDesc.SatObsDate.rtrim(), c.date) << c.texts.back();
  }
  // "NOT SUITABLE FOR" contains "SUITABLE FOR", so a plain search for the shorter text would give
  // Y for both of the first two rows.
  struct Suit {
    const char* text;
    const char* want;
  } suits[] = {{"SATELLITE: THE SITE LOCATION WAS REPORTED AS SUITABLE FOR", "Y"},
               {"SATELLITE: THE SITE LOCATION WAS REPORTED AS NOT SUITABLE FOR", "N"},
               {"SATELLITE: NOTHING SAID", ""}};
  for (const Suit& s : suits) {
    ParseAll({Line(P, '_', {{9, s.text}})});
    EXPECT_EQ(CurDesc.SatSuitable.rtrim(), s.want) << s.text;
  }
}

TEST_F(Parser, HistoryConditionsAndFiftyEntries) {
  auto hist = [](const std::string& date, const std::string& cond, const std::string& by) {
    return Line(P, ' ', {{10, "HISTORY"}, {22, "-"}, {24, date}, {33, cond}, {50, by}});
  };
  struct Case {
    const char* cond;
    // A "q" here means that LastCond keeps what it held. SEE DESCRIPTION still counts as a
    // recovery and sets its date and agency, while MONUMENTED and FIRST OBSERVED fill
    // MonumentedDate instead.
    const char* last;
  } cases[] = {{"GOOD", "G"},           {"POOR", "P"},         {"MARK NOT FOUND", "N"}, {"NOT FOUND", "N"},
               {"OTHER", "O"},          {"SEE DESCRIPTION", "q"}, {"MONUMENTED", "q"},  {"FIRST OBSERVED", "q"}};
  for (const Case& c : cases) {
    ClearDescRecord();
    CurDesc.LastCond = "q";
    std::string err;
    ParseDatasheet(P, {hist("20011231", c.cond, "STGEO")}, 0, false, false, false, err);
    EXPECT_EQ(CurDesc.LastCond.str(), c.last) << c.cond;
    bool monumented = std::string(c.cond) == "MONUMENTED" || std::string(c.cond) == "FIRST OBSERVED";
    EXPECT_EQ(CurDesc.MonumentedDate.rtrim(), monumented ? "20011231" : "") << c.cond;
    EXPECT_EQ(CurDesc.LastRecDate.rtrim(), monumented ? "" : "20011231") << c.cond;
    EXPECT_EQ(CurDesc.LastRecBy.rtrim(), monumented ? "" : "STGEO") << c.cond;
    // History itself needs DoDesc.
    EXPECT_TRUE(CurDesc.History.blank());
  }

  // The first line is the column heading and must not become an entry, so 1934 stands at offset 0.
  // The 50 recoveries after it make 51 entries, one more than History keeps.
  std::vector<std::string> lines = {hist("Date", "Condition", "Report By"), hist("1934", "MONUMENTED", "USTAL")};
  for (int i = 1; i <= 50; ++i) lines.push_back(hist(std::to_string(1950 + i), i % 2 ? "GOOD" : "POOR", "AG" + std::to_string(i)));
  ASSERT_EQ(ParseAll(lines), "");
  std::string h = CurDesc.History.str();
  EXPECT_EQ(h.substr(0, 18), "1934    MUSTAL    ");
  EXPECT_EQ(h.substr(18, 18), "1951    GAG1      ");
  // Entry n starts at (n - 1) * 18, so the 50th starts at 882. It comes from i = 49: the year is
  // 1950 + 49 = 1999, and an odd i means GOOD.
  EXPECT_EQ(h.substr(49 * 18, 18), "1999    GAG49     ");  // the 50th entry; the 51st is not kept
  // The recovery for i = 50 found no room in History, yet it still sets the fields of the latest
  // recovery: 2000, AG50 and, i being even, POOR.
  EXPECT_EQ(CurDesc.LastRecDate.rtrim(), "2000");
  EXPECT_EQ(CurDesc.LastRecBy.rtrim(), "AG50");
  EXPECT_EQ(CurDesc.LastCond.str(), "P");
  EXPECT_EQ(CurDesc.MonumentedBy.rtrim(), "USTAL");
}

TEST_F(Parser, ParagraphHeadersGiveInitialsToTheirHistoryEntry) {
  auto hist = [](const std::string& date, const std::string& cond, const std::string& by) {
    return Line(P, ' ', {{10, "HISTORY"}, {22, "-"}, {24, date}, {33, cond}, {50, by}});
  };
  auto desc = [](const std::string& t) { return Line(P, '\'', {{9, t}}); };
  // The first header goes with the first history entry, the second with the second, and gives its
  // initials only when agency and year agree. ORVANTHE is looked up as ORV and matches 1975, so AB
  // goes in; 1986 is not 1985, so CD is dropped; the third header has no entry to go to.
  std::vector<std::string> lines = {hist("1975", "MONUMENTED", "ORV"), hist("1985", "GOOD", "STGEO"),
                                    desc("RECOVERY NOTE BY ORVANTHE 1975 (AB)"),  // before any DESCRIBED BY: paragraph 1
                                    desc("RECOVERY NOTE BY STATE GEODETIC SURVEY 1986 (CD)"),  // wrong year
                                    desc("RECOVERY NOTE BY ABC SURVEY 1990 (EF)")};            // beyond the entries
  ASSERT_EQ(ParseAll(lines), "");
  EXPECT_EQ(CurDesc.History.rtrim(), "1975    MORV   AB 1985    GSTGEO");
  EXPECT_EQ(CurDesc.LastRecInit.str(), "AB ");
}

TEST_F(Parser, DescriptionTextKeepsItsNewestEnd) {
  std::vector<std::string> lines = {Line(P, '\'', {{9, "DESCRIBED BY ORVANTHE 1975"}})};
  // Each line is 49 characters long ("LINE ", four digits and 40 full stops), so 200 of them need
  // at least 9800, twice what DescText holds.
  for (int i = 0; i < 200; ++i) lines.push_back(Line(P, '\'', {{9, "LINE " + std::to_string(1000 + i) + std::string(40, '.')}}));
  lines.push_back(Line(P, '\'', {{9, "THE END"}}));
  ASSERT_EQ(ParseAll(lines), "");
  std::string t = CurDesc.DescText.str();
  // No padding follows: the last eight characters of the 4900 are "THE END" and the blank put
  // after a line. What had to go is therefore the oldest text, at the front.
  EXPECT_EQ(t.substr(4900 - 8), "THE END ");
  EXPECT_EQ(t.find("DESCRIBED"), std::string::npos);
  // Columns 9-80 only.
  ParseAll({Line(P, '\'', {{9, std::string(72, 'A') + "BEYOND"}})});
  EXPECT_EQ(CurDesc.DescText.rtrim(), std::string(72, 'A'));
}

// The sentence may run over several lines; the agency stands between "adjusted by the" and " in ",
// and the date follows. "ABC" and "Survey" on two lines must join with exactly one blank to be
// found as ABCSUR. Dates are stored as year, month, day: "1/2/92" becomes 19920102, and "June
// 1991", having no day, 19910601.
TEST_F(Parser, AdjustmentSentences) {
  auto note = [](const std::string& t) { return Line(P, '.', {{9, t}}); };
  struct Case {
    std::vector<std::string> lines;
    const char *hBy, *hDate, *vBy, *vDate;
  } cases[] = {
      {{note("The horizontal coordinates were established by GPS observations"),
        note("and adjusted by the State Geodetic Survey in February 2007.")},
       "STGEO", "20070201", "", ""},
      // a name wrapped onto the next line, the first line without a trailing blank
      {{note("The horizontal coordinates were established by GPS observations"), note("and adjusted by the ABC"),
        note("Survey in 06/15/2010.")},
       "ABCSUR", "20100615", "", ""},
      // the next text begins with a blank, or the line ends in one: no second blank
      {{note("The horizontal coordinates were established by GPS observations"), note("and adjusted by the ABC"),
        note(" Survey in 06/15/2010.")},
       "ABCSUR", "20100615", "", ""},
      {{note("The horizontal coordinates were established by GPS observations"), note("and adjusted by the ABC "),
        note("Survey in 06/15/2010.")},
       "ABCSUR", "20100615", "", ""},
      // not a date: unchanged; unknown agency: blank
      {{note("The horizontal coordinates were established by GPS observations"),
        note("and adjusted by the Nobody Known in the year of the flood.")},
       "", "q", "", ""},
      {{note("The orthometric height was determined by differential leveling"),
        note("and adjusted by the ORVANTHE in June 1991.")},
       "", "q", "ORV", "19910601"},
      // each sentence gets its own agency
      {{note("The horizontal coordinates were established by GPS observations"),
        note("and adjusted by the Orvanthe in March 2011."),
        note("The orthometric height was determined by differential leveling"),
        note("and adjusted by the State Geodetic Survey in 1/2/92.")},
       "ORV", "20110301", "STGEO", "19920102"},
      // " in " before the agency name gives no name (and no failure)
      {{note("The horizontal coordinates were established by GPS"),
        note("in 2001 and adjusted by the ORVANTHE.")},
       "", "q", "", ""},
  };
  for (const Case& c : cases) {
    ClearDescRecord();
    // The marker tells a date left alone from one blanked. "the year of the flood" is no date and
    // must leave "q", and so must a sentence about the orthometric height, which concerns the V
    // fields alone.
    CurDesc.HAdjustDate = "q";
    std::string err;
    ParseDatasheet(P, c.lines, 0, true, true, true, err);
    ASSERT_EQ(err, "");
    // The messages print lines[1] because many rows share the same first line, so each row needs
    // at least two lines.
    EXPECT_EQ(CurDesc.HAdjustedBy.rtrim(), c.hBy) << c.lines[1];
    EXPECT_EQ(CurDesc.HAdjustDate.rtrim(), c.hDate) << c.lines[1];
    EXPECT_EQ(CurDesc.VAdjustedBy.rtrim(), c.vBy) << c.lines[1];
    EXPECT_EQ(CurDesc.VAdjustDate.rtrim(), c.vDate) << c.lines[1];
  }
}

// Sentences known by their text at column 8, and the CORS identifier: the text
// one column later, or cut short, sets nothing.
TEST_F(Parser, SentencesAtColumnEightAndCorsId) {
  struct Case {
    // Line puts its character in column 8, so with '.' the sentence begins there with its full
    // stop. In the second row that character is a blank and the full stop moves to column 9, which
    // has to set nothing. Capitals count too: "special status" does not pass for SPECIAL STATUS.
    std::string line;
    const char* noH;
    const char* special;
    const char* noV;
    const char* cors;
  } cases[] = {
      {Line(P, '.', {{9, "No horizontal observational check was made"}}), "N", "", "", ""},
      {Line(P, ' ', {{9, ".No horizontal observational check"}}), "", "", "", ""},
      {Line(P, '.', {{9, "No horizontal observational chec"}}), "", "", "", ""},
      {Line(P, '.', {{9, "This is a SPECIAL STATUS position."}}), "", "Y", "", ""},
      {Line(P, '.', {{9, "This is a special status position."}}), "", "", "", ""},
      {Line(P, '.', {{9, "No vertical observational check"}}), "", "", "N", ""},
      {Line(P, '.', {{9, " No vertical observational check"}}), "", "", "", ""},
      {Line(P, ' ', {{10, "CORS_ID"}, {22, "-"}, {25, "ABCD"}}), "", "", "", "ABCD"},
      {Line(P, ' ', {{10, "CORS_ID"}, {22, "-"}, {25, "AB"}}), "", "", "", "AB"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(ParseAll({c.line}), "");
    EXPECT_EQ(CurDesc.NoHCheck.rtrim(), c.noH) << c.line;
    EXPECT_EQ(CurDesc.SpecialStatus.rtrim(), c.special) << c.line;
    EXPECT_EQ(CurDesc.NoVCheck.rtrim(), c.noV) << c.line;
    EXPECT_EQ(CurDesc.CorsId.rtrim(), c.cors) << c.line;
  }
}

TEST_F(Parser, ZonesAndReferenceRows) {
  std::vector<std::string> lines;
  // CA 3 comes twice but takes one field. CA 3, CA 4, NV 1, AZ 2 and OR 5 then fill the five
  // zones, and WA 6 finds none free. TypeCodes differs in this: it keeps repeats.
  for (const char* z : {"CA 3", "CA 3", "CA 4", "NV 1", "AZ 2", "OR 5", "WA 6"})
    lines.push_back(Line(P, ';', {{9, std::string("SPC ") + z}, {22, "-"}}));
  lines.push_back(Line(P, ':', {{9, "UTM  11"}, {22, "-"}, {25, "NORTH AZ MK"}}));
  // These 25 rows and the azimuth mark after them make 26, two more than RefMarks keeps. Being
  // named on the UTM line gives that mark no precedence: it comes last and is dropped.
  for (int i = 0; i < 25; ++i)
    lines.push_back(Line(P, '|', {{10, "KX" + std::to_string(2000 + i) + " OLD RM " + std::to_string(i)}, {52, "   1.5"}, {68, "0000000.0"}}));
  lines.push_back(Line(P, '|', {{10, "KX3000 NORTH AZ MK"}}));
  ASSERT_EQ(ParseAll(lines), "");
  EXPECT_EQ(CurDesc.SpcZone1.str(), "CA 3 ");
  EXPECT_EQ(CurDesc.SpcZone2.str(), "CA 4 ");
  EXPECT_EQ(CurDesc.SpcZone5.str(), "OR 5 ");  // the sixth different zone is dropped
  std::string r = CurDesc.RefMarks.str();
  EXPECT_EQ(r.substr(0, 56), "KX2000R   1.5   M0000000.0OLD RM 0                      ");
  // The 24th row starts at 23 * 56 = 1288 and comes from i = 23, hence KX2023.
  EXPECT_EQ(r.substr(23 * 56, 6), "KX2023");  // the 24th row; the 25th and later are not kept

  // Distances marked APPROX are in kilometres.
  ParseAll({Line(P, '|', {{10, "KX1235 WATER TANK"}, {53, "APPROX. 12 KM"}, {68, "1234512.3"}})});
  EXPECT_EQ(CurDesc.RefMarks.rtrim(), "KX1235N     12.KM1234512.3WATER TANK");
}

TEST_F(Parser, GuardsOnColumn22AndTheSwitches) {
  // Without "-" in column 22 these lines change nothing.
  std::vector<std::string> noDash = {
      Line(P, ' ', {{10, "LAPLACE CORR"}, {32, "-1.23"}}), Line(P, ' ', {{10, "ELLIP HEIGHT"}, {26, "12.3"}}),
      Line(P, ' ', {{10, "GEOID HEIGHT"}, {26, "12.3"}}), Line(P, ' ', {{10, "DYNAMIC HT"}, {31, "12.3"}}),
      Line(P, ' ', {{10, "MODELED GRAV"}, {28, "979,000.1"}})};
  ParseAll(noDash);
  EXPECT_TRUE(CurDesc.Laplace.blank() && CurDesc.EllipHeight.blank() && CurDesc.GeoidHeight.blank() &&
              CurDesc.GeoidStatus.blank() && CurDesc.DynamicHeight.blank() && CurDesc.ModeledGravity.blank());

  // The ellipsoid date with "??" as its day is the first of its month; EGM96.
  ParseAll({Line(P, ' ', {{10, "ELLIP HEIGHT"}, {22, "-"}, {26, "12.3"}, {59, "06/?\?/12"}}),
            Line(P, ' ', {{10, "GEOID HEIGHT"}, {22, "-"}, {26, "-30.1"}, {69, "EGM96"}})});
  EXPECT_EQ(CurDesc.EllipDate.str(), "20120601");
  EXPECT_TRUE(CurDesc.EllipStatus.blank());
  EXPECT_EQ(CurDesc.GeoidModel.str(), "EG96");

  // Each switch off leaves its rules' fields alone; history is read regardless.
  std::vector<std::string> lines = FixtureLines();
  struct Sw {
    bool pos, mark, desc;
  } sws[] = {{false, false, false}, {true, false, false}, {false, true, false}, {false, false, true}};
  for (const Sw& s : sws) {
    ClearDescRecord();
    std::string err;
    ParseDatasheet(P, lines, 1, s.pos, s.mark, s.desc, err);
    ASSERT_EQ(err, "");
    EXPECT_EQ(CurDesc.Designation.rtrim(), "STONE TOWER");
    EXPECT_EQ(CurDesc.NetAccN.rtrim(), "1.23");
    EXPECT_EQ(CurDesc.LastRecDate.rtrim(), "20150610");
    // Comparing with the switch tests both directions: with pos on, the latitude has to be set,
    // and with pos off it has to be blank. County and Stamping follow the mark switch, DescText
    // and History the description switch. The three fields checked before these depend on no
    // switch.
    EXPECT_EQ(!CurDesc.Latitude.blank(), s.pos);
    EXPECT_EQ(!CurDesc.HAdjustedBy.blank(), s.pos);
    EXPECT_EQ(!CurDesc.RefMarks.blank(), s.pos);
    EXPECT_EQ(!CurDesc.County.blank(), s.mark);
    EXPECT_EQ(!CurDesc.Stamping.blank(), s.mark);
    EXPECT_EQ(!CurDesc.DescText.blank(), s.desc);
    EXPECT_EQ(!CurDesc.History.blank(), s.desc);
  }
}

TEST_F(Parser, FrameWhichLinesAreRead) {
  std::vector<std::string> lines = FixtureLines();
  struct Case {
    std::string pid;
    // The index of the first line looked at. With 5 the parse still meets KX1234 and reports no
    // error, but the designation line lies before that index, so the field stays blank. With 101
    // the search begins past the first block and finds the later one. A negative start gives the
    // same result as 0.
    long start;
    const char* err;
    const char* designation;
  } cases[] = {
      {"KX1234", 1, "", "STONE TOWER"},
      {"KX1234", 0, "", "STONE TOWER"},                 // the "1" line itself is skipped
      {"KX1234", 5, "", ""},                            // lines before the start are never read
      {"KX9999", 1, "", "OTHER MARK"},                  // found in the second datasheet
      {"KX1234", 101, "", "A LATER BLOCK OF THE SAME PID"},
      {"ZZ0000", 1, "Data not found!", ""},
      {"KX1234", 100000, "Data not found!", ""},
      {"KX1234", -5, "", "STONE TOWER"},
  };
  for (const Case& c : cases) {
    ClearDescRecord();
    std::string err;
    ParseDatasheet(c.pid, lines, c.start, true, true, true, err);
    EXPECT_EQ(err, c.err) << c.pid << " " << c.start;
    EXPECT_EQ(CurDesc.Designation.rtrim(), c.designation) << c.pid << " " << c.start;
    if (!std::string(c.err).empty()) {
      // Only the first step's fields are set.
      DescRecord fresh;
      // The whole record is compared with a cleared one in which RecKind alone is set, so a PID or
      // another field filled before the search failed would show up.
      ClearDescRecord(fresh);
      fresh.RecKind = "R";
      EXPECT_EQ(CurDesc.Text(), fresh.Text());
    }
  }
}

TEST_F(Parser, MissingSupportFileEndsTheParse) {
  parsertest::TempDir dir;
  parsertest::UseSupportFolder(dir.Str());  // neither support file there
  std::vector<std::string> lines = FixtureLines();
  ClearDescRecord();
  std::string err;
  // The parse works in line order and ends at the first line that needs a missing file. Fields set
  // by earlier lines stay, so the record is left partly filled, and code that uses CurDesc has to
  // look at err first.
  ParseDatasheet(P, lines, 1, true, true, true, err);
  EXPECT_NE(err.find("contrib.dat"), std::string::npos) << err;
  EXPECT_EQ(CurDesc.Latitude.rtrim(), "340512.34567");  // set before the failure
  EXPECT_TRUE(CurDesc.HAdjustDate.blank());              // the failing line's date
  EXPECT_TRUE(CurDesc.DescText.blank());
  EXPECT_TRUE(CurDesc.History.blank());

  // The contributor file alone: the marker line needs the category file.
  parsertest::WriteFile(dir.Path / "Contrib.dat", "AORV   ORVANTHE\r\n");
  // The same folder is still in use, now with one agency in its file: the adjustment line gets
  // through, and the parse ends later, at the marker line.
  ClearDescRecord();
  // A successful parse leaves err as it was, so the old message is cleared to make sure that the
  // next one comes from this call.
  err.clear();
  ParseDatasheet(P, lines, 1, true, true, true, err);
  EXPECT_NE(err.find("Monument_Category.dat"), std::string::npos) << err;
  // Two outcomes are accepted: the marker code may be stored before the category lookup fails, or
  // not at all. Stamping has to be blank in either case.
  EXPECT_TRUE(CurDesc.MarkerCode.blank() || CurDesc.MarkerCode == "DS");
  EXPECT_TRUE(CurDesc.Stamping.blank());
  EXPECT_TRUE(CurDesc.DescText.blank());
}

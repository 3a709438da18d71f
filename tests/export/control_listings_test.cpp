// The control listings: the tab-to-column rule, the lines and headers column by
// column, and the finished file (empty, one mark, several marks, wrapped lines).
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "export/control_listings.h"
#include "export_test_util.h"

namespace {

using Export::ColumnWriter;
using Export::StationInput;
using Export::StationValues;

// A line with each text at its 1-based column, blanks between.
std::string Placed(std::initializer_list<std::pair<int, std::string>> items) {
  std::string l;
  for (const auto& [col, text] : items) {
    const std::size_t at = static_cast<std::size_t>(col - 1);
    if (l.size() < at + text.size()) l.resize(at + text.size(), ' ');
    l.replace(at, text.size(), text);
  }
  return l;
}

WriteDesc::DescRecord Mark() {
  WriteDesc::DescRecord r = exporttest::BlankRecord();
  r.Pid = "AB1234";
  r.Designation = "A DESIGNATION THAT IS LONGER THAN THIRTY CHARACTERS";
  r.HDatum = "83";
  r.HDatumTag = "1986";
  r.HOrder = "1";
  r.VDatum = "88";
  r.VOrder = "2";
  r.VClass = "0";
  r.Stability = "C";
  r.SatSuitable = "Y";
  r.MonumentedDate = "19340101";
  r.LastRecDate = "19950607";
  r.LastCond = "G";
  return r;
}

StationValues Values() {
  StationValues v;
  v.HasHoriz = v.HasVert = true;
  v.LatDmsText = "39 04 53.12345";
  v.LonDmsText = "077 09 12.34567";
  v.SpcNorth = 150123.4565;
  v.SpcEast = 390456.789;
  v.SpcNorthText = "  150123.457 ";
  v.SpcEastText = "  390456.789";
  v.StationElev = 123.456f;
  v.PhotoMark = 'Y';
  return v;
}

TEST(ColumnWriter, TabFillsSkipsOrWraps) {
  ColumnWriter w;
  w.Tab(1);  // at column 1 already: nothing
  w.Put("ABC");
  w.Tab(4);  // the next character falls in column 4 already
  w.Put("D");
  w.Tab(8);
  w.Put("EFGHIJ");  // columns 8-13
  w.Tab(10);        // passed: a new line, blanks up to column 10
  w.Put("K");
  EXPECT_EQ(w.Text(), "ABCD   EFGHIJ\r\n         K");
  EXPECT_EQ(w.Column(), 11u);
}

TEST(ControlListings, HorizontalLineColumnByColumn) {
  const WriteDesc::DescRecord r = Mark();
  const StationValues v = Values();
  const StationInput s{1, "AB1234", r, v};
  EXPECT_EQ(Export::HclListingLine(s),
            Placed({{1, "A DESIGNATION THAT IS LONGER T"},
                    {32, "AB1234"},
                    {40, "83(1986  )"},  // a short tag keeps its blanks inside the parentheses
                    {55, "39 04 53.12345"},
                    {71, "077 09 12.34567"},
                    {88, "1"},
                    {91, "  150123.457   390456.789"},
                    {116, "C"},
                    {118, "Y"},
                    {120, "1934"},
                    {125, "1995"},
                    {129, "G"},
                    {131, "Y"},
                    {133, " "}}));
}

TEST(ControlListings, VerticalLineColumnByColumn) {
  const WriteDesc::DescRecord r = Mark();
  StationValues v = Values();
  const StationInput s{1, "AB1234", r, v};
  const std::string tail = Placed({{119, "C"}, {121, "Y"}, {123, "1934"}, {128, "1995"}, {132, "G"}, {134, "Y"}, {136, " "}});
  std::string head = Placed({{1, "A DESIGNATION THAT IS LONGER T"},
                             {32, "AB1234"},
                             {40, "88"},
                             {50, "39 04 53.12"},  // the first 11 and 12 characters
                             {63, "077 09 12.34"},
                             {76, "2 0"}});
  EXPECT_EQ(Export::VclListingLine(s, 1.0, false),
            head + Placed({{81, " 150123   390457  "}, {99, " 123.456"}}).substr(head.size()) + tail.substr(106));
  // Elevation in US survey feet; grid in feet.
  EXPECT_EQ(Export::VclListingLine(s, 3937.0 / 1200.0, true).substr(80, 26),
            std::string(" 492530  ") + "1281024  " + " 405.039");
  // No grid (a value of 0): no grid texts and no elevation; columns 81-118 blank.
  v.SpcEast = 0;
  EXPECT_EQ(Export::VclListingLine(s, 1.0, false), head + tail.substr(head.size()));
}

TEST(ControlListings, AGridNorthOfTenMillionUnitsPushesTheElevationToANewLine) {
  const WriteDesc::DescRecord r = Mark();
  StationValues v = Values();
  v.SpcNorth = 12345678;  // "12345678  ": ten characters
  const StationInput s{1, "AB1234", r, v};
  const std::string text = Export::VclListingLine(s, 1.0, false);
  const std::size_t wrap = text.find("\r\n");
  ASSERT_NE(wrap, std::string::npos);
  EXPECT_EQ(text.substr(80, wrap - 80), "12345678   390457  ");  // east shifted one column right
  EXPECT_EQ(text.substr(wrap + 2, 106), std::string(98, ' ') + " 123.456");
}

TEST(ControlListings, HeadersInFeetAndMetres) {
  const std::string hm = Export::HclHeader(false), hf = Export::HclHeader(true);
  EXPECT_EQ(hm, Placed({{1, "DESIGNATION"}, {32, "PID"}, {40, "DATUM"}, {55, "LATITUDE"}, {71, "LONGITUDE"}, {88, "O"},
                        {91, "NORTH (M)"}, {103, "EAST (M)"}, {116, "M G SET  REC C P S"}}));
  EXPECT_EQ(hf.substr(90, 25), "NORTH (FT)  EAST (FT)    ");
  // The header letters stand over their columns.
  for (auto [col, letter] : {std::pair{116, 'M'}, {118, 'G'}, {120, 'S'}, {125, 'R'}, {129, 'C'}, {131, 'P'}, {133, 'S'}})
    EXPECT_EQ(hm[static_cast<std::size_t>(col - 1)], letter) << col;

  const std::string vm = Export::VclHeader(false, false), vf = Export::VclHeader(true, true);
  EXPECT_EQ(vm, Placed({{1, "DESIGNATION"}, {32, "PID"}, {40, "DATUM"}, {50, "LATITUDE"}, {63, "LONGITUDE"}, {76, "O C"},
                        {81, "NORTH M"}, {90, "EAST M"}, {100, "88-ELEV (METERS)   M G SET  REC C P S"}}));
  EXPECT_EQ(vf.substr(80, 33), "NORTH FT EAST FT   88-ELEV (FEET)");
  for (const std::string& h : {vm, vf})
    for (auto [col, letter] : {std::pair{119, 'M'}, {121, 'G'}, {123, 'S'}, {128, 'R'}, {132, 'C'}, {134, 'P'}, {136, 'S'}})
      EXPECT_EQ(h[static_cast<std::size_t>(col - 1)], letter) << col;
}

TEST(ControlListings, TheFinishedFile) {
  EXPECT_EQ(Export::ListingText("HEAD", {}), "");
  EXPECT_EQ(Export::ListingText("HEAD", {"ONLY"}), "HEAD\r\nONLY\r\n\r\n");
  EXPECT_EQ(Export::ListingText("HEAD", {"CHARLIE", "ALPHA", "BRAVO"}), "HEAD\r\n\r\nALPHA\r\nBRAVO\r\nCHARLIE\r\n");
  // A mark whose line wrapped keeps its second line under it, sorted by its first.
  EXPECT_EQ(Export::ListingText("HEAD", {"CHARLIE\r\n      MORE", "ALPHA", "DELTA"}),
            "HEAD\r\n\r\nALPHA\r\nCHARLIE\r\n      MORE\r\nDELTA\r\n");
  EXPECT_EQ(Export::ListingText("HEAD", {"ONE\r\n   WRAPPED"}), "HEAD\r\nONE\r\n   WRAPPED\r\n\r\n");
}

}  // namespace

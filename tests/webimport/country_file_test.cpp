// Country.dat: the shipped file, the state and county picks and the county
// code lookup.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <unistd.h>

#include "common/text.h"
#include "core/fixture_path.h"
#include "webimport/country_file.h"

using namespace WebImport;
namespace fs = std::filesystem;

namespace {

std::string Shipped() { return testsupport::SupportPath("Country.dat"); }

class CountryFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("kn_country_" + std::to_string(::getpid()));
    fs::create_directories(dir_);
    WriteDesc::ResetCountyCodeCache();
  }
  void TearDown() override {
    fs::remove_all(dir_);
    WriteDesc::ResetCountyCodeCache();
  }
  std::string Write(const std::string& text) {
    const std::string path = (dir_ / "Country.dat").string();
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    return path;
  }
  fs::path dir_;
};

// A small file: a second country, a state given twice and a state outside the US block.
const std::string kSmall =
    "RA  US UNITED STATES\r\n"
    "RB  MD MARYLAND\r\n"
    "RC  021 FREDERICK\r\n"
    "RC  031 MONTGOMERY  \r\n"
    "RB  MD MARYLAND AGAIN\r\n"
    "RC  999 SECOND BLOCK\r\n"
    "RA  CA CANADA\r\n"
    "RB  ON ONTARIO\r\n"
    "RC  001 OTTAWA\r\n"
    "   RB  QC QUEBEC  \r\n"
    "RC  002 MONTREAL\r\n";

}  // namespace

TEST_F(CountryFileTest, ShippedFileHoldsEveryStateAndCounty) {
  std::string text, err;
  ASSERT_TRUE(ReadCountryFile(Shipped(), text, err)) << err;
  const std::vector<std::string> lines = Text::SplitCrLf(text);
  ASSERT_EQ(lines.size(), 3294u);  // 3293 lines and the empty text after the last CR LF
  EXPECT_EQ(lines[0], "RA  US UNITED STATES");
  EXPECT_TRUE(lines.back().empty());
  const std::vector<std::string> states = StateEntries(text);
  ASSERT_EQ(states.size(), 57u);
  EXPECT_EQ(states.front(), "AK ALASKA");
  EXPECT_EQ(states.back(), "WY WYOMING");
  std::set<std::string> seen;
  for (const std::string& s : states) {
    EXPECT_TRUE(seen.insert(StateOfEntry(s)).second) << s;
    if (seen.size() > 1) {
      EXPECT_LT(*std::prev(seen.end(), 2), StateOfEntry(s));  // by abbreviation
    }
  }
  const std::vector<std::string> md = CountyEntries(text, "MD");
  ASSERT_EQ(md.size(), 24u);
  EXPECT_EQ(md[0], "ALLEGANY");
  EXPECT_EQ(md[3], "BALTIMORE CITY");  // only a final " County" is dropped
  for (const std::string& line : lines)
    for (char c : line) ASSERT_TRUE(c >= ' ' && c <= '~') << line;  // ASCII
  std::string fips;
  WriteDesc::GetCountyCode(Shipped(), "MD", "FREDERICK", fips);
  EXPECT_EQ(fips, "021");
  WriteDesc::GetCountyCode(Shipped(), "MD", "BALTIMORE CITY", fips);
  EXPECT_EQ(fips, "510");
  WriteDesc::GetCountyCode(Shipped(), "VA", "FREDERICK", fips);
  EXPECT_EQ(fips, "069");
}

TEST_F(CountryFileTest, PicksReadTrimmedLinesAndABlockEndsAtTheNextStateOrCountry) {
  EXPECT_EQ(StateEntries(kSmall),
            (std::vector<std::string>{"MD MARYLAND", "MD MARYLAND AGAIN", "ON ONTARIO", "QC QUEBEC"}));
  // The second MD line ends the first block and is not taken as a block start.
  EXPECT_EQ(CountyEntries(kSmall, "MD"), (std::vector<std::string>{"FREDERICK", "MONTGOMERY"}));
  EXPECT_EQ(CountyEntries(kSmall, "QC"), (std::vector<std::string>{"MONTREAL"}));
  EXPECT_TRUE(CountyEntries(kSmall, "XX").empty());
}

TEST_F(CountryFileTest, CountyCodeLookup) {
  const std::string path = Write(kSmall);
  struct Case {
    const char* state;
    const char* county;
    const char* fips;
  } cases[] = {
      {"MD", "MONTGOMERY", "031"},     // trailing blanks of the line ignored
      {"MD", "SECOND BLOCK", "999"},   // any RB line of the state
      {"MD", "Frederick", ""},         // exact case
      {"ON", "OTTAWA", "001"},         // not in the US block: the scan starts at the first line
      {"MD", "OTTAWA", ""},
      {"M", "FREDERICK", ""},
  };
  for (const Case& c : cases) {
    std::string fips = "old";
    WriteDesc::GetCountyCode(path, c.state, c.county, fips);
    EXPECT_EQ(fips, c.fips) << c.state << " " << c.county;
  }
  // Read once: a change of the file is not seen until the cache is reset.
  Write("RA  US UNITED STATES\r\nRB  MD MARYLAND\r\nRC  777 FREDERICK\r\n");
  std::string fips;
  WriteDesc::GetCountyCode(path, "MD", "FREDERICK", fips);
  EXPECT_EQ(fips, "021");
  WriteDesc::ResetCountyCodeCache();
  WriteDesc::GetCountyCode(path, "MD", "FREDERICK", fips);
  EXPECT_EQ(fips, "777");
}

TEST_F(CountryFileTest, MissingFile) {
  const std::string path = (dir_ / "none.dat").string();
  std::string text = "x", err;
  EXPECT_FALSE(ReadCountryFile(path, text, err));
  EXPECT_EQ(err, "File not found: " + path);
  EXPECT_TRUE(text.empty());
  std::string fips = "x";
  WriteDesc::GetCountyCode(path, "MD", "FREDERICK", fips);
  EXPECT_EQ(fips, "");
}

// Listing reports: exact texts from index lines and the entries asked for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datasheet/mark_index.h"
#include "listing_fixture.h"
#include "views/listing_reports.h"

using ListingReports::Report;

using namespace listingtest;


TEST(ListingReport, RowAndHeaderColumns) {
  const std::string row = Row("TOWER", "AB0001", "ADAMS");
  // Designation 30, PID 6 and county 23 characters with two blanks between them make 30 + 2 + 6 +
  // 2 + 23 = 63. The PID thus starts at offset 32 and the county at 40, the offsets checked in the
  // header below.
  EXPECT_EQ(row, "TOWER" + std::string(25, ' ') + "  AB0001  ADAMS" + std::string(18, ' '));
  EXPECT_EQ(row.size(), 63u);
  EXPECT_EQ(ListingReports::HeaderLine(), kHeader);
  EXPECT_EQ(kHeader.find("PID"), 32u);     // column 33
  EXPECT_EQ(kHeader.find("County"), 40u);  // column 41
}

// A mark exactly as old as the limit counts as not searched for: 2024 - 2014 = 10 is listed for 10
// years. Rows sort by character code, so a leading blank comes first and TOWER comes before alpha.
// An empty agency takes marks of all agencies. In the captions the place before the number holds
// its sign, which gives "Last 10" but "Last-5".
TEST(ListingReport, EachReportsExactText) {
  struct Case {
    Report report;
    ListingReports::Query q;
    std::string caption;
    std::string text;  // empty: none found
  } cases[] = {
      {Report::PhotoList, {}, "Photo List", Text("Photos", {Row("TOWER", "AB0001", "ADAMS")})},
      {Report::SketchList, {}, "Sketch List", Text("Sketches", {Row("ALPHA", "AB0002", "ADAMS")})},
      // 2024: 2020 is 4 years back, 2014 ten, AB0004 has no year (year 0); not-found marks never.
      {Report::NotSearched, {10, "", 2024}, "List of Marks Not Searcher For in the Last 10 Years",
       Text("Not Recently Searched For Marks",
            {Row(" BLANKFIRST", "AB0004", "ADAMS"), Row("alpha", "AB0003", "ARAPAHOE")})},
      {Report::NotSearched, {-5, "", 2024}, "List of Marks Not Searcher For in the Last-5 Years",
       Text("Not Recently Searched For Marks", {Row(" BLANKFIRST", "AB0004", "ADAMS"),
                                                 Row("TOWER", "AB0001", "ADAMS"), Row("alpha", "AB0003", "ARAPAHOE")})},
      {Report::NotSearched, {100, "", 2024}, "List of Marks Not Searcher For in the Last 100 Years",
       Text("Not Recently Searched For Marks", {Row(" BLANKFIRST", "AB0004", "ADAMS")})},
      // Sorted on the whole row: equal designations by PID.
      {Report::NotRecovered, {0, "", 0}, "List of Marks Not Recovered by ",
       Text("Not Recovered List As Reported By ", {Row("ALPHA", "AB0002", "ADAMS"), Row("ALPHA", "AB0005", "ADAMS")})},
      {Report::NotRecovered, {0, "BOATSQ", 0}, "List of Marks Not Recovered by BOATSQ",
       Text("Not Recovered List As Reported By BOATSQ", {Row("ALPHA", "AB0005", "ADAMS")})},
      {Report::NotRecovered, {0, "NOSUCH", 0}, "List of Marks Not Recovered by NOSUCH", ""},
      // Condition P is not recovered in good shape here.
      {Report::BmNotPositioned, {}, "List of Bench Marks Not Positioned",
       Text("Recovered Bench Marks Not Positioned", {Row("TOWER", "AB0001", "ADAMS"), Row("alpha", "AB0003", "ARAPAHOE")})},
      {Report::RecNotPhotoed, {}, "List of Marks Not Photographed",
       Text("Recovered Marks Not Photographed", {Row("alpha", "AB0003", "ARAPAHOE")})},
      {Report::PostedHeights, {}, "List of Bench Marks with Posted Heights",
       Text("Bench Marks With Posted Heights", {Row("ALPHA", "AB0002", "ADAMS"), Row("alpha", "AB0003", "ARAPAHOE")})},
  };
  for (const auto& c : cases) {
    const auto r = ListingReports::Build(Index(), c.report, c.q);
    // An empty expected text also means that found must be false. The caption is still compared
    // then, since the NOSUCH case has one although it lists no marks.
    EXPECT_EQ(r.found, !c.text.empty()) << c.caption;
    EXPECT_EQ(r.text, c.text) << c.caption;
    EXPECT_EQ(r.caption, c.caption);
  }
  // Only the end line: nothing found, also for Not Searched For.
  for (Report rep : {Report::PhotoList, Report::NotSearched, Report::PostedHeights})
    EXPECT_FALSE(ListingReports::Build({EndLine(), ""}, rep, {1, "", 2024}).found);
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2. Blanks inside the
// entry are skipped, so " 1 2" is 12. Text without a number is a valid 0, while a value outside
// -32768 to 32767 is refused and also returns 0, so only ok tells the two apart.
TEST(ListingReport, EntriesForYearsAndAgency) {
  struct Case {
    std::string entry;
    long years;
    bool ok;
  } cases[] = {{"10", 10, true},   {"2.5", 2, true},   {"3.5", 4, true},      {"-2.5", -2, true}, {"abc", 0, true},
               {"", 0, true},      {" 1 2", 12, true}, {"32767", 32767, true}, {"32768", 0, false},
               {"-32768", -32768, true}, {"-32769", 0, false}};
  for (const auto& c : cases) {
    // Starts as false so that an accepted entry has to set it.
    bool ok = false;
    EXPECT_EQ(ListingReports::YearsFromEntry(c.entry, ok), c.years) << c.entry;
    EXPECT_EQ(ok, c.ok) << c.entry;
  }
  // The agency is trimmed and put in upper case, the form in which the index lines hold it.
  EXPECT_EQ(ListingReports::AgencyFromEntry("  orv "), "ORV");
}

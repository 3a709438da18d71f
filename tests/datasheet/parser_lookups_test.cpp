/*
 * Tests the small lookups behind the datasheet parser: agency names to contributor codes, monument
 * codes to categories, recovery headers to code, year and initials, and lines to datasheet starts
 * and PIDs. The contributor table is program-wide state that outlives a test, so the tests that
 * use it first call a helper that sets the support folder and forgets the loaded table. The
 * category file is instead read afresh at every call, which the tests show by rewriting and
 * deleting it between calls. Expected codes keep their padding to six characters.
 */
#include <gtest/gtest.h>

#include "common/text.h"
#include "parser_test_util.h"

using namespace WriteDesc;
using parsertest::TempDir;
using parsertest::WriteFile;

namespace {
// Column 1 is the group letter, columns 2-7 the blank-padded code, and the name follows from
// column 8. "BSTGEO STATE GEODETIC SURVEY" thus gives group B and code "STGEO ". In the ABC SURVEY
// line column 8 is itself blank, so its name is found only if leading blanks are dropped.
const char* kContrib =
    "AORV   ORVANTHE (national agency)\r\n"
    "AUSTAL US TALVORIN\r\n"
    "BSTGEO STATE GEODETIC SURVEY   \r\n"
    "DABCSUR ABC SURVEY (private; see (note))\r\n"
    "Dlower lower case name\r\n"
    "CCOSUR COUNTY SURVEYOR\r\n"
    "CCOSU2 COUNTY SURVEYOR\r\n";
}

TEST(Contributors, LookupByName) {
  TempDir dir;
  WriteFile(dir.Path / "contrib.dat", kContrib);
  parsertest::UseSupportFolder(dir.Str());
  struct Case {
    const char* name;
    const char* code;   // expected code ("keep" when unchanged)
    const char* group;
  } cases[] = {
      {"ORVANTHE", "ORV   ", "A"},            // found by the name before its remark
      {"  Orvanthe ", "ORV   ", "A"},         // the given name is trimmed and upper-cased
      {"State Geodetic Survey", "STGEO ", "B"},  // trailing blanks of the table line ignored
      {"ABC SURVEY", "ABCSUR", "D"},
      {"COUNTY SURVEYOR", "COSUR ", "C"},      // the first matching line wins
      {"lower case name", "keep", "keep"},     // a lower-case table name is never found
      {"UNKNOWN AGENCY", "keep", "keep"},
      {"", "keep", "keep"},
  };
  for (const Case& c : cases) {
    // "keep" is preset because a name that is not found leaves code and group untouched and
    // reports no error; a caller must therefore set its own default first.
    std::string code = "keep", group = "keep", err;
    LookupContributor(code, group, c.name, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_EQ(group, c.group) << c.name;
  }
  EXPECT_TRUE(ContributorTableLoaded);
  // The file's last CR LF leaves an empty last line in the table.
  ASSERT_EQ(ContributorTable.size(), 8u);
  // Entries keep group and code in front of the name. The remark is cut at its first "(", so the
  // nested "(note)" of the fourth line leaves nothing behind.
  EXPECT_EQ(ContributorTable[0], "AORV   ORVANTHE");
  EXPECT_EQ(ContributorTable[3], "DABCSUR ABC SURVEY");
  EXPECT_EQ(ContributorTable[7], "");
}

TEST(Contributors, TableIsReadOnceAndAFailedLoadIsRetried) {
  TempDir dir;
  parsertest::UseSupportFolder(dir.Str());
  std::string code, group, err;
  // The folder is still empty here, so this lookup must fail without setting the loaded flag; a
  // flag set now would stop the later lookup from reading the file.
  LookupContributor(code, group, "ORVANTHE", err);
  EXPECT_NE(err, "");
  EXPECT_NE(err.find("contrib.dat"), std::string::npos) << err;
  EXPECT_FALSE(ContributorTableLoaded);
  EXPECT_EQ(code, "");

  // Found without regard to case; loaded on the next lookup, then kept.
  WriteFile(dir.Path / "Contrib.dat", kContrib);
  err.clear();
  LookupContributor(code, group, "ORVANTHE", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(code, "ORV   ");
  // With the file gone, the next lookup can only succeed from the table in memory.
  std::filesystem::remove(dir.Path / "Contrib.dat");
  code.clear();
  LookupContributor(code, group, "STATE GEODETIC SURVEY", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(code, "STGEO ");
}

TEST(Contributors, ShippedFileKnowsTheProgramsAgencyAndItsPredecessor) {
  parsertest::UseShippedSupport();
  std::string code, group, err;
  LookupContributor(code, group, "Orvanthe", err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(code, "ORV   ");
  code.clear();
  std::string year, init;
  ParseRecoveryHeader("DESCRIBED BY Talvorin 1935 (EX)", code, year, init, err);
  EXPECT_EQ(code, "USTAL ");
  // Every line of the shipped file: a group letter, a code and a capitalised name.
  std::string bytes;
  ASSERT_TRUE(Text::ReadFileBytes(testsupport::SupportPath("Contrib.dat"), bytes));
  for (const std::string& line : parsertest::SplitCrLf(bytes)) {
    if (line.empty()) continue;
    // Eight characters are the least a usable line can have: one for the group, six for the code
    // and one for the name.
    EXPECT_GE(line.size(), 8u) << line;
    EXPECT_TRUE(line[0] >= 'A' && line[0] <= 'Z') << line;
    std::string name = Text::Trim(Text::Mid(line, 8));
    std::size_t p = name.find('(');
    if (p != std::string::npos) name = Text::Trim(name.substr(0, p));
    // The lookup upper-cases the name it is given but not the table's, so an entry with small
    // letters could never be matched.
    EXPECT_EQ(Text::UCase(name), name) << line;
  }
}

TEST(MonumentCategory, LookupSeesTheFileAsItIsAtEveryCall) {
  TempDir dir;
  parsertest::UseSupportFolder(dir.Str());
  WriteFile(dir.Path / "monument_category.dat", "M DD\r\nL 65\r\nL  TA \r\nO F\r\nL DD\r\n");
  struct Case {
    const char* code;
    const char* cat;
  } cases[] = {{"DD", "M"}, {"65", "L"}, {"TA", "L"}, {"F", "O"}, {"71", ""}, {"", ""}};
  for (const Case& c : cases) {
    // Unlike the contributor lookup, a miss overwrites the result: "71" turns the preset "x" into
    // an empty category, still without an error. "DD" stands in two lines and takes M from the
    // first.
    std::string cat = "x", err;
    GetMonumentCategory(c.code, cat, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(cat, c.cat) << c.code;
  }
  WriteFile(dir.Path / "monument_category.dat", "X DD\r\n");
  std::string cat, err;
  GetMonumentCategory("DD", cat, err);
  EXPECT_EQ(cat, "X");
  std::filesystem::remove(dir.Path / "monument_category.dat");
  // cat still holds "X" from the call before, so the empty result shows that a failed read clears
  // it too.
  GetMonumentCategory("DD", cat, err);
  EXPECT_EQ(cat, "");
  EXPECT_NE(err.find("Monument_Category.dat"), std::string::npos) << err;

  // A line of one or two characters has the empty code; an empty line has the
  // empty code and no category. The first such line decides. Each file is a
  // rewrite of the last one moments before (two of them of the same size).
  struct Short {
    const char* file;
    const char* code;
    const char* cat;
  } shorts[] = {{"M DD\r\nX\r\nL    \r\n", "", "X"},
                {"M DD\r\n\r\nX\r\n", "", ""},
                {"M DD\r\nXY\r\n", "", "X"},
                {"L    \r\nX\r\n", "", "L"},
                {"M DD\r\nX\r\n", "DD", "M"}};
  for (const Short& c : shorts) {
    // The third and fourth texts are both 10 bytes long. A copy kept on the strength of an
    // unchanged size would answer X for the fourth instead of L.
    WriteFile(dir.Path / "monument_category.dat", c.file);
    std::string got = "x";
    // Drops the message left by the lookup on the deleted file, which would otherwise still be
    // here in the first round.
    err.clear();
    GetMonumentCategory(c.code, got, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(got, c.cat) << c.file;
  }
}

TEST(MonumentCategory, ShippedFileMarksNumericLandmarkCodes) {
  parsertest::UseShippedSupport();
  struct Case {
    const char* code;
    const char* cat;
  } cases[] = {{"65", "L"}, {"20", "L"}, {"71", "O"}, {"DS", "M"}, {"DD", "M"}, {"F", "M"}};
  // "71" gives O while "65" and "20" give L, so the category has to come from the file and cannot
  // be inferred from a code being numeric.
  for (const Case& c : cases) {
    std::string cat, err;
    GetMonumentCategory(c.code, cat, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(cat, c.cat) << c.code;
  }
}

// Initials are cut or padded to three characters ("XYZW" to "XYZ", "JD" to "JD ") but stay empty
// when the header has none. The bare "Talvorin" yields "USTAL " although the table's name is "US
// TALVORIN".
TEST(RecoveryHeader, Words) {
  TempDir dir;
  WriteFile(dir.Path / "contrib.dat", kContrib);
  parsertest::UseSupportFolder(dir.Str());
  struct Case {
    const char* header;
    const char* code;
    const char* year;
    const char* init;
  } cases[] = {
      {"DESCRIBED BY ORVANTHE 1975 (ABC)", "ORV   ", "1975", "ABC"},
      {"RECOVERY NOTE BY STATE GEODETIC SURVEY 1985 (JD)", "STGEO ", "1985", "JD "},
      {"DESCRIBED BY Talvorin 1935", "USTAL ", "1935", ""},                  // predecessor name
      {"RECOVERY NOTE BY ABC SURVEY (XYZW)", "ABCSUR", "", "XYZ"},           // no year
      {"RECOVERY NOTE BY ABC SURVEY 1990 2004", "ABCSUR", "2004", ""},       // later year wins
      {"RECOVERY NOTE BY ABC  SURVEY 2004", "", "2004", ""},                 // two blanks: another name
      {"DESCRIBED BY SOMEONE ELSE 1990 (AB)", "", "1990", "AB "},
      {"RECOVERY NOTE BY   ", "", "", ""},
      {"", "", "", ""},
  };
  for (const Case& c : cases) {
    // The "x" presets show that all three results are overwritten even by an empty header; an
    // unknown agency gives an empty code here, where LookupContributor would leave the old one.
    std::string code = "x", year = "x", init = "x", err;
    ParseRecoveryHeader(c.header, code, year, init, err);
    EXPECT_EQ(err, "");
    EXPECT_EQ(code, c.code) << c.header;
    EXPECT_EQ(year, c.year) << c.header;
    EXPECT_EQ(init, c.init) << c.header;
  }
}

TEST(IndexDatasheets, StartLinesAndPids) {
  std::vector<std::string> lines = {
      "1      first page",  " AB1234  DESIGNATION -  ONE", " AB1234  PID         -  AB1234",
      "1",                  " CD5678  PID",                 "",
      "1      last line, no datasheet after it"};
  // Stale contents and a wrong size, to show that both vectors are rebuilt rather than appended
  // to.
  std::vector<long> starts = {99, 98};
  std::vector<std::string> pids = {"x"};
  long count = -1;
  IndexDatasheets(lines, starts, pids, count);
  // Three lines start with "1", but the last has no line after it and is not counted. Slot 0 is a
  // filler, so datasheet k is at index k; its start is the 0-based index of the line after the "1"
  // line, here 1 and 4.
  ASSERT_EQ(count, 2);
  ASSERT_EQ(starts.size(), 3u);
  ASSERT_EQ(pids.size(), 3u);
  EXPECT_EQ(starts[0], 0);
  EXPECT_EQ(pids[0], "");
  EXPECT_EQ(starts[1], 1);
  EXPECT_EQ(pids[1], "AB1234");
  EXPECT_EQ(starts[2], 4);
  EXPECT_EQ(pids[2], "CD5678");

  IndexDatasheets({" AB1234 no start line", "", "  1"}, starts, pids, count);
  EXPECT_EQ(count, 0);
  // The filler slot remains even when no datasheet is found.
  EXPECT_EQ(starts.size(), 1u);
  IndexDatasheets({}, starts, pids, count);
  EXPECT_EQ(count, 0);
  // A "1" line whose next line is short gives what exists of columns 2-7.
  IndexDatasheets({"1", " AB"}, starts, pids, count);
  ASSERT_EQ(count, 1);
  EXPECT_EQ(pids[1], "AB");
}

// "AB12.5", "AB1E10" and "AB-123" have the right length and tails that would pass as numbers, so
// the last four characters must be tested as digits one by one.
TEST(IsValidPid, TwoCapitalsAndFourDigits) {
  struct Case {
    const char* pid;
    bool ok;
  } cases[] = {{"AB1234", true},  {"ZZ0000", true},  {"AB123", false},  {"AB12345", false},
               {"ab1234", false}, {"Ab1234", false}, {"A11234", false}, {"AB 123", false},
               {"AB12.5", false}, {"AB1E10", false}, {"AB-123", false}, {"", false}};
  for (const Case& c : cases) EXPECT_EQ(IsValidPid(c.pid), c.ok) << c.pid;
}

TEST(NullsToSpaces, EveryNul) {
  // The length of 5 is needed: built from the literal alone, the string would end at its first NUL
  // and be empty.
  EXPECT_EQ(NullsToSpaces(std::string("\0A\0\0B", 5)), " A  B");
  EXPECT_EQ(NullsToSpaces(""), "");
}

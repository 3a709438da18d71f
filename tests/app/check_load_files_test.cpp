// The configuration file and the support-file check, on a program folder of
// copies of the shipped support files.
#include "app/check_load_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "common/config.h"
#include "core/temp_dir.h"

namespace {

const std::string kGrs80 = "ELLIPSOID A=6378137\r\nELLIPSOID E2=0.00669438002290\r\n";

// A temporary program folder holding the shipped support files and
// Kormanet.ini; the configuration values are emptied at the end.
class ProgramFolder : public testsupport::TempDir {
 public:
  ProgramFolder() { CopySupportFiles(); }
  // The Config values are global and outlive the folder, so paths into the deleted folder must not
  // reach the next test.
  ~ProgramFolder() {
    Config::SupportPath.clear();
    Config::HelpFile.clear();
    Config::EllipsoidA = Config::EllipsoidE2 = Config::EllipsoidEp2 = 0.0;
  }
  // Without a trailing slash; the expectations below add "/" themselves.
  std::string DirBytes() const { return Path.string(); }
  void Remove(const std::string& name) const { std::filesystem::remove(Path / name); }
  void Rename(const std::string& from, const std::string& to) const { std::filesystem::rename(Path / from, Path / to); }
};

void Check(const ProgramFolder& env, std::string& err) { CheckLoadFiles(env.DirBytes(), err); }

}  // namespace

TEST(CheckLoadFiles, ShippedFilesAreComplete) {
  ProgramFolder env;
  std::string err;
  Check(env, err);
  EXPECT_EQ(err, "");
  EXPECT_EQ(Config::SupportPath, env.DirBytes() + "/");
  EXPECT_DOUBLE_EQ(Config::EllipsoidA, 6378137.0);
  EXPECT_DOUBLE_EQ(Config::EllipsoidE2, 0.00669438002290);
  // The second squared eccentricity is not read from the file but derived as e2 / (1 - e2), here
  // about 0.0067395.
  EXPECT_DOUBLE_EQ(Config::EllipsoidEp2, 0.00669438002290 / (1 - 0.00669438002290));
  std::string ell;
  // Judges the values that the load before it left in Config, so it has to come after Check.
  CheckEllipsoid(ell);
  EXPECT_EQ(ell, "");
}

TEST(CheckLoadFiles, LineRules) {
  struct Case {
    const char* name;
    std::string ini;
    std::string state, country, hemi1, units;
  };
  // A line is split at its first "=" and nothing is trimmed: "STATE = MD" has the key "STATE " and
  // sets no state, while "UNITS=m=ft" keeps the second "=" in its value and gives "M=FT".
  const Case cases[] = {
      {"blanks around the equals sign are another key", kGrs80 + "STATE = MD\r\n", "", "", "", ""},
      {"lower-case key and value are upper-cased", kGrs80 + "state=md\r\n", "MD", "", "", ""},
      {"trailing blank kept", kGrs80 + "STATE=MD \r\n", "MD ", "", "", ""},
      {"leading blank kept", kGrs80 + "COUNTRY= us\r\n", "", " US", "", ""},
      {"last duplicate wins", kGrs80 + "STATE=MD\r\nSTATE=DE\r\n", "DE", "", "", ""},
      {"lines without = and empty lines ignored", kGrs80 + "\r\n; a comment\r\nHEMI1=n\r\nUNITS=m=ft\r\n", "",
       "", "N", "M=FT"},
      {"no line end after the last line", kGrs80 + "HEMI1=S", "", "", "S", ""},
      {"LF alone does not end a line", kGrs80 + "STATE=MD\nCOUNTRY=US\r\n", "MD\nCOUNTRY=US", "", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder env;
    env.Write("Kormanet.ini", c.ini);
    std::string err;
    Check(env, err);
    EXPECT_EQ(err, "");
    // The destructor does not reset the Ini values, so an expected "" after a row that set "DE"
    // also proves that a load clears what the previous one left.
    EXPECT_EQ(Config::IniState, c.state);
    EXPECT_EQ(Config::IniCountry, c.country);
    EXPECT_EQ(Config::IniHemi1, c.hemi1);
    EXPECT_EQ(Config::IniUnits, c.units);
  }
}

TEST(CheckLoadFiles, Ellipsoid) {
  struct Case {
    const char* name;
    std::string ini;
    double a, e2, ep2;
    std::string problems;
  };
  const std::string badA = "ELLIPSOID A= is missing or not greater than 0\r\n";
  const std::string badE2 = "ELLIPSOID E2= is missing or not at least 0 and less than 1\r\n";
  // The derived value is computed only for e2 from 0 to below 1 and is 0 otherwise, which avoids
  // the division by zero at e2 = 1; 0.5 gives 0.5 / 0.5 = 1. In " 6378 137m" the blanks are
  // skipped and reading stops at the letter, giving 6378137. Refused numbers still stand in Config
  // as read.
  const Case cases[] = {
      {"no ellipsoid keys", "STATE=MD\r\n", 0, 0, 0, badA + badE2},
      {"empty file", "", 0, 0, 0, badA + badE2},
      {"not a number gives 0", "ELLIPSOID A=abc\r\nELLIPSOID E2=0.5\r\n", 0, 0.5, 1.0, badA},
      {"numeric value of a text", "ellipsoid a= 6378 137m\r\nELLIPSOID E2=0\r\n", 6378137, 0, 0, ""},
      {"negative axis", "ELLIPSOID A=-1\r\nELLIPSOID E2=0.006\r\n", -1, 0.006, 0.006 / 0.994, badA},
      {"e2 of 1", "ELLIPSOID A=6378137\r\nELLIPSOID E2=1\r\n", 6378137, 1, 0, badE2},
      {"negative e2", "ELLIPSOID A=6378137\r\nELLIPSOID E2=-0.1\r\n", 6378137, -0.1, 0, badE2},
      {"e2 missing", "ELLIPSOID A=6378137\r\n", 6378137, 0, 0, badE2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramFolder env;
    env.Write("Kormanet.ini", c.ini);
    std::string err, ell;
    Check(env, err);
    CheckEllipsoid(ell);
    // A bad ellipsoid is no missing file: the load reports nothing and the problem text comes from
    // CheckEllipsoid alone.
    EXPECT_EQ(err, "");
    EXPECT_DOUBLE_EQ(Config::EllipsoidA, c.a);
    EXPECT_DOUBLE_EQ(Config::EllipsoidE2, c.e2);
    EXPECT_DOUBLE_EQ(Config::EllipsoidEp2, c.ep2);
    EXPECT_EQ(ell, c.problems);
  }
}

TEST(CheckLoadFiles, MissingFilesInOrder) {
  {
    ProgramFolder env;
    env.Remove("Kormanet.ini");
    // Removed as well, to show that a missing Kormanet.ini ends the check before the support
    // files.
    env.Remove("Zones.txt");
    std::string err = "";
    Check(env, err);
    EXPECT_EQ(err, "Kormanet.ini\r\n");  // nothing else is looked for
  }
  {
    ProgramFolder env;
    for (const char* f : {"Towns.txt", "Contrib.dat", "Groups.dat"}) env.Remove(f);
    env.Rename("Zones.txt", "ZONES.TXT");  // found without regard to case
    std::string err;
    Check(env, err);
    // The order is that of the check, not that of the removals above; ZONES.TXT is absent from the
    // list because it was found.
    EXPECT_EQ(err, "Contrib.dat\r\nGroups.dat\r\nTowns.txt\r\n");
  }
}

TEST(CheckLoadFiles, PathValuesKeepTheirCase) {
  ProgramFolder env;
  // Support files in a folder of their own, named with capitals and a blank.
  std::filesystem::create_directory(env.Path / "Support Files");
  // Moves the support files away, so the program folder itself no longer holds them and the row
  // with the empty path must report them all as missing.
  for (const char* f : kSupportFiles) env.Rename(f, std::string("Support Files/") + f);
  struct Case {
    std::string value;     // SUPPORT FILE PATH=
    std::string expected;  // Config::SupportPath
    std::string missing;
  };
  const std::string all = "Contrib.dat\r\nCountry.dat\r\nGroups.dat\r\nMonument_Category.dat\r\nZones.txt\r\n"
                          "Horizontal_Datum.dat\r\nEllipsoid.dat\r\nTowns.txt\r\n";
  // The folder is taken exactly as written, so "SUPPORT FILES" is another folder on a
  // case-sensitive file system and its files count as missing, although file names inside a folder
  // match in any case. The stored path gets no slash added when the value lacks one.
  const Case cases[] = {
      {env.DirBytes() + "/Support Files/", env.DirBytes() + "/Support Files/", ""},
      {env.DirBytes() + "/Support Files", env.DirBytes() + "/Support Files", ""},  // joined safely
      {"Support Files", env.DirBytes() + "/Support Files", ""},                   // from the program folder
      {env.DirBytes() + "/SUPPORT FILES", env.DirBytes() + "/SUPPORT FILES", all},
      {"", env.DirBytes() + "/", all},  // empty: the program folder
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The relative help file is expected under the program folder in every row, whatever the
    // support path is.
    env.Write("Kormanet.ini", kGrs80 + "SUPPORT FILE PATH=" + c.value + "\r\nHELP FILE=Help/Kormanet.html\r\n");
    std::string err;
    Check(env, err);
    EXPECT_EQ(Config::SupportPath, c.expected);
    EXPECT_EQ(err, c.missing);
    EXPECT_EQ(Config::HelpFile, env.DirBytes() + "/Help/Kormanet.html");
  }
}

TEST(CheckLoadFiles, KmlIconHostKeepsItsCaseAndHasADefault) {
  // One folder serves all rows, so the first row, which writes nothing, must stay first to see the
  // shipped file. The empty value follows a row that set another host, which proves that the
  // default is put back and not merely left standing.
  ProgramFolder env;
  struct Case {
    std::string ini, host;
  } cases[] = {
      {"", "http://maps.google.com"},  // the shipped file
      {kGrs80 + "KML ICON HOST=https://Icons.Example.org:8443\r\n", "https://Icons.Example.org:8443"},
      {kGrs80 + "kml icon host= http://Other.Host \r\n", "http://Other.Host"},
      {kGrs80 + "KML ICON HOST=\r\n", "http://maps.google.com"},  // empty: the default
      {kGrs80, "http://maps.google.com"},                         // absent: the default again
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ini);
    if (!c.ini.empty()) env.Write("Kormanet.ini", c.ini);
    std::string err;
    Check(env, err);
    EXPECT_EQ(err, "");
    // Blanks around this value are dropped, unlike those of STATE and COUNTRY.
    EXPECT_EQ(Config::KmlIconHost, c.host);
  }
}

// Number and date patterns, the padded form, decimal counting; the same tables
// under a German locale (decimal comma) give the same bytes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <locale>
#include <string>

#include "geodesy/calcs.h"

namespace {

struct PatternCase {
  double value;
  const char* pattern;
  const char* expected;
};

const PatternCase kPatternCases[] = {
    // halves away from zero, on the decimal form
    {2.5, "0", "3"},
    {-2.5, "0", "-3"},
    {0.5, "0", "1"},
    {-0.5, "0", "-1"},
    {1.5, "0", "2"},
    {0.125, "0.00", "0.13"},
    {1.005, "0.00", "1.01"},
    {2.675, "0.00", "2.68"},
    {12.345, "###0.00", "12.35"},
    {1.999, "0.00", "2.00"},
    {9.995, "0.00", "10.00"},
    {99999.5, "0", "100000"},
    // zeros and "#" placeholders
    {0.0, "###", ""},
    {0.4, "#", ""},
    {0.0, "0", "0"},
    {0.0, "0.00", "0.00"},
    {-0.0004, "0.000", "-0.000"},  // a negative value keeps its sign, even rounded to zero
    {-0.4, "0", "-0"},
    {-0.0, "0.0", "0.0"},          // -0 is not negative
    {-5.0, "000", "-005"},
    {1234.0, "000000000", "000001234"},
    {5.0, "##0", "5"},
    {123456.0, "##0", "123456"},  // never cut
    {0.5, "####.###", ".5"},
    {12.0, "####.###", "12."},
    {1.5, "0.0#", "1.5"},
    {1.25, "0.0#", "1.25"},
    {1.2, "0.##", "1.2"},
    {3.0, "0.##", "3."},
    // grouping
    {5280.0, "#,###,##0", "5,280"},
    {1234567.0, "#,###,##0", "1,234,567"},
    {1234567890.0, "#,##0", "1,234,567,890"},
    {-1234.5, "#,##0.0", "-1,234.5"},
    {12.0, "###,###,##0", "12"},
    {1000.0, "###,###,##0", "1,000"},
    // patterns of the listings and reports
    {123.4, "#0000000.000", "0000123.400"},
    {12.3456, "#######0.000 ", "12.346 "},
    {0.99996, "0.00000000", "0.99996000"},
    {1.23456, "##0.000", "1.235"},
    {3.0, "00", "03"},
    {1e15, "0", "1000000000000000"},
    {0.000123456, "0.000000", "0.000123"},
    // literal text keeps its place
    {123456789.0, "000-00-0000", "123-45-6789"},
    {12.3, "0.0 KM", "12.3 KM"},
    {7.0, "(0)", "(7)"},
    {12.5, "", "12.5"},
};

void CheckPatternTable() {
  for (const auto& c : kPatternCases)
    EXPECT_EQ(Calcs::Format(c.value, c.pattern), c.expected) << c.value << " with \"" << c.pattern << "\"";
}

TEST(CalcsFormat, NumberPatterns) { CheckPatternTable(); }

TEST(CalcsFormat, TextValuesAndPadding) {
  struct Case {
    const char* value;
    const char* pattern;
    const char* expected;
  };
  const Case cases[] = {
      {"", "##0", "   "},
      {"   ", "##0", "   "},
      {"5", "##0", "  5"},
      {" 7 ", "000", "007"},
      {"12345", "##0", "12345"},
      {"12.3456", "#######0.000 ", "      12.346 "},
      {"-2.5", "0", "-3"},
      {"ABC", "####", " ABC"},  // a text that is no number is kept
  };
  for (const auto& c : cases)
    EXPECT_EQ(Calcs::FormatPadded(std::string_view(c.value), c.pattern), c.expected) << c.value;
  EXPECT_EQ(Calcs::FormatPadded(5.0, "##0"), "  5");
  EXPECT_EQ(Calcs::FormatPadded(12345, "##0"), "12345");
  EXPECT_EQ(Calcs::FormatPadded(0.0, "###"), "   ");
  EXPECT_EQ(Calcs::FormatPadded(12.3456, "#######0.000 "), "      12.346 ");
  EXPECT_EQ(Calcs::Format(std::string_view(""), "0"), "");
}

TEST(CalcsFormat, CountDecimalsAndNumberText) {
  EXPECT_EQ(Calcs::CountDecimals("12.340"), 3);
  EXPECT_EQ(Calcs::CountDecimals("  12  "), 0);
  EXPECT_EQ(Calcs::CountDecimals(" 1.2.3 "), 3);
  EXPECT_EQ(Calcs::CountDecimals(""), 0);
  EXPECT_EQ(Calcs::CountDecimals(12.5), 1);
  EXPECT_EQ(Calcs::CountDecimals(3.0), 0);
  EXPECT_EQ(Calcs::CountDecimals(0.1 + 0.2), 1);  // 15 significant digits: 0.3
  EXPECT_EQ(Calcs::NumberText(0.1 + 0.2), "0.3");
  EXPECT_EQ(Calcs::NumberText(-0.0), "0");
  EXPECT_EQ(Calcs::NumberText(-12.25), "-12.25");
  EXPECT_EQ(Calcs::NumberText(1e-5), "1E-05");
}

TEST(CalcsFormat, DatePatterns) {
  EXPECT_EQ(Calcs::FormatDate(2023, 10, 8, "yyyymmdd"), "20231008");
  EXPECT_EQ(Calcs::FormatDate(1931, 1, 31, "yyyymmdd"), "19310131");
  EXPECT_EQ(Calcs::FormatDate(2023, 10, 8, "yyyy"), "2023");
  EXPECT_EQ(Calcs::FormatDate(999, 2, 3, "yyyymmdd"), "09990203");
}

// Switches the process to de_DE.UTF-8 for one test. When the system has no
// such locale it is compiled into a temporary folder (no root needed) and found
// through LOCPATH.
class GermanLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) {
      dir_ = std::filesystem::temp_directory_path() / ("kn_locale_" + std::to_string(::getpid()));
      std::filesystem::create_directories(dir_);
      // localedef exits non-zero on mere warnings, so success is judged by setlocale.
      std::string cmd = "localedef -i de_DE -f UTF-8 '" + (dir_ / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
      (void)std::system(cmd.c_str());
      ::setenv("LOCPATH", dir_.c_str(), 1);
      if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale available";
    }
    try {
      std::locale::global(std::locale("de_DE.UTF-8"));
    } catch (const std::exception&) {
      std::locale::global(std::locale::classic());
    }
    char buf[16];
    std::snprintf(buf, sizeof buf, "%.1f", 2.5);
    if (std::string(buf) != "2,5") GTEST_SKIP() << "the German locale did not take effect";
  }
  void TearDown() override {
    std::setlocale(LC_ALL, "C");
    std::locale::global(std::locale::classic());
    if (!dir_.empty()) {
      ::unsetenv("LOCPATH");
      std::error_code ec;
      std::filesystem::remove_all(dir_, ec);
    }
  }
  std::filesystem::path dir_;
};

TEST_F(GermanLocale, PatternsAndAnglesIgnoreTheDecimalComma) {
  CheckPatternTable();
  EXPECT_EQ(Calcs::FormatPadded(std::string_view("12.3456"), "#######0.000 "), "      12.346 ");
  EXPECT_EQ(Calcs::CountDecimals(12.5), 1);

  double rad = 0;
  std::string err;
  Calcs::DmsStrToRad("38 55 12.345", rad, err);
  EXPECT_EQ(err, "");
  EXPECT_NEAR(Calcs::RadToDeg(rad), 38.0 + 55.0 / 60.0 + 12.345 / 3600.0, 1e-12);
  std::string text;
  Calcs::RadToDmsStr(rad, text, 2, 3, false, false);
  EXPECT_EQ(text, "38 55 12.345");
}

}  // namespace

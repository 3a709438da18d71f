// Angle text: the parser, the formatter and the packed-entry check.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <random>
#include <limits>
#include <string>

#include "geodesy/calcs.h"

namespace {

// Checks angle text in both directions: tables drive the parser and the formatter separately, then
// formatted angles are fed back through the parser, and packed entries go through their own check.
// Expected values come from plain arithmetic here, in degrees, so the parser is not judged by its
// own result. Output variables start with marker values such as 99 or "stale", which makes an
// output that was never written show up as a failure. A negative angle is written as the negated
// sum of positive parts.
double Dms(double d, double m, double s) { return d + m / 60.0 + s / 3600.0; }

// The quoted text is what the parser holds when it gives up, not always the raw input: blanks are
// trimmed, and "-123" is quoted as "123", while "-38 5X 12" keeps its minus.
std::string Invalid(const std::string& t) { return "<*** Invalid angle - " + t + " ***>"; }

struct ParseCase {
  const char* text;
  double degrees;
};

// Packed digits are split from the right: "12345" gives 1 23 45 and "1234512" gives 123 45 12. A
// single point after the degrees means minutes, not a decimal fraction, so "38.5" is 38 degrees 5
// minutes, while "38 30" is 38.5 degrees.
const ParseCase kParseCases[] = {
    {"38 55 12.345", Dms(38, 55, 12.345)},
    {"38-55-12.345", Dms(38, 55, 12.345)},
    {"38,55,12.345", Dms(38, 55, 12.345)},
    {"38:55:12.345", Dms(38, 55, 12.345)},
    {"385512.345", Dms(38, 55, 12.345)},       // DDMMSS.sss
    {"0385512.345", Dms(38, 55, 12.345)},      // DDDMMSS.sss
    {"1005512.34", Dms(100, 55, 12.34)},
    {"38.5512345", Dms(38, 55, 12.345)},       // D.MMSSsss
    {"385512", Dms(38, 55, 12)},                // DDMMSS
    {"1234512", Dms(123, 45, 12)},              // DDDMMSS
    {"12345", Dms(1, 23, 45)},                  // five digits: D MM SS
    {"38 30", 38.5},                            // missing seconds count as 0
    {"38:55", Dms(38, 55, 0)},
    {"38.5", Dms(38, 5, 0)},                    // the two characters after the point are minutes
    {"38.55", Dms(38, 55, 0)},
    {"38.551", Dms(38, 55, 1)},
    {"  -077-02-30.5  ", -Dms(77, 2, 30.5)},    // leading minus is the sign, later ones separate
    {"-38 55 12", -Dms(38, 55, 12)},
    {"-385512", -Dms(38, 55, 12)},
    {"+38 55 12", Dms(38, 55, 12)},
    {"38 55 12.3 4", Dms(38, 55, 12.3)},        // a fourth piece is ignored
    {"38  55 12", Dms(38, 0, 55)},              // two blanks shift the parts
    {"38--55", Dms(38, 0, 55)},
    {"38- 55 -12", Dms(38, 55, 12)},            // "-" has priority over blanks
    {"00000", 0.0},
    {"359 59 59.999", Dms(359, 59, 59.999)},
};

TEST(CalcsAngles, ParsesEveryForm) {
  for (const auto& c : kParseCases) {
    double rad = 99;
    // Success has to clear the error text, not just leave it alone.
    std::string err = "stale";
    Calcs::DmsStrToRad(c.text, rad, err);
    EXPECT_EQ(err, "") << c.text;
    // 1e-13 radians is about 0.00000002 second, enough for rounding in the sum but not for a lost
    // digit.
    EXPECT_NEAR(rad, Calcs::DegToRad(c.degrees), 1e-13) << c.text;
  }
}

struct ErrorCase {
  const char* text;
  // Owns its text, because Invalid returns a temporary that a plain pointer would outlive.
  std::string err;
};

// The limits are exclusive: 360 degrees, 60 minutes and 60 seconds are already errors, in packed
// text too. "400 70 70" breaks all three limits and reports the seconds; "400 70 10" reports the
// minutes.
const ErrorCase kErrorCases[] = {
    {"1234", Invalid("1234")},                  // too short for a packed form
    {"-123", Invalid("123")},                   // minus already removed
    {"", Invalid("")},
    {"-", Invalid("")},
    {"38*55", Invalid("38*55")},
    {"  38*55 ", Invalid("38*55")},             // the trimmed text
    {"38+55", Invalid("38+55")},
    {"-38 +55", Invalid("-38 +55")},
    {"(38 55 12)", Invalid("(38 55 12)")},
    {"38#55", Invalid("38#55")},
    {"UNKNOWN", Invalid("UNKNOWN")},            // pieces that are no numbers
    {"ABCDE", Invalid("ABCDE")},
    {"N38 55 12", Invalid("N38 55 12")},
    {"38 55 12W", Invalid("38 55 12W")},
    {"-38 5X 12", Invalid("-38 5X 12")},
    {"++38 55", Invalid("++38 55")},
    {"400 70 70", "<*** Invalid seconds input ***>"},  // the last check wins
    {"400 70 10", "<*** Invalid minutes input ***>"},
    {"365 10 10", "<*** Invalid degrees input ***>"},
    {"360 00 00", "<*** Invalid degrees input ***>"},
    {"38 60 10", "<*** Invalid minutes input ***>"},
    {"38 55 60", "<*** Invalid seconds input ***>"},
    {"385560", "<*** Invalid seconds input ***>"},
    {"38.6012", "<*** Invalid minutes input ***>"},
    {"1e9 0 0", "<*** Invalid degrees input ***>"},
};

TEST(CalcsAngles, ReportsErrorsWithZeroRadians) {
  for (const auto& c : kErrorCases) {
    double rad = 99;
    std::string err;
    Calcs::DmsStrToRad(c.text, rad, err);
    EXPECT_EQ(err, c.err) << c.text;
    EXPECT_EQ(rad, 0.0) << c.text;
  }
}

// Seconds texts of many digits read exactly as the standard conversion reads them.
TEST(CalcsAngles, SecondsReadExactly) {
  // The fixed seed and the use of raw generator output instead of a library distribution give the
  // same texts on every run.
  std::mt19937_64 rng(42);
  for (int i = 0; i < 2000; ++i) {
    const int intDigits = 1 + static_cast<int>(rng() % 2), fracDigits = static_cast<int>(rng() % 16);
    // The digit count picks the range, not the width: with 2 the value lies below 60 and may still
    // be a single digit.
    std::string sec = std::to_string(rng() % (intDigits == 1 ? 10 : 60));
    // Every seventh text gets a point even with no digits after it, such as "42.".
    if (fracDigits > 0 || i % 7 == 0) sec += ".";
    for (int k = 0; k < fracDigits; ++k) sec.push_back(static_cast<char>('0' + rng() % 10));
    double expected = 0;
    std::from_chars(sec.data(), sec.data() + sec.size(), expected);
    double rad = 0;
    std::string err;
    Calcs::DmsStrToRad("12 34 " + sec, rad, err);
    ASSERT_EQ(err, "") << sec;
    // Exact equality also pins the order of the sum, degrees + minutes / 60 + seconds / 3600;
    // regrouping it can change the last bit.
    EXPECT_EQ(rad, Calcs::DegToRad(12 + 34 / 60.0 + expected / 3600.0)) << sec;
  }
}

struct FormatCase {
  double degrees;
  int style, decimals;
  bool padBlanks, padZeros;
  std::string expected;
};

// Rounding comes before the split is final: 5 59 59.96 at one decimal becomes 60.0 seconds, which
// carries through the minutes to 6 00 00.0, while 59.94 stays at 59.9. The degree-mark literals
// are split in two because a hex escape would otherwise take in the digits 55.
const FormatCase kFormatCases[] = {
    {Dms(38, 55, 12.345), 1, 3, false, false, "38.5512345"},
    {Dms(38, 55, 12.345), 2, 3, false, false, "38 55 12.345"},
    {Dms(38, 55, 12.345), 3, 3, false, false, "38-55-12.345"},
    {Dms(38, 55, 12.345), 4, 3, false, false, "385512.345"},
    {Dms(38, 55, 12.345), 5, 3, false, false, "38\xB0" "55'12.345\""},
    {Dms(38, 55, 12.345), 5, 0, false, true, "038\xB0" "55'12\""},
    {Dms(38, 55, 12.345), 2, 2, false, false, "38 55 12.35"},  // single-precision 12.345 rounds up
    {-Dms(38, 55, 12.345), 2, 2, true, false, "- 38 55 12.35"},  // sign before the blanks
    {-Dms(38, 55, 12.345), 2, 2, false, true, "-038 55 12.35"},
    {77.5, 4, 1, false, true, "0773000.0"},
    {5.0, 2, 0, true, false, "  5 00 00"},
    {5.0, 2, 0, true, true, "005 00 00"},     // zero padding wins
    {5.0, 1, 0, false, false, "5.0000"},
    {0.0, 2, 0, false, false, "0 00 00"},
    {Dms(359, 59, 59.9999), 2, 2, false, false, "0 00 00.00"},  // carry to 360, wrapped to 0
    {360.0, 2, 0, false, false, "0 00 00"},
    {Dms(5, 59, 59.96), 2, 1, false, false, "6 00 00.0"},
    {Dms(5, 59, 59.94), 2, 1, false, false, "5 59 59.9"},
    {Dms(10, 20, 59.5), 2, 0, false, false, "10 21 00"},
    {Dms(10, 20, 59.4), 2, 0, false, false, "10 20 59"},
    {Dms(10, 59, 59.6), 3, 0, false, false, "11-00-00"},
    {Dms(123, 4, 5.6789), 2, 4, false, false, "123 04 05.6789"},
    {Dms(1000, 0, 1), 2, 0, true, false, "1000 00 01"},  // wider than three columns, not cut
};

TEST(CalcsAngles, FormatsStylesPaddingAndCarries) {
  for (const auto& c : kFormatCases) {
    std::string out = "stale";
    std::string err = Calcs::RadToDmsStr(Calcs::DegToRad(c.degrees), out, c.style, c.decimals,
                                         c.padBlanks, c.padZeros);
    EXPECT_EQ(err, "") << c.expected;
    EXPECT_EQ(out, c.expected) << c.degrees << " style " << c.style;
  }
}

TEST(CalcsAngles, FormatterLeavesTextForUnknownStyleOrBadValue) {
  struct Case {
    double rad;
    int style, decimals;
    bool error;
  };
  // An unknown style is silent, with no error and no output, whereas a bad value or a negative
  // decimal count returns the error text. Being finite is not enough: 40000 degrees is refused.
  const Case cases[] = {
      {1.0, 6, 2, false},
      {1.0, 0, 2, false},
      {std::numeric_limits<double>::quiet_NaN(), 2, 2, true},
      {std::numeric_limits<double>::infinity(), 2, 2, true},
      {-std::numeric_limits<double>::infinity(), 2, 2, true},
      {Calcs::DegToRad(40000.0), 2, 2, true},
      {1.0, 2, -1, true},
  };
  for (const auto& c : cases) {
    std::string out = "unchanged";
    std::string err = Calcs::RadToDmsStr(c.rad, out, c.style, c.decimals, false, false);
    EXPECT_EQ(out, "unchanged") << c.rad;
    EXPECT_EQ(err, c.error ? std::string(Calcs::kInvalidAngleValue) : std::string()) << c.rad;
  }
}

// Every text the formatter writes reads back as the same angle, in every style
// the parser accepts, to the precision of single-precision seconds.
TEST(CalcsAngles, FormatterOutputParsesBack) {
  int checked = 0;
  // The uneven step gives 74 angles with varied minutes and seconds, on both sides of zero.
  for (double deg = -179.0; deg < 360.0; deg += 7.3254931) {
    for (int style : {1, 2, 3, 4}) {
      std::string text;
      // Style 4 has no separators, so zero padding gives it a fixed three-digit degree part, as in
      // "0773000.0".
      ASSERT_EQ(Calcs::RadToDmsStr(Calcs::DegToRad(deg), text, style, 4, false, style == 4), "");
      double rad = 0;
      std::string err;
      Calcs::DmsStrToRad(text, rad, err);
      ASSERT_EQ(err, "") << text;
      // The tolerance is 0.0001 second in degrees; rounding to four decimals alone may use half of
      // it.
      EXPECT_NEAR(Calcs::RadToDeg(rad), deg, 1e-4 / 3600.0) << text;
      ++checked;
    }
  }
  // 74 angles in four styles make 296 checks, so a loop that ends early cannot pass unnoticed.
  EXPECT_GT(checked, 250);
}

TEST(CalcsAngles, ValidDmsStr) {
  struct Case {
    const char* text;
    int limit;
    bool ok;
  };
  // The limit applies to the whole degrees and is inclusive: 905959 passes at 90, 915512 does not.
  // Signs and blanks are refused here although the parser takes them, and "1234" passes although
  // the parser rejects it.
  const Case cases[] = {
      {"385512", 90, true},      {"385512.25", 90, true},  {"", 90, true},
      {"905959", 90, true},      {"915512", 90, false},     {"386012", 90, false},
      {"385560", 90, false},     {"38A512", 90, false},     {"38/512", 90, false},
      {"-385512", 90, false},    {" 385512", 90, false},    {"0775512", 360, true},
      {"3605959.9", 360, true},  {"3615512", 360, false},   {"1234", 90, true},
  };
  for (const auto& c : cases) EXPECT_EQ(Calcs::ValidDmsStr(c.text, c.limit), c.ok) << c.text;
}

TEST(CalcsAngles, ConversionsUseTheFifteenDigitPi) {
  EXPECT_EQ(Calcs::pi, 3.14159265358979);
  // Fails if the constant is replaced by the full-precision value, which would shift the exact
  // results below.
  EXPECT_LT(Calcs::pi, M_PI);
  EXPECT_EQ(Calcs::DegToRad(180.0), Calcs::pi);
  EXPECT_EQ(Calcs::RadToDeg(Calcs::pi), 180.0);
  // Multiplying before dividing is part of the expectation; a precomputed pi / 180 can differ in
  // the last bit.
  EXPECT_EQ(Calcs::DegToRad(38.5), 38.5 * Calcs::pi / 180.0);
  EXPECT_EQ(Calcs::RadToDeg(0.7), 0.7 / Calcs::pi * 180.0);
  EXPECT_EQ(Calcs::TwoPi, 2 * Calcs::pi);
}

}  // namespace

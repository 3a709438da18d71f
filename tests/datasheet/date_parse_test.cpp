/*
 * Runs a table of texts through Dates::ParseDate, checking the verdict for each one and, where a
 * date is accepted, its value as eight digits from Dates::FormatYyyymmdd. A second test parses one
 * numeric date again under another process-wide locale and expects the same month/day order.
 */
#include <gtest/gtest.h>

#include <clocale>

#include "common/date_parse.h"

TEST(DateParse, AcceptedAndRefusedTexts) {
  // 02/29/2000 passes and 02/29/1900 fails because a century year is a leap year only when 400
  // divides it. A month name with just a four-digit year gives the first of that month, so "June
  // 2012" becomes 20120601.
  struct Case {
    const char* text;
    const char* ymd;  // nullptr: not a date
  } cases[] = {
      // month/day/year, never day/month
      {"06/11/07", "20070611"},
      {"6/1/2007", "20070601"},
      {"12-31-1999", "19991231"},
      {"  02/29/2000 ", "20000229"},
      {"02/29/1900", nullptr},
      {"13/01/2007", nullptr},
      {"06/31/2007", nullptr},
      {"06/11-07", nullptr},
      {"06/11", nullptr},
      {"06/11/2007/1", nullptr},
      {"061107", nullptr},
      // two-digit years 1930-2029
      {"01/01/29", "20290101"},
      {"01/01/30", "19300101"},
      {"01/01/00", "20000101"},
      {"01/01/99", "19990101"},
      {"01/01/123", nullptr},
      // month names
      {"October 26, 2001", "20011026"},
      {"october 26 2001", "20011026"},
      {"Oct. 26, 2001", "20011026"},
      {"26 October 2001", "20011026"},
      {"Sep 9, 92", "19920909"},
      {"June 2012", "20120601"},
      {"JUNE 2012", "20120601"},
      {"February 30, 2001", nullptr},
      {"Juno 2012", nullptr},
      {"June", nullptr},
      {"June 12", nullptr},
      {"2012", nullptr},
      {"June 2012 extra", nullptr},
      {"", nullptr},
      {"   ", nullptr},
      {"99999999999999999999/1/1", nullptr},
  };
  for (const Case& c : cases) {
    Dates::Ymd d;
    bool ok = Dates::ParseDate(c.text, d);
    EXPECT_EQ(ok, c.ymd != nullptr) << c.text;
    // Both conditions are needed: a refused text has no date to format, and a null ymd must not
    // reach the string comparison.
    if (ok && c.ymd) {
      EXPECT_EQ(Dates::FormatYyyymmdd(d), c.ymd) << c.text;
    }
  }
}

TEST(DateParse, DoesNotFollowTheLocale) {
  // A day/month locale must not turn 06/11/07 into the sixth of November.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // A later setlocale call may overwrite the string behind the returned pointer, so the name is
  // copied before the switch.
  std::string saved = old ? old : "C";
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  Dates::Ymd d;
  ASSERT_TRUE(Dates::ParseDate("06/11/07", d));
  EXPECT_EQ(Dates::FormatYyyymmdd(d), "20070611");
  std::setlocale(LC_ALL, saved.c_str());
}

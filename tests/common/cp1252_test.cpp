// Windows-1252 as UTF-16 and back, without Qt.
#include "common/cp1252.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Cp1252Text, AllBytesGoThereAndBackAndOthersBecomeAQuestionMark) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::u16string text = Text::Cp1252ToUtf16(all);
  EXPECT_EQ(text[0x80], u'\u20AC');  // the euro sign
  EXPECT_EQ(text[0x81], u'\u0081');  // undefined: the C1 control
  EXPECT_EQ(text[0xB0], u'\u00B0');  // the degree sign
  bool ok = false;
  EXPECT_EQ(Text::Utf16ToCp1252(text, &ok), all);
  EXPECT_TRUE(ok);
  // A character outside Windows-1252, and one outside the BMP (a surrogate pair).
  EXPECT_EQ(Text::Utf16ToCp1252(u"N 45\u00B0 \u263A \U0001F600.", &ok), "N 45\xB0 ? ?.");
  EXPECT_FALSE(ok);
  EXPECT_EQ(Text::Cp1252Byte(u'\u2122'), 0x99);
  EXPECT_EQ(Text::Cp1252Byte(u'\u263A'), -1);
}

}  // namespace

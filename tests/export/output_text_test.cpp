// Text forms the outputs share: plain numbers, UTF-8, XML text and CDATA.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <string>

#include "export/output_text.h"

namespace {

TEST(OutputText, PlainNumbersHaveNoExponentAndNoTrailingZeros) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {
      {0, "0"},           {-0.0, "0"},          {12.5, "12.5"},        {-77, "-77"},
      {0.00001, "0.00001"}, {-1.5e-7, "-0.00000015"}, {1e20, "100000000000000000000"},
      {39.0814236111111, "39.0814236111111"}, {-77.15342935, "-77.15342935"},
      {0.1 + 0.2, "0.3"},  // 15 significant digits
      {123456789012345678.0, "123456789012346000"},
      {2.0 / 3.0, "0.666666666666667"},
  };
  for (const Case& c : cases) EXPECT_EQ(Export::PlainNumber(c.value), c.text) << c.value;
}

TEST(OutputText, Utf8AndXmlFromWindows1252) {
  EXPECT_EQ(Export::Utf8FromCp1252("A\xD1\x80\xB0\x9D"), "A\xC3\x91\xE2\x82\xAC\xC2\xB0\xC2\x9D");
  // Entities for the markup characters, blanks for controls (the tab stays).
  EXPECT_EQ(Export::XmlText("A&B <C> ]]> \x01\x1F\t\r\n\x7F\x81\xD1"), "A&amp;B &lt;C&gt; ]]&gt;   \t    \xC3\x91");
  EXPECT_EQ(Export::XmlCdataText("a]]>b&<\x02"), "a]]]]><![CDATA[>b&< ");

  // Each is well-formed where it stands, and reads back as written.
  const std::string doc = "<r><n>" + Export::XmlText("x]]>&<\x0B\xD1") + "</n><d><![CDATA[" +
                          Export::XmlCdataText("u]]>v\x0C") + "]]></d></r>";
  QXmlStreamReader xml(QByteArray::fromStdString(doc));
  QStringList texts;
  while (!xml.atEnd())
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() != QStringLiteral("r"))
      texts << xml.readElementText();
  ASSERT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  EXPECT_EQ(texts, (QStringList{QString::fromUtf8("x]]>&< \xC3\x91"), "u]]>v "}));
}

}  // namespace

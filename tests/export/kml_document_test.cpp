// The KML document: a golden document of three marks and the end line, read
// back as XML; escaping and UTF-8; the style table; lines that give no
// placemark; the view; and the file written whole or not at all.
#include <gtest/gtest.h>

#include <QXmlStreamReader>

#include <filesystem>
#include <string>
#include <vector>

#include "common/config.h"
#include "common/user_file.h"
#include "datasheet/mark_index.h"
#include "export/kml_document.h"
#include "export_test_util.h"
#include "../plot/plot_test_util.h"

namespace {

namespace fs = std::filesystem;

// Puts the order codes ahead of the position, unlike plottest::IndexLine, and then marks the CORS
// column, which that helper has no argument for.
std::string IndexLine(const std::string& pid, char h, char v, const std::string& lat, const std::string& lon,
                      const std::string& designation, char cors = ' ') {
  std::string line = plottest::IndexLine(pid, lat, lon, designation, h, v);
  // Column numbers count from 1 and string positions from 0, hence the minus 1. The line must
  // already reach this column, since the index is not checked.
  line[modVornex::Col::Cors - 1] = cors;
  return line;
}

// Three marks (a CORS station first), the end line and the empty element
// after the file's last line end, as IndexLines holds them.
std::vector<std::string> ThreeMarks() {
  return {IndexLine("AB1234", 'A', ' ', "39 04 53.12345", "077 09 12.34567", "GAITHERSBURG CORS ARP", 'C'),
          IndexLine("AB1235", ' ', '1', "38 59 59.9    ", "076 30 00.     ", "Q 123 & <SONS>"),
          IndexLine("AB1236", 'B', '2', "39 30 00.5    ", "077 30 00.25   ", ""),
          modVornex::IndexEndLine(12345), ""};
}

// One placemark as the XML reader decoded it. A field stays empty both when its element is missing
// and when the element has no text.
struct Placemark {
  QString name, description, style, coordinates;
};

// The document read back with Qt's XML reader; fails the test on any error.
std::vector<Placemark> ReadBack(const std::string& doc, QString* altitude = nullptr) {
  // Walks the start elements in document order and files each text under the latest Placemark. The
  // altitude belongs to the view, not to a mark, so it goes out through its own optional pointer.
  QXmlStreamReader xml(QByteArray::fromStdString(doc));
  std::vector<Placemark> marks;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement) continue;
    const QStringView n = xml.name();
    if (n == QStringLiteral("kml")) {
      EXPECT_EQ(xml.namespaceUri().toString().toStdString(), "http://www.opengis.net/kml/2.2");
    }
    if (n == QStringLiteral("Placemark")) marks.emplace_back();
    if (n == QStringLiteral("altitude") && altitude) *altitude = xml.readElementText();
    // Names and other texts that come before the first Placemark belong to the document itself.
    // Without this line, marks.back() would be called on an empty vector.
    if (marks.empty()) continue;
    if (n == QStringLiteral("name")) marks.back().name = xml.readElementText();
    if (n == QStringLiteral("description")) marks.back().description = xml.readElementText();
    if (n == QStringLiteral("styleUrl")) marks.back().style = xml.readElementText();
    if (n == QStringLiteral("coordinates")) marks.back().coordinates = xml.readElementText();
  }
  // atEnd() also turns true on a parse error, so malformed XML ends the loop early and shows up
  // only here.
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString() << " at line " << xml.lineNumber();
  return marks;
}

// A fixed view with west longitudes given as positive degrees. Passing it in directly keeps these
// tests independent of any index file; KmlFileTest covers the view computed from one.
const modGoogle::KmlView kView{38.9999722, 76.5, 39.5, 77.5000069};

TEST(KmlDocument, GoldenDocumentOfThreeMarks) {
  const std::string doc =
      modGoogle::KmlDocument(ThreeMarks(), kView, "http://maps.google.com", "http://127.0.0.1:8517");
  // With KN_WRITE_GOLDEN set, the golden file is rewritten before it is read, so the next
  // comparison holds by construction. Run again without the variable for a real check.
  if (std::getenv("KN_WRITE_GOLDEN")) exporttest::WriteBytes(testsupport::FixturePath("export/golden.kml"), doc);
  EXPECT_EQ(doc, exporttest::ReadAll(testsupport::FixturePath("export/golden.kml")));

  QString altitude;
  const std::vector<Placemark> marks = ReadBack(doc, &altitude);
  EXPECT_EQ(altitude, "500000");  // the first line is a CORS station
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].name, "GAITHERSBURG CORS ARP");
  EXPECT_EQ(marks[0].description, "http://127.0.0.1:8517/cgi-bin/ds_mark.prl?PidBox=AB1234");
  EXPECT_EQ(marks[0].style, "#PnkTri");
  // Longitude comes first and west is negative: 77 + 9/60 + 12.34567/3600 = 77.1534293527778,
  // written with 15 significant digits.
  EXPECT_EQ(marks[0].coordinates, "-77.1534293527778,39.0814231805556");
  EXPECT_EQ(marks[1].name, "Q 123 & <SONS>");
  EXPECT_EQ(marks[1].style, "#BluSqr");
  EXPECT_EQ(marks[1].coordinates, "-76.5,38.9999722222222");
  EXPECT_EQ(marks[2].name, "");  // no designation: no description
  EXPECT_EQ(marks[2].description, "");
  EXPECT_EQ(marks[2].style, "#BrnTri");
  EXPECT_NE(doc.find("<color>ffffC080</color>"), std::string::npos);
  // Every line ends with CR LF, and there is no other line break.
  std::size_t lf = 0, crlf = 0;
  // Counts the line feeds and those directly after a carriage return; equal counts mean that no
  // bare line feed slipped in.
  for (std::size_t i = 0; i < doc.size(); ++i)
    if (doc[i] == '\n') {
      ++lf;
      if (i > 0 && doc[i - 1] == '\r') ++crlf;
    }
  EXPECT_EQ(lf, crlf);
  EXPECT_TRUE(doc.ends_with("</Document>\r\n</kml>\r\n"));
}

TEST(KmlDocument, TextsAreEscapedAndUtf8) {
  // The first name mixes markup characters with two control characters that XML 1.0 forbids, which
  // become one blank each, and a tab, which it allows. The second holds Windows-1252 bytes: D1 and
  // 80 turn into their UTF-8 sequences, while 81 has no character there.
  const std::vector<std::string> lines = {
      IndexLine("AB0001", '1', ' ', "39 00 00.", "077 00 00.", "A&B <C> ]]> \x01\x1F\tD"),
      IndexLine("AB0002", '1', ' ', "39 00 00.", "077 00 00.", "CA\xD1ON \x80 \x81"),
  };
  const std::string doc = modGoogle::KmlDocument(lines, kView, "http://icons.example/?a=1&b=2", "https://h.example");
  EXPECT_NE(doc.find("<name>A&amp;B &lt;C&gt; ]]&gt;   \tD</name>"), std::string::npos);
  EXPECT_NE(doc.find("<name>CA\xC3\x91ON \xE2\x82\xAC  </name>"), std::string::npos);  // the undefined byte: a blank
  EXPECT_NE(doc.find("<href>http://icons.example/?a=1&amp;b=2/mapfiles/kml/shapes/star.png</href>"),
            std::string::npos);
  // Reading back undoes the escaping but not the replacements: the ampersand and brackets return,
  // and the blanks put in for the control characters stay.
  const std::vector<Placemark> marks = ReadBack(doc);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].name, "A&B <C> ]]>   \tD");
  EXPECT_EQ(marks[1].name, QString::fromUtf8("CA\xC3\x91ON \xE2\x82\xAC  "));
  EXPECT_EQ(marks[1].description, "https://h.example/cgi-bin/ds_mark.prl?PidBox=AB0002");
}

TEST(KmlDocument, StyleByHorizontalThenVerticalOrder) {
  // A known horizontal order decides alone, whatever the vertical one is. Horizontal '4' is not
  // among them, so {'4', '1'} falls through to the vertical order and gets the blue square; a
  // vertical order without a style of its own gets the black square.
  struct Case {
    char h, v;
    const char* style;
  } cases[] = {
      {'S', '1', "#PnkStar"}, {'A', '2', "#PnkTri"}, {'0', ' ', "#PnkTri"}, {'B', '1', "#BrnTri"},
      {'B', ' ', "#BrnTri"},  {'1', '2', "#BluTri"}, {'2', ' ', "#RedTri"}, {'3', '1', "#BlkTri"},
      {' ', '1', "#BluSqr"},  {' ', '2', "#RedSqr"}, {' ', '3', "#BlkSqr"}, {' ', 'P', "#BlkSqr"},
      {' ', ' ', "#BlkSqr"},  {'4', '1', "#BluSqr"},
  };
  for (const Case& c : cases) EXPECT_EQ(modGoogle::PlacemarkStyle(c.h, c.v), c.style) << c.h << c.v;
}

TEST(KmlDocument, LinesWithoutAPositionGiveNoPlacemark) {
  const std::vector<std::string> lines = {
      IndexLine("AB0001", '1', ' ', "39 00 00.", "              ", "NO LONGITUDE"),
      IndexLine("AB0002", '1', ' ', "39 X0 00.", "077 00 00.", "BAD LATITUDE"),
      IndexLine("AB0003", '1', ' ', "              ", "077 00 00.", "NO LATITUDE"),
      "AB0004 short",
      modVornex::IndexEndLine(1),
      "",
      IndexLine("AB0005", '2', ' ', "00 00 00.00001", "000 00 00.00002", "NEAR ZERO"),
  };
  QString altitude;
  const std::vector<Placemark> marks = ReadBack(modGoogle::KmlDocument(lines, kView, "http://i", ""), &altitude);
  // The first line is no CORS station, so the view stands lower than the 500000 of the golden
  // document.
  EXPECT_EQ(altitude, "5000");
  ASSERT_EQ(marks.size(), 1u);
  EXPECT_EQ(marks[0].name, "NEAR ZERO");
  EXPECT_EQ(marks[0].description, "");  // no web service: no link
  // Numbers never take an exponent.
  EXPECT_EQ(marks[0].coordinates, "-0.00000000555555555555556,0.00000000277777777777778");

  // The placemark writer names the parse's failure and writes nothing.
  std::string out, err;
  modGoogle::WriteKmlPlacemark(out, "AB0001", "X", 'N', "39X0000", 'W', "0770000", '1', ' ', "", err);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(err.empty());
  // Reuses err, still filled by the failed call, so a successful call has to clear it. South makes
  // the latitude negative and east leaves the longitude positive.
  modGoogle::WriteKmlPlacemark(out, "AB0001", "X", 'S', "390000", 'E', "0770000", '1', ' ', "", err);
  EXPECT_EQ(err, "");
  EXPECT_NE(out.find("<coordinates>77,-39</coordinates>"), std::string::npos);
}

TEST(KmlDocument, TheServiceAddressAndThePidInTheLink) {
  struct Case {
    const char *webService, *address;
  } cases[] = {
      {"", ""},
      {"http://127.0.0.1:8517", "http://127.0.0.1:8517"},
      {" HTTPS://Host.Example/ ", "https://Host.Example"},
      {"http://[::1]:80", "http://[::1]:80"},
      {"ftp://host", ""},  // not usable: no link
      {"http://host/path", ""},
  };
  // A usable address comes back trimmed, with its scheme in lower case and its closing slash
  // dropped; the case of the host is kept. Anything else gives an empty string, which means no
  // link.
  for (const Case& c : cases) EXPECT_EQ(modGoogle::ServiceAddress(c.webService), c.address) << c.webService;
  std::string out, err;
  // The blank and the ampersand of the PID are percent-encoded for the query. Inside CDATA the
  // link needs no XML escaping on top.
  modGoogle::WriteKmlPlacemark(out, "AB 1&", "X", 'N', "390000", 'W', "0770000", '1', ' ', "http://h", err);
  EXPECT_NE(out.find("<![CDATA[http://h/cgi-bin/ds_mark.prl?PidBox=AB%201%26]]>"), std::string::npos) << out;
}

class KmlFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dat_ = exporttest::In(dir_, "county.dat");
    ndx_ = exporttest::In(dir_, "county.ndx");
    kml_ = exporttest::In(dir_, "county.kml");
    const std::vector<std::string> lines = ThreeMarks();
    std::string text;
    // Leaves out the final empty element: it only stands for the text after the last CR LF, which
    // the file already ends with.
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) text += lines[i] + "\r\n";
    exporttest::WriteBytes(ndx_, text);
    Config::KmlIconHost = Config::kDefaultKmlIconHost;
    Config::WebService = "http://127.0.0.1:8517";
  }
  void TearDown() override {
    // The hook and the configuration are shared by the whole process, so a hook left in place
    // would make file operations of later tests fail.
    UserFile::SetFaultHook(nullptr);
    Config::WebService.clear();
  }
  exporttest::TempDir dir_;
  std::string dat_, ndx_, kml_;
};

TEST_F(KmlFileTest, WrittenBesideTheDatasheetFileWithTheViewOfTheIndexFile) {
  exporttest::WriteBytes(kml_, "OLD");
  std::string path, err;
  ASSERT_TRUE(modGoogle::WriteKmlFile(dat_, ndx_, ThreeMarks(), path, err)) << err;
  EXPECT_EQ(path, kml_);
  const std::string doc = exporttest::ReadAll(kml_);
  // The extents of the index file on disk: latitudes 38.9999722 to
  // 39.5001389, longitudes 76.5 to 77.5000694 west.
  EXPECT_NE(doc.find("<longitude>-77.0000347222222</longitude>"), std::string::npos);
  // The view is centred midway between the extents: (38.9999722 + 39.5001389) / 2 is 39.2500556,
  // and the west longitude is negated.
  EXPECT_NE(doc.find("<latitude>39.2500555555556</latitude>"), std::string::npos);
  EXPECT_EQ(ReadBack(doc).size(), 3u);
  EXPECT_NE(doc.find("<href>http://maps.google.com/mapfiles/kml/shapes/square.png</href>"), std::string::npos);
}

TEST_F(KmlFileTest, AnUnreadableIndexOrAFailedWriteKeepsTheOldDocument) {
  exporttest::WriteBytes(kml_, "OLD");
  std::string path, err;
  // The marks are passed in, yet the call still fails, because the view comes from the index file
  // on disk.
  EXPECT_FALSE(modGoogle::WriteKmlFile(dat_, exporttest::In(dir_, "missing.ndx"), ThreeMarks(), path, err));
  EXPECT_NE(err.find("missing.ndx"), std::string::npos) << err;
  EXPECT_EQ(exporttest::ReadAll(kml_), "OLD");

  // A nonzero return from the hook makes that operation fail with this errno, and 0 lets it go
  // ahead. Failing the open and then the write covers both stages of the output.
  UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Open ? 13 /*EACCES*/ : 0; });
  EXPECT_FALSE(modGoogle::WriteKmlFile(dat_, ndx_, ThreeMarks(), path, err));
  EXPECT_NE(err.find("Permission denied"), std::string::npos) << err;
  EXPECT_EQ(exporttest::ReadAll(kml_), "OLD");
  UserFile::SetFaultHook([](UserFile::Op op) { return op == UserFile::Op::Write ? 28 /*ENOSPC*/ : 0; });
  EXPECT_FALSE(modGoogle::WriteKmlFile(dat_, ndx_, ThreeMarks(), path, err));
  EXPECT_EQ(exporttest::ReadAll(kml_), "OLD");
  // Neither failure may leave its work file beside the old document.
  for (const auto& e : fs::directory_iterator(dir_.Path)) EXPECT_FALSE(e.path().string().ends_with(".kn-work"));
}

}  // namespace

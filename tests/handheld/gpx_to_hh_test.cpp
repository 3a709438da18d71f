// GPX to HH over hand-written files in the shapes that receivers and apps
// write, and the files it must refuse.
#include "handheld/gpx_to_hh.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "common/text.h"
#include "core/fixture_path.h"

namespace {

std::string Fixture(const std::string& name) {
  std::string bytes;
  EXPECT_TRUE(Text::ReadFileBytes(testsupport::FixturePath("handheld/" + name), bytes)) << name;
  return bytes;
}

TEST(GpxToHH, ReceiverFileOnOneLine) {
  // GPX 1.1 on one line with ele, time, sym and the vendor's extensions.
  const modVornex::HHConversion r = modVornex::ConvertGpxToHH(Fixture("receiver_one_line.gpx"), "VAROVA");
  EXPECT_EQ(r.ErrMsg, "");
  EXPECT_EQ(r.Output,
            "AB1234|SMITH 2|N385852.3|W0770059.5|HH2|VAROVA\r\n"
            "AB1235|WATER TANK|N393015.1|W0763030.1|HH2|VAROVA\r\n"
            "|PARKED HERE|N390600.0|W0765400.0|HH2|VAROVA\r\n");
  EXPECT_EQ(r.Records, 3);
}

TEST(GpxToHH, IndentedGpx10WithCrLf) {
  // Southern and eastern positions; a comment over two lines; Latin-1 text;
  // a route point with a comment gives no record.
  const modVornex::HHConversion r = modVornex::ConvertGpxToHH(Fixture("indented_10.gpx"), "");
  EXPECT_EQ(r.ErrMsg, "");
  EXPECT_EQ(r.Output,
            "SY0001|OPERA HOUSE STEPS|S335124.5|E1511255.1|HH2|\r\n"
            "KK1234|BOULDER R\xE9SET|N400724.4|W1051612.0|HH2|\r\n");
}

TEST(GpxToHH, AppFile) {
  // lon before lat in single quotes, a two-line CDATA comment, an entity, a
  // waypoint without a name (no PID of the one before), one without a comment
  // (no record), an empty comment, track and route points (no records).
  const modVornex::HHConversion r = modVornex::ConvertGpxToHH(Fixture("app_export.gpx"), "VAROVA");
  EXPECT_EQ(r.ErrMsg, "");
  EXPECT_EQ(r.Output,
            "AB1240|SMITH 2 RESET 1988|N393000.0|W0763000.0|HH2|VAROVA\r\n"
            "|TOM & JERRY   CO.|N393600.0|W0763600.0|HH2|VAROVA\r\n"
            "AB1242||N394800.0|W0764800.0|HH2|VAROVA\r\n");
}

TEST(GpxToHH, WaypointValues) {
  struct Case { const char* wpt; const char* hh; };
  const Case cases[] = {
      {"<wpt lat=\"38.9811944\" lon=\"-77.0165278\"><name>AB1234</name><cmt>SMITH 2</cmt></wpt>",
       "AB1234|SMITH 2|N385852.3|W0770059.5|HH2|X\r\n"},
      // Only the first 10 and 12 characters of lat and lon count.
      {"<wpt lat=\"38.98119449999\" lon=\"-77.016527849999\"><name>AB1234</name><cmt>A</cmt></wpt>",
       "AB1234|A|N385852.3|W0770059.5|HH2|X\r\n"},
      {"<wpt lat=\"-33.8568\" lon=\"151.2153\"><name>ab1234</name><cmt>a</cmt></wpt>",
       "AB1234|A|S335124.5|E1511255.1|HH2|X\r\n"},
      {"<wpt lat=\"39.5\" lon=\"-76.5\"><name>HOME</name><cmt>A</cmt></wpt>", "|A|N393000.0|W0763000.0|HH2|X\r\n"},
      {"<wpt lat=\"39.5\" lon=\"-76.5\"><cmt>A</cmt><name> AB1234 </name></wpt>",
       "AB1234|A|N393000.0|W0763000.0|HH2|X\r\n"},
      {"<wpt lat=\"90\" lon=\"-180\"><name>AB1234</name><cmt/></wpt>", "AB1234||N900000.0|W1800000.0|HH2|X\r\n"},
  };
  for (const Case& c : cases) {
    const std::string gpx = std::string("<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">") + c.wpt + "</gpx>";
    const modVornex::HHConversion r = modVornex::ConvertGpxToHH(gpx, "X");
    EXPECT_EQ(r.ErrMsg, "") << c.wpt;
    EXPECT_EQ(r.Output, c.hh) << c.wpt;
  }
}

TEST(GpxToHH, ElementsOfOtherNamespacesDoNotCount) {
  const std::string gpx =
      "<gpx xmlns=\"http://www.topografix.com/GPX/1/0\" xmlns:x=\"urn:vendor\">"
      "<wpt lat=\"39.5\" lon=\"-76.5\"><x:name>AB1234</x:name><x:cmt>A</x:cmt></wpt>"
      "<x:wpt lat=\"39.5\" lon=\"-76.5\"><name>AB1235</name><cmt>B</cmt></x:wpt>"
      "<wpt lat=\"39.5\" lon=\"-76.5\"><extensions><cmt>C</cmt></extensions></wpt></gpx>";
  const modVornex::HHConversion r = modVornex::ConvertGpxToHH(gpx, "X");
  EXPECT_EQ(r.ErrMsg, "");
  EXPECT_EQ(r.Output, "");
}

TEST(GpxToHH, RefusedFilesName) {
  struct Case { std::string gpx; std::string reason; };
  const std::string truncated = Fixture("truncated.gpx");
  const Case cases[] = {
      {truncated, "Premature end of document. (line 1)"},
      {Fixture("entity_bomb.gpx"), "Entity expands to more characters than the entity expansion limit. (line 13)"},
      {"", "Premature end of document. (line 1)"},
      {"<kml xmlns=\"http://www.opengis.net/kml/2.2\"><Placemark/></kml>", modVornex::kGpxRootNotGpx + " (line 1)"},
      {"<gpx xmlns=\"http://www.topografix.com/GPX/1/2\"/>", modVornex::kGpxWrongNamespace + " (line 1)"},
      {"<gpx>\n<wpt lat=\"39.5\" lon=\"-76.5\"/>\n<wpt lon=\"-76.5\"><cmt>A</cmt></wpt></gpx>",
       modVornex::kGpxBadPosition + " (line 3)"},
      {"<gpx>\n<wpt lat=\"91\" lon=\"-76.5\"/></gpx>", modVornex::kGpxBadPosition + " (line 2)"},
      {"<gpx>\n<wpt lat=\"39.5\" lon=\"-180.5\"/></gpx>", modVornex::kGpxBadPosition + " (line 2)"},
      {"<gpx>\n<wpt lat=\"39.5N\" lon=\"-76.5\"/></gpx>", modVornex::kGpxBadPosition + " (line 2)"},
      {"<gpx><wpt lat=\"39.5\" lon=\"-76.5\"><cmt>A &amp B</cmt></wpt></gpx>", ""},
  };
  for (const Case& c : cases) {
    const modVornex::HHConversion r = modVornex::ConvertGpxToHH(c.gpx, "X");
    EXPECT_EQ(r.Output, "");
    if (c.reason.empty()) {
      EXPECT_EQ(r.ErrMsg.rfind(modVornex::kNotReadableGpx + "\r\n", 0), 0u) << r.ErrMsg;
    } else {
      EXPECT_EQ(r.ErrMsg, modVornex::kNotReadableGpx + "\r\n" + c.reason) << c.gpx.substr(0, 60);
    }
  }
}

TEST(GpxToHH, ExternalEntityIsNeverFetched) {
  // A listener on the loopback: the reader must not connect to it.
  const int s = ::socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(s, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
  ASSERT_EQ(::listen(s, 4), 0);
  socklen_t len = sizeof a;
  ASSERT_EQ(::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len), 0);
  const std::string url = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
  const std::string gpx = "<?xml version=\"1.0\"?>\n<!DOCTYPE gpx [\n <!ENTITY x SYSTEM \"" + url +
                          "/x\">\n <!ENTITY % p SYSTEM \"" + url + "/p\"> %p;\n]>\n"
                          "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\">"
                          "<wpt lat=\"39.5\" lon=\"-76.5\"><name>AB1234</name><cmt>A&x;B</cmt></wpt></gpx>";
  const modVornex::HHConversion r = modVornex::ConvertGpxToHH(gpx, "X");
  pollfd p{s, POLLIN, 0};
  EXPECT_EQ(::poll(&p, 1, 200), 0) << "the reader connected to " << url;
  ::close(s);
  // Whatever the reader makes of the reference, nothing of the entity's target comes in.
  EXPECT_EQ(r.Output.find("127.0.0.1"), std::string::npos);
}

}  // namespace

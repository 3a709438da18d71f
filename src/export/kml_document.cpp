// The KML document of the marks (see kml_document.h).
#include "export/kml_document.h"

#include <algorithm>

#include "common/config.h"
#include "common/get_dir.h"
#include "common/text.h"
#include "common/user_file.h"
#include "datasheet/index_extents.h"
#include "datasheet/mark_index.h"
#include "export/output_text.h"
#include "geodesy/calcs.h"
#include "webimport/web_service.h"

namespace modGoogle {
namespace {

// Builds a KML text in one growing string and hands it to the file writer only when it is
// complete. WriteKmlFile reads the extents, then KmlDocument appends the head, the view, one
// placemark per usable index line and the closing tags, in that order. Placemarks refer by "#" and
// id to styles the head has defined, so the style table and PlacemarkStyle must agree. No state is
// kept between calls: the output string and the error text travel by reference.
constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kCorsAltitude = "500000", kMarkAltitude = "5000";

// Id must equal, without the "#", the text PlacemarkStyle returns; a renamed id leaves its marks
// without their symbol.
struct IconStyle {
  std::string_view Id, Colour, Shape;
};
// KML colours are alpha, blue, green, red; "ffffC080" keeps its capital C.
constexpr IconStyle kIconStyles[] = {
    {"PnkStar", "ffff80ff", "star.png"},     {"PnkTri", "ffff80ff", "triangle.png"},
    {"BrnTri", "ffffC080", "triangle.png"},  {"RedTri", "ff0000ff", "triangle.png"},
    {"BluTri", "ffff0000", "triangle.png"},  {"BlkTri", "ff000000", "triangle.png"},
    {"BluSqr", "ffff0000", "square.png"},    {"RedSqr", "ff0000ff", "square.png"},
    {"BlkSqr", "ff000000", "square.png"},    {"WhtSqr", "ffffffff", "square.png"},
};
struct LineStyle {
  std::string_view Id, Width;
};
constexpr LineStyle kLineStyles[] = {{"LevLin", "1"}, {"DblLevLin", "4"}};

// Pieces may be views of temporaries made in the call, such as an escaped text: those live until
// the call's full expression ends, after the appends.
void Line(std::string& out, std::initializer_list<std::string_view> pieces) {
  for (std::string_view p : pieces) out.append(p);
  out.append(kCrLf);
}

// Drops only the blank character, so "40 05 12.5" becomes "400512.5"; a tab would stay.
std::string WithoutBlanks(std::string_view s) {
  std::string r;
  for (char c : s)
    if (c != ' ') r += c;
  return r;
}

// Unreserved characters stay; every other byte becomes %XX.
std::string PercentEncoded(std::string_view s) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string r;
  // The byte is taken as unsigned so that the shift below gives an index from 0 to 15; a negative
  // char would index outside kHex. A blank (hex 20) becomes "%20".
  for (unsigned char c : s) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
        c == '_' || c == '~') {
      r += static_cast<char>(c);
    } else {
      r += '%';
      r += kHex[c >> 4];
      r += kHex[c & 15];
    }
  }
  return r;
}

}  // namespace

void WriteKmlHeader(std::string& out, std::string_view iconHost) {
  // kIconPath begins with "/", so a slash kept here would be doubled in the address. Only one is
  // removed.
  if (iconHost.ends_with('/')) iconHost.remove_suffix(1);
  Line(out, {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"});
  Line(out, {"<kml xmlns=\"", kKmlNamespace, "\">"});
  Line(out, {"<Document>"});
  for (const IconStyle& s : kIconStyles) {
    Line(out, {"  <Style id=\"", s.Id, "\">"});
    Line(out, {"    <IconStyle>"});
    Line(out, {"      <color>", s.Colour, "</color>"});
    Line(out, {"      <colorMode>normal</colorMode>"});
    Line(out, {"      <scale>0.75</scale>"});
    Line(out, {"      <Icon>"});
    Line(out, {"        <href>", Export::XmlText(std::string(iconHost) + kIconPath + std::string(s.Shape)), "</href>"});
    Line(out, {"      </Icon>"});
    Line(out, {"    </IconStyle>"});
    Line(out, {"  </Style>"});
  }
  for (const LineStyle& s : kLineStyles) {
    Line(out, {"  <Style id=\"", s.Id, "\">"});
    Line(out, {"    <LineStyle>"});
    Line(out, {"      <color>ffffffff</color>"});
    Line(out, {"      <width>", s.Width, "</width>"});
    Line(out, {"    </LineStyle>"});
    Line(out, {"  </Style>"});
  }
}

std::string_view PlacemarkStyle(char hOrder, char vOrder) {
  // A horizontal order listed here hides the vertical one: '3' with vertical '1' gives "#BlkTri".
  // Any other horizontal order falls through to the squares.
  switch (hOrder) {
    case 'S': return "#PnkStar";
    case 'A':
    case '0': return "#PnkTri";
    case 'B': return "#BrnTri";
    case '1': return "#BluTri";
    case '2': return "#RedTri";
    case '3': return "#BlkTri";
    default: break;
  }
  if (vOrder == '1') return "#BluSqr";
  if (vOrder == '2') return "#RedSqr";
  // Takes every remaining vertical order, a blank included.
  return "#BlkSqr";
}

void WriteKmlPlacemark(std::string& out, std::string_view pid, std::string_view designation, char latHemi,
                       std::string_view latText, char lonHemi, std::string_view lonText, char hOrder, char vOrder,
                       std::string_view serviceAddress, std::string& ErrMsg) {
  // An empty ErrMsg is the sign of success below, so text left from an earlier mark must go first.
  ErrMsg.clear();
  double lat = 0, lon = 0;
  // Both angles are parsed before anything is appended, so a failure leaves out without a
  // half-written element.
  Calcs::DmsStrToRad(latText, lat, ErrMsg);
  if (!ErrMsg.empty()) return;
  Calcs::DmsStrToRad(lonText, lon, ErrMsg);
  if (!ErrMsg.empty()) return;
  double latDeg = Calcs::RadToDeg(lat), lonDeg = Calcs::RadToDeg(lon);
  if (latHemi == 'S') latDeg = -latDeg;
  if (lonHemi == 'W') lonDeg = -lonDeg;

  Line(out, {"  <Placemark>"});
  Line(out, {"    <name>", Export::XmlText(designation), "</name>"});
  // Inside CDATA entities are not decoded, hence XmlCdataText here in place of the XmlText used
  // for the name.
  if (!designation.empty() && !serviceAddress.empty())
    Line(out, {"    <description><![CDATA[",
               Export::XmlCdataText(std::string(serviceAddress) + kDatasheetPage + PercentEncoded(pid)),
               "]]></description>"});
  Line(out, {"    <altitudeMode>clampToGround</altitudeMode>"});
  Line(out, {"    <styleUrl>", PlacemarkStyle(hOrder, vOrder), "</styleUrl>"});
  Line(out, {"    <Point>"});
  // KML puts longitude before latitude.
  Line(out, {"      <coordinates>", Export::PlainNumber(lonDeg), ",", Export::PlainNumber(latDeg), "</coordinates>"});
  Line(out, {"    </Point>"});
  Line(out, {"  </Placemark>"});
}

std::string KmlDocument(const std::vector<std::string>& indexLines, const KmlView& extents,
                        std::string_view iconHost, std::string_view serviceAddress) {
  std::string out;
  WriteKmlHeader(out, iconHost);
  // The test for empty comes first because front() on an empty vector is undefined.
  const bool cors = !indexLines.empty() && modVornex::ColumnAt(indexLines.front(), modVornex::Col::Cors) == 'C';
  const double lat = (extents.MinLat + extents.MaxLat) / 2;
  // The extents count longitude positive to the west, KML positive to the east: 104 and 106 give
  // -105.
  const double lon = -(extents.MinLon + extents.MaxLon) / 2;
  Line(out, {"  <LookAt id=\"ID\">"});
  Line(out, {"    <longitude>", Export::PlainNumber(lon), "</longitude>"});
  Line(out, {"    <latitude>", Export::PlainNumber(lat), "</latitude>"});
  Line(out, {"    <altitude>", cors ? kCorsAltitude : kMarkAltitude, "</altitude>"});
  Line(out, {"    <heading>0</heading>"});
  Line(out, {"    <tilt>0</tilt>"});
  Line(out, {"  </LookAt>"});
  // Reused for every line and never reported: a position that does not parse just skips its mark.
  std::string err;
  for (const std::string& line : indexLines) {
    // The PID as it stands in its columns (blank for the end line).
    const std::string pid(std::string_view(line).substr(0, std::min<std::size_t>(line.size(), modVornex::Col::PidLen)));
    WriteKmlPlacemark(out, pid, Text::Trim(modVornex::DesignationOf(line)), 'N',
                      WithoutBlanks(modVornex::LatitudeOf(line)), 'W', WithoutBlanks(modVornex::LongitudeOf(line)),
                      modVornex::HOrderOf(line), modVornex::VOrderOf(line), serviceAddress, err);
  }
  Line(out, {"</Document>"});
  Line(out, {"</kml>"});
  return out;
}

std::string ServiceAddress(std::string_view webService) {
  WebImport::WebServiceAddress a;
  std::string message;
  if (!WebImport::ParseWebService(webService, a, message)) return {};
  // A colon in the host means an IPv6 address, which needs brackets to keep its colons apart from
  // the port's: "::1" with port 8080 ends as "[::1]:8080".
  const bool v6 = a.host.find(':') != std::string::npos;
  std::string r = a.scheme + "://" + (v6 ? "[" + a.host + "]" : a.host);
  // Port 0 adds no port part.
  if (a.port) r += ":" + std::to_string(a.port);
  return r;
}

bool WriteKmlFile(const std::string& datFile, const std::string& indexFile,
                  const std::vector<std::string>& indexLines, std::string& kmlPath, std::string& ErrMsg) {
  ErrMsg.clear();
  // Set before any step that can fail, so the caller has the path even when the result is false.
  kmlPath = GetDir::StripExtension(datFile) + ".kml";
  KmlView v;
  // A failure here returns before the KML file is touched.
  if (!modVornex::GetIndexExtents(indexFile, v.MinLat, v.MinLon, v.MaxLat, v.MaxLon, ErrMsg)) return false;
  const std::string doc = KmlDocument(indexLines, v, Config::KmlIconHost, ServiceAddress(Config::WebService));
  return UserFile::WriteWhole(kmlPath, doc, ErrMsg);
}

}  // namespace modGoogle

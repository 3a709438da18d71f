#pragma once
// The KML document of a datasheet file's marks, for Google Earth: every mark
// line of the index in memory (IndexLines) becomes a placemark with a symbol
// by its order codes and a link to its datasheet page on the agency's web
// service. The document lies beside the datasheet file (its name without the
// extension, then ".kml") and replaces an earlier one only when written whole.
//
// Layout, one element per line, every line ended by CR LF, UTF-8:
//   <?xml version="1.0" encoding="UTF-8"?>
//   <kml xmlns="http://www.opengis.net/kml/2.2">
//   <Document>
//   12 styles (kKmlStyles): ten icon styles of ten lines each, two line
//     styles of six lines each
//   the view: <LookAt id="ID"> with the longitude and latitude of the middle
//     of the index file's extents, the altitude 500000 when the first index
//     line is a CORS station (column 104 "C"), else 5000, heading 0, tilt 0
//   a placemark per mark line: name (the designation), a description with
//     the datasheet page's address (only for a designation that is not empty,
//     and only when the web service is set), altitudeMode clampToGround, the
//     style, and the point "<longitude>,<latitude>"
//   </Document> </kml>
// Positions come from the index line's columns: latitude 12-25 and longitude
// 27-41 with every blank removed, read as angles north and west; a line
// whose position does not parse (the end line, an empty element, a mark
// without a position) gives no placemark. Numbers are written with up to 15
// significant digits and no exponent; longitudes come out negative (west).
// Every text is XML-escaped: a designation holding "&", "<", ">", "]]>" or a
// control byte leaves the document well-formed.
//
// Standard library only.
#include <string>
#include <string_view>
#include <vector>

namespace modGoogle {

inline const std::string kKmlNamespace = "http://www.opengis.net/kml/2.2";
// The path of the shapes of the icon set, after its host.
inline const std::string kIconPath = "/mapfiles/kml/shapes/";
// The datasheet page of a PID, after the web service's address.
inline const std::string kDatasheetPage = "/cgi-bin/ds_mark.prl?PidBox=";

// The head: the declaration, the root element, the document element and the
// twelve styles, with the icons of the icon set at iconHost (a trailing "/"
// is dropped).
void WriteKmlHeader(std::string& out, std::string_view iconHost);

// One placemark; nothing when a position text does not parse (ErrMsg is then
// that parse's error text, otherwise empty). Hemisphere letters "S" and "W"
// make the angle negative. Texts are Windows-1252 bytes. serviceAddress: the
// web service's "scheme://host[:port]", or empty for no description.
void WriteKmlPlacemark(std::string& out, std::string_view pid, std::string_view designation, char latHemi,
                       std::string_view latText, char lonHemi, std::string_view lonText, char hOrder, char vOrder,
                       std::string_view serviceAddress, std::string& ErrMsg);

// The style of a mark: by its horizontal order, then by its vertical order.
std::string_view PlacemarkStyle(char hOrder, char vOrder);

// The view and the placemarks of the index lines after the head, and the end.
struct KmlView {
  double MinLat = 0, MinLon = 0, MaxLat = 0, MaxLon = 0;  // decimal degrees, longitudes west
};
std::string KmlDocument(const std::vector<std::string>& indexLines, const KmlView& extents,
                        std::string_view iconHost, std::string_view serviceAddress);

// The web service's address for the datasheet links: "scheme://host[:port]"
// of a usable WEB SERVICE= value, empty when it is empty or not usable.
std::string ServiceAddress(std::string_view webService);

// The document of the open datasheet file: its extents read from indexFile,
// the placemarks from indexLines, the icon host and the web service from the
// configuration (Config::KmlIconHost, Config::WebService). Written to
// kmlPath (the datasheet file's name without its extension, then ".kml")
// through the durable writer. False with the reason when the index file
// cannot be read or the document cannot be written; an earlier document is
// then left as it was.
bool WriteKmlFile(const std::string& datFile, const std::string& indexFile,
                  const std::vector<std::string>& indexLines, std::string& kmlPath, std::string& ErrMsg);

}  // namespace modGoogle

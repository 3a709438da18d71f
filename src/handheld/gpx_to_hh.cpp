/*
 * Reads waypoints from GPX with a streaming XML parser and writes those that have a comment as HH
 * records. ReadGpxWaypoints follows the nesting depth, so that wpt counts only directly under the
 * root and name and cmt only directly under wpt. It delivers either the full list or an error text
 * with an empty list, and ConvertGpxToHH builds records only in the first case.
 */
#include "handheld/gpx_to_hh.h"

#include <QByteArray>
#include <QString>
#include <QStringEncoder>
#include <QXmlStreamReader>
#include <cmath>

#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "geodesy/calcs.h"

namespace modVornex {
namespace {

bool GpxNamespace(QStringView ns) {
  return ns.isEmpty() || ns == QLatin1String(kGpx10Namespace.data()) || ns == QLatin1String(kGpx11Namespace.data());
}

// Unicode text to Windows-1252 bytes; a character the code page lacks becomes
// "?". (The encoder substitutes SUB, 0x1A, which XML text cannot hold itself.)
std::string ToCp1252(const QString& s) {
  QStringEncoder enc("windows-1252");
  QByteArray b = enc.isValid() ? enc.encode(s) : s.toLatin1();
  b.replace('\x1A', '?');
  return std::string(b.constData(), static_cast<std::size_t>(b.size()));
}

// Line breaks, tabs and runs of blanks made one blank, none at either end.
QString OneLine(const QString& text) {
  QString out;
  out.reserve(text.size());
  bool blank = false;
  for (QChar c : text) {
    if (c == '\r' || c == '\n' || c == '\t' || c == ' ') {
      // A blank is only noted here and written before the next visible character, so leading and
      // trailing ones vanish: "  AB \n CD " becomes "AB CD".
      blank = !out.isEmpty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// A lat or lon attribute: a number within the limit; the value is read from
// its first keep characters.
bool ReadDegrees(const QXmlStreamAttributes& attrs, const char* name, std::size_t keep, double limit,
                 double& degrees) {
  if (!attrs.hasAttribute(QString(), QLatin1String(name))) return false;
  const std::string text = Text::Trim(attrs.value(QString(), QLatin1String(name)).toString().toStdString());
  if (!Text::IsNumeric(text)) return false;
  // The whole text has to be numeric, but the value comes from its beginning: with keep 10,
  // "38.98119444444" is read as 38.9811944. The limit itself is accepted.
  degrees = Text::Val(Text::Left(text, static_cast<long>(keep)));
  return std::isfinite(degrees) && std::fabs(degrees) <= limit;
}

std::string Failure(const std::string& reason, long line) {
  return kNotReadableGpx + "\r\n" + reason + " (line " + std::to_string(line) + ")";
}

// The sign is dropped because GpxRecord expresses it as the hemisphere letter.
std::string Packed(double degrees, bool zeroPad) {
  std::string s;
  Calcs::RadToDmsStr(Calcs::DegToRad(std::fabs(degrees)), s, 4, 1, false, zeroPad);
  return s;
}

}  // namespace

void ReadGpxWaypoints(std::string_view bytes, std::vector<GpxWaypoint>& waypoints, std::string& ErrMsg) {
  waypoints.clear();
  ErrMsg.clear();
  // fromRawData does not copy, so bytes has to stay alive as long as the reader uses data.
  const QByteArray data = QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size()));
  QXmlStreamReader xml(data);
  int depth = 0;
  bool inWpt = false, hasName = false;
  GpxWaypoint cur;
  auto fail = [&](const std::string& reason, long line) {
    waypoints.clear();
    ErrMsg = Failure(reason, line);
  };
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType t = xml.readNext();
    if (t == QXmlStreamReader::StartElement) {
      ++depth;
      const long line = static_cast<long>(xml.lineNumber());
      if (depth == 1) {
        if (xml.name() != QLatin1String("gpx")) return fail(kGpxRootNotGpx, line);
        if (!GpxNamespace(xml.namespaceUri())) return fail(kGpxWrongNamespace, line);
      } else if (depth == 2 && xml.name() == QLatin1String("wpt") && GpxNamespace(xml.namespaceUri())) {
        inWpt = true;
        hasName = false;
        cur = GpxWaypoint();
        cur.Line = line;
        const QXmlStreamAttributes attrs = xml.attributes();
        if (!ReadDegrees(attrs, "lat", 10, 90.0, cur.Lat) || !ReadDegrees(attrs, "lon", 12, 180.0, cur.Lon))
          return fail(kGpxBadPosition, line);
      } else if (depth == 3 && inWpt && GpxNamespace(xml.namespaceUri()) &&
                 (xml.name() == QLatin1String("name") || xml.name() == QLatin1String("cmt"))) {
        const bool isName = xml.name() == QLatin1String("name");
        // This consumes everything up to the matching end tag, nested elements included, so the
        // EndElement branch below does not see that tag and depth has to be lowered by hand.
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        --depth;  // the end tag was read with the text
        if (xml.hasError()) break;
        if (isName && !hasName) {
          hasName = true;
          const std::string name = Text::UCase(ToCp1252(OneLine(text)));
          // The first name settles the matter: if it is no valid PID, Pid stays empty and a later
          // name is not tried.
          cur.Pid = WriteDesc::IsValidPid(name) ? name : std::string();
        } else if (!isName && !cur.HasComment) {
          cur.HasComment = true;
          cur.Comment = Text::UCase(ToCp1252(OneLine(text)));
        }
      }
    } else if (t == QXmlStreamReader::EndElement) {
      // depth still includes the element being closed, so 2 means the end of wpt itself; it is
      // lowered only afterwards.
      if (depth == 2 && inWpt) {
        waypoints.push_back(cur);
        inWpt = false;
      }
      --depth;
    }
  }
  // Malformed XML ends the loop as well, and fail then also drops the waypoints completed before
  // the error.
  if (xml.hasError()) fail(xml.errorString().toStdString(), static_cast<long>(xml.lineNumber()));
}

HHRecord GpxRecord(const GpxWaypoint& w, const std::string& agency) {
  // Zero counts as north and east; longitudes alone ask for zero-padded degrees.
  return HHRecord{w.Pid, w.Comment, (w.Lat < 0 ? "S" : "N") + Packed(w.Lat, false),
                  (w.Lon < 0 ? "W" : "E") + Packed(w.Lon, true), kQualityHH2, agency};
}

HHConversion ConvertGpxToHH(std::string_view bytes, const std::string& agency) {
  HHConversion r;
  std::vector<GpxWaypoint> waypoints;
  ReadGpxWaypoints(bytes, waypoints, r.ErrMsg);
  if (!r.ErrMsg.empty()) return r;
  for (const GpxWaypoint& w : waypoints) {
    // An empty cmt element still sets HasComment, so such a waypoint is written with an empty
    // designation.
    if (!w.HasComment) continue;
    r.Output += GpxRecord(w, agency).Line();
    ++r.Records;
  }
  return r;
}

}  // namespace modVornex

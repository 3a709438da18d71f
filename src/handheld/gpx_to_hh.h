#pragma once
// GPX to HH: the waypoints of a GPX 1.0 or 1.1 file (the exchange format of
// hand-held receivers and phone apps) become HH records (hh_record.h).
//
// The file is read as XML, not by lines: receivers write the whole file on one
// line, apps indent it, quote attributes with ' or ", put comments in CDATA.
// Elements count when they are in the GPX 1.0 or 1.1 namespace or in none;
// everything else (extensions of the vendors) is passed over. Each wpt child
// of the gpx root with a cmt child gives one record:
//
//   field 1  the wpt's name when it is a valid PID (upper-cased), else empty
//   field 2  the cmt, read whole: entities decoded, line breaks and runs of
//            blanks made one blank, upper-cased (a cmt with no text gives an
//            empty designation)
//   field 3  the lat attribute (its first 10 characters) as a packed latitude
//            with one decimal of the seconds, "N" or "S" by its sign
//   field 4  the lon attribute (its first 12 characters) likewise, the degrees
//            zero-padded to 3, "E" or "W" by its sign
//   field 5  "HH2"
//
// Route and track points (rtept, trkpt) give no records, nor does a wpt
// without a cmt. Nothing is fetched: no external entity or DTD is resolved, and
// Qt's limit on entity expansion stops entity bombs.
//
// The file is refused whole, with a message, when it is not well-formed XML,
// its root is not a GPX gpx element, or a wpt lacks a lat or lon that reads as
// a number within 90 and 180 degrees.
//
// QtCore (QXmlStreamReader) and the standard library.
#include <string>
#include <string_view>
#include <vector>

#include "handheld/hh_record.h"

namespace modVornex {

inline const std::string kGpx10Namespace = "http://www.topografix.com/GPX/1/0";
inline const std::string kGpx11Namespace = "http://www.topografix.com/GPX/1/1";

// One waypoint as read.
struct GpxWaypoint {
  std::string Pid;          // a valid PID, or empty
  bool HasComment = false;  // it has a cmt element
  std::string Comment;      // the comment as field 2 takes it (Windows-1252)
  double Lat = 0, Lon = 0;  // degrees, from the first 10 / 12 characters
  long Line = 0;            // line of its wpt start tag
};

// The waypoints of a GPX text. On failure ErrMsg is kNotReadableGpx, CR LF,
// the reason and " (line n)", and waypoints is left empty.
void ReadGpxWaypoints(std::string_view bytes, std::vector<GpxWaypoint>& waypoints, std::string& ErrMsg);

// The HH record of a waypoint that has a comment.
HHRecord GpxRecord(const GpxWaypoint& w, const std::string& agency);

// The whole file (agency: field 6).
HHConversion ConvertGpxToHH(std::string_view bytes, const std::string& agency);

inline const std::string kNotReadableGpx = "Not a readable GPX 1.0 or 1.1 file:";
inline const std::string kGpxRootNotGpx = "The root element is not gpx.";
inline const std::string kGpxWrongNamespace = "The gpx element is not in the GPX 1.0 or 1.1 namespace.";
inline const std::string kGpxBadPosition = "A waypoint has no lat and lon within 90 and 180 degrees.";

}  // namespace modVornex

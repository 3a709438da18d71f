#pragma once
// The position line of a datasheet: the published horizontal position of the
// current control, a body line with "* NAD 83" in columns 8-15, e.g.
//
//   " AB1234* NAD 83(1986)-  39 00 00.12345(N)    077 00 00.12345(W)     ADJUSTED"
//
// Columns (1-based; a short line gives what exists of them):
//   latitude   degrees 25-26, minutes 28-29, seconds 31-38, hemisphere 40
//   longitude  degrees 46-48, minutes 50-51, seconds 53-60, hemisphere 62
// A datum tag four characters longer ("(NSRS2007)") puts its hyphen in column
// 26; the latitude then stands four columns further right (29-30, 32-33,
// 35-42, 44) and the longitude one (47-49, 51-52, 54-61, 63).
//
// The parser, the index build and the reference-object report all read the
// line through ReadPositionLine.
#include <cstddef>
#include <string_view>

namespace WriteDesc {

struct PositionLine {
  bool shifted = false;  // the longer datum tag: column 26 is "-"
  std::string_view latDeg, latMin, latSec, latHemi;
  std::string_view lonDeg, lonMin, lonSec, lonHemi;
  // The position texts as published: the latitude's 14 columns from its
  // degrees (DD MM SS.SSSSS), the longitude's 15 (DDD MM SS.SSSSS).
  std::string_view latText, lonText;
};

// Whether a line is a position line ("* NAD 83" in columns 8-15).
inline bool IsPositionLine(std::string_view line) {
  return line.size() >= 15 && line.compare(7, 8, "* NAD 83") == 0;
}

// The pieces of a position line, as views into line.
inline PositionLine ReadPositionLine(std::string_view line) {
  auto cols = [line](std::size_t col, std::size_t width) {
    return col - 1 < line.size() ? line.substr(col - 1, width) : std::string_view();
  };
  PositionLine p;
  p.shifted = line.size() >= 26 && line[25] == '-';
  const std::size_t la = p.shifted ? 29 : 25;
  const std::size_t lo = p.shifted ? 47 : 46;
  p.latDeg = cols(la, 2);
  p.latMin = cols(la + 3, 2);
  p.latSec = cols(la + 6, 8);
  p.latHemi = cols(la + 15, 1);
  p.lonDeg = cols(lo, 3);
  p.lonMin = cols(lo + 4, 2);
  p.lonSec = cols(lo + 7, 8);
  p.lonHemi = cols(lo + 16, 1);
  p.latText = cols(la, 14);
  p.lonText = cols(lo, 15);
  return p;
}

}  // namespace WriteDesc

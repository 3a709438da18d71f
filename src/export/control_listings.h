#pragma once
// The horizontal and vertical control listings (.hcl, .vcl): fixed-column text
// for viewing and printing, one line per mark with horizontal control
// (HclListingLine) or with a vertical order (VclListingLine), sorted, under a
// header line.
//
// Lines are built item by item with the tab-to-column rule (ColumnWriter): an
// item wider than its gap pushes what follows to the right, and a tab to a
// column the line has already passed starts a new line filled with blanks up to
// that column. The lines such a wrap makes belong to their mark: they stay
// together, in their order, when the listing is sorted.
//
// Columns (1-based) of HclListingLine:
//   1 designation (first 30), 32 PID, 40 datum "NN(TAGTAG)", 55 latitude text,
//   71 longitude text, 88 horizontal order, 91 north text (12) directly
//   followed by the east text (12), 116 stability, 118 satellite suitability,
//   120 year set, 125 year last recovered, 129 last condition, 131 photo flag,
//   133 sketch flag.
// Columns of VclListingLine:
//   1 designation (first 30), 32 PID, 40 vertical datum, 50 latitude (first 11),
//   63 longitude (first 12), 76 vertical order, a blank and the class, 81 grid
//   north (9) directly followed by grid east (9) when both are not 0, 99
//   elevation (8) when the grid is written and the elevation is not 0, 119
//   stability, 121 satellite suitability, 123 year set, 128 year last
//   recovered, 132 last condition, 134 photo flag, 136 sketch flag.
//
// A listing file: empty when no mark was listed; with one mark, the header, the
// mark's line(s) and an empty line; with more, the header, an empty line and
// the marks in ascending byte order of their lines (Calcs::SortByColumn on
// column 1). Every line ends with CR LF.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_output.h"
#include "geodesy/calcs.h"

namespace Export {

// Text built with the tab-to-column rule. Lines are separated by CR LF; the
// text never ends with a line end of its own.
class ColumnWriter {
 public:
  // Blanks up to column (1-based); nothing when the next character falls there
  // already; when the line is past it, CR LF and blanks up to column.
  void Tab(std::size_t column);
  void Put(std::string_view s) { out_.append(s); }
  void Put(char c) { out_ += c; }
  // s right-justified with blanks in width characters (never cut).
  void PutRight(std::string_view s, std::size_t width) {
    if (s.size() < width) out_.append(width - s.size(), ' ');
    out_.append(s);
  }
  // Column of the next character on the current line.
  std::size_t Column() const { return out_.size() - lineStart_ + 1; }
  const std::string& Text() const { return out_; }
  std::string Take() { return std::move(out_); }

 private:
  std::string out_;
  std::size_t lineStart_ = 0;
};

// A mark's line(s) in each listing (wrapped lines joined by CR LF, no line end
// at the end). The vertical listing forms its own grid texts from SpcNorth and
// SpcEast in the listing unit (distUnitFactor) and its elevation in metres or,
// with elevFeet, US survey feet.
std::string HclListingLine(const StationInput& s);
std::string VclListingLine(const StationInput& s, double distUnitFactor, bool elevFeet);

// The header lines: grid titles in feet or metres (optFeet), the elevation title
// in feet or metres (optElFeet).
std::string HclHeader(bool feet);
std::string VclHeader(bool feet, bool elevFeet);

// The whole listing file from its header and the marks' entries in export
// order (empty when there are none). WriteListing hands the same bytes to put
// piece by piece, sorting the entries in place.
std::string ListingText(std::string_view header, std::vector<std::string> entries);
template <class Put>
void WriteListing(std::string_view header, std::vector<std::string>& entries, Put&& put);

// The sort of WriteListing: the entries in listing order, the empty entry that
// stands for the line end after the last mark among them.
void SortListing(std::vector<std::string>& entries);
// The rest of WriteListing, on entries that SortListing has sorted.
template <class Put>
void WriteSortedListing(std::string_view header, const std::vector<std::string>& entries, Put&& put) {
  if (entries.empty()) return;
  put(header);
  put(std::string_view("\r\n"));
  for (const std::string& e : entries) {
    put(std::string_view(e));
    put(std::string_view("\r\n"));
  }
}

template <class Put>
void WriteListing(std::string_view header, std::vector<std::string>& entries, Put&& put) {
  SortListing(entries);
  WriteSortedListing(header, entries, put);
}

// The listing output of kind HorizontalListing or VerticalListing.
std::unique_ptr<Output> MakeListingOutput(OutputKind kind, const RunSetup& setup);

}  // namespace Export

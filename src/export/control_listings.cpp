// The horizontal and vertical control listings (see control_listings.h).
#include "export/control_listings.h"

#include "common/text.h"
#include "geodesy/calcs.h"

namespace Export {
namespace {


// Start columns of the horizontal listing.
namespace Hcl {
constexpr std::size_t Pid = 32, Datum = 40, Lat = 55, Lon = 71, Order = 88, North = 91, Stability = 116,
                      Satellite = 118, YearSet = 120, YearRecovered = 125, Condition = 129, Photo = 131, Sketch = 133;
}  // namespace Hcl
// Start columns of the vertical listing.
namespace Vcl {
constexpr std::size_t Pid = 32, Datum = 40, Lat = 50, Lon = 63, Order = 76, North = 81, Elevation = 99,
                      Stability = 119, Satellite = 121, YearSet = 123, YearRecovered = 128, Condition = 132,
                      Photo = 134, Sketch = 136;
}  // namespace Vcl

constexpr std::size_t kDesignationWidth = 30;
constexpr std::size_t kVclLatWidth = 11, kVclLonWidth = 12;
constexpr std::size_t kVclGridWidth = 9, kVclElevWidth = 8;
constexpr std::string_view kVclGrid = "######0  ";  // whole units, two trailing blanks
constexpr std::string_view kVclElev = "###0.000";

// US survey feet in a metre, as the elevation arithmetic has it (32-bit float).
constexpr float kElevFeetNumerator = 3937.0f, kElevFeetDenominator = 1200.0f;

std::string_view Head(std::string_view s, std::size_t n) { return s.substr(0, n < s.size() ? n : s.size()); }

// The columns both listings end with: stability, satellite suitability, the
// years set and last recovered, the last condition, photo and sketch flags.
void Tail(ColumnWriter& w, const StationInput& s, const std::size_t (&col)[7]) {
  const WriteDesc::DescRecord& r = s.Rec;
  w.Tab(col[0]);
  w.Put(r.Stability.view());
  w.Tab(col[1]);
  w.Put(r.SatSuitable.view());
  w.Tab(col[2]);
  w.Put(Head(r.MonumentedDate.view(), 4));
  w.Tab(col[3]);
  w.Put(Head(r.LastRecDate.view(), 4));
  w.Tab(col[4]);
  w.Put(r.LastCond.view());
  w.Tab(col[5]);
  w.Put(s.Values.PhotoMark);
  w.Tab(col[6]);
  w.Put(s.Values.SketchMark);
}

// Items at their start columns, one after the other.
std::string Header(std::initializer_list<std::pair<std::size_t, std::string_view>> items) {
  ColumnWriter w;
  for (const auto& [col, text] : items) {
    w.Tab(col);
    w.Put(text);
  }
  return w.Take();
}

class ListingOutput final : public Output {
 public:
  ListingOutput(OutputKind kind, const RunSetup& setup)
      : Output(TargetOf(kind, setup.Names)),
        kind_(kind),
        factor_(setup.Run.DistUnitFactor),
        elevFeet_(setup.Opt.optElFeet),
        header_(kind == OutputKind::HorizontalListing ? HclHeader(setup.Opt.optFeet)
                                                      : VclHeader(setup.Opt.optFeet, setup.Opt.optElFeet)) {
    entries_.reserve(static_cast<std::size_t>(setup.Stations));
  }

  OutputKind Kind() const override { return kind_; }

  bool Open(std::string& err) override { return writer_.Open(Target(), err); }

  void Form(const StationInput& s, Formed& formed) const override {
    if (!Listed(s)) return;
    formed.Text = kind_ == OutputKind::HorizontalListing ? HclListingLine(s) : VclListingLine(s, factor_, elevFeet_);
  }

  bool Station(const StationInput& s, Formed& formed, StationNotes& notes, std::string&) override {
    if (!Listed(s)) return true;
    entries_.push_back(std::move(formed.Text));
    if (kind_ == OutputKind::HorizontalListing) notes.WroteGridTexts = true;
    return true;
  }

  // The sort and the whole text of the listing, in memory; Finish writes it.
  void Settle() override {
    SortListing(entries_);
    std::size_t size = header_.size() + 2;
    for (const std::string& e : entries_) size += e.size() + 2;
    text_.reserve(size);
    WriteSortedListing(header_, entries_, [&](std::string_view piece) { text_.append(piece); });
    entries_ = {};
    settled_ = true;
  }

  bool Finish(std::string& err) override {
    if (!settled_) Settle();
    return WriteSettled(text_, err);
  }

 private:
  bool Listed(const StationInput& s) const {
    return kind_ == OutputKind::HorizontalListing ? s.Values.HasHoriz : s.Values.HasVert;
  }

  OutputKind kind_;
  double factor_;
  bool elevFeet_;
  std::string header_;
  std::vector<std::string> entries_;  // one per listed mark, in export order (in listing order once sorted)
  std::string text_;                  // the listing's text once settled
  bool settled_ = false;
};

}  // namespace

void SortListing(std::vector<std::string>& entries) {
  if (entries.empty()) return;
  // The empty entry stands for the line end after the last mark: with one mark
  // it stays last (the sort leaves two entries as they are); with more it sorts
  // first and becomes the empty line under the header.
  entries.emplace_back();
  Calcs::SortByColumn(entries, 1);
}

void ColumnWriter::Tab(std::size_t column) {
  if (column < 1) column = 1;
  const std::size_t at = Column();
  if (at <= column) {
    out_.append(column - at, ' ');
    return;
  }
  out_.append("\r\n");
  lineStart_ = out_.size();
  out_.append(column - 1, ' ');
}

std::string HclListingLine(const StationInput& s) {
  const WriteDesc::DescRecord& r = s.Rec;
  const StationValues& v = s.Values;
  ColumnWriter w;
  w.Put(Head(r.Designation.view(), kDesignationWidth));
  w.Tab(Hcl::Pid);
  w.Put(s.SheetPid);
  w.Tab(Hcl::Datum);
  w.Put(r.HDatum.view());
  w.Put('(');
  w.Put(r.HDatumTag.view());
  w.Put(')');
  w.Tab(Hcl::Lat);
  w.Put(v.LatDmsText);
  w.Tab(Hcl::Lon);
  w.Put(v.LonDmsText);
  w.Tab(Hcl::Order);
  w.Put(r.HOrder.view());
  w.Tab(Hcl::North);
  w.Put(v.SpcNorthText);
  w.Put(v.SpcEastText);
  Tail(w, s, {Hcl::Stability, Hcl::Satellite, Hcl::YearSet, Hcl::YearRecovered, Hcl::Condition, Hcl::Photo, Hcl::Sketch});
  return w.Take();
}

std::string VclListingLine(const StationInput& s, double distUnitFactor, bool elevFeet) {
  const WriteDesc::DescRecord& r = s.Rec;
  const StationValues& v = s.Values;
  float elev = v.StationElev;
  if (elevFeet) elev = elev * kElevFeetNumerator / kElevFeetDenominator;

  ColumnWriter w;
  w.Put(Head(r.Designation.view(), kDesignationWidth));
  w.Tab(Vcl::Pid);
  w.Put(s.SheetPid);
  w.Tab(Vcl::Datum);
  w.Put(r.VDatum.view());
  w.Tab(Vcl::Lat);
  w.Put(Head(v.LatDmsText, kVclLatWidth));
  w.Tab(Vcl::Lon);
  w.Put(Head(v.LonDmsText, kVclLonWidth));
  w.Tab(Vcl::Order);
  w.Put(r.VOrder.view());
  w.Put(' ');
  w.Put(r.VClass.view());
  w.Tab(Vcl::North);
  if (v.SpcNorth != 0 && v.SpcEast != 0) {
    // A text of ten characters or more (10,000,000 units) is written whole.
    w.PutRight(Calcs::Format(distUnitFactor * v.SpcNorth, kVclGrid), kVclGridWidth);
    w.PutRight(Calcs::Format(distUnitFactor * v.SpcEast, kVclGrid), kVclGridWidth);
    if (elev != 0) {
      w.Tab(Vcl::Elevation);
      w.PutRight(Calcs::Format(static_cast<double>(elev), kVclElev), kVclElevWidth);
    }
  }
  Tail(w, s, {Vcl::Stability, Vcl::Satellite, Vcl::YearSet, Vcl::YearRecovered, Vcl::Condition, Vcl::Photo, Vcl::Sketch});
  return w.Take();
}

std::string HclHeader(bool feet) {
  return Header({{1, "DESIGNATION"},
                 {Hcl::Pid, "PID"},
                 {Hcl::Datum, "DATUM"},
                 {Hcl::Lat, "LATITUDE"},
                 {Hcl::Lon, "LONGITUDE"},
                 {Hcl::Order, "O"},
                 {Hcl::North, feet ? "NORTH (FT)" : "NORTH (M)"},
                 {103, feet ? "EAST (FT)" : "EAST (M)"},
                 {Hcl::Stability, "M G SET  REC C P S"}});
}

std::string VclHeader(bool feet, bool elevFeet) {
  return Header({{1, "DESIGNATION"},
                 {Vcl::Pid, "PID"},
                 {Vcl::Datum, "DATUM"},
                 {Vcl::Lat, "LATITUDE"},
                 {Vcl::Lon, "LONGITUDE"},
                 {Vcl::Order, "O C"},
                 {Vcl::North, feet ? "NORTH FT" : "NORTH M"},
                 {90, feet ? "EAST FT" : "EAST M"},
                 {100, elevFeet ? "88-ELEV (FEET)     M G SET  REC C P S" : "88-ELEV (METERS)   M G SET  REC C P S"}});
}

std::string ListingText(std::string_view header, std::vector<std::string> entries) {
  std::string text;
  WriteListing(header, entries, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

std::unique_ptr<Output> MakeListingOutput(OutputKind kind, const RunSetup& setup) {
  return std::make_unique<ListingOutput>(kind, setup);
}

}  // namespace Export

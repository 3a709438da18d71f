#pragma once
// The values the export computes once per run and once per station, which every
// output reads: positions as text and angles, state plane grid values and their
// texts, UTM values (whose texts only the database forms: UtmTextsOf), combined
// factors, and the photo and sketch flags.
//
// ComputeStation is a pure function of the station's description record, the
// run's values (which follow from the options) and the photo list: it reads no
// other state (no program-wide setting or cache) and writes nothing but its
// result, so stations can be computed in any order and on any thread. The
// one value that follows from the station before (the state plane combined
// factor text of a position that is not adjusted) is applied afterwards, in
// station order, by Carry.
//
// Angles in radians (longitudes positive west) unless named Deg; grid values in
// metres. Texts are Windows-1252 bytes.
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "datasheet/desc_record.h"
#include "geodesy/ellipsoid.h"
#include "export/export_options.h"
#include "geodesy/zone_proj.h"

namespace Export {

// Width of the grid texts of the listings, the script and the database.
inline constexpr std::size_t kGridTextWidth = 12;

// Values fixed for the whole run, set on the calling thread and then only
// read: stations may be computed on any number of threads at once.
struct RunValues {
  modZoneProj::ZoneRecord SpcZoneRec;  // the state plane zone's line of the zone file; empty when not found
  std::string SpcZoneType;             // its columns 225-226: "LC", "TM", "OM" (anything else projects nothing)
  // The ellipsoid of the run (the program's when the run was prepared) and the
  // projection constants of the state plane zone and the UTM zone on it.
  Geodesy::Ellipsoid Ell;
  modZoneProj::ZoneConstants SpcZone, UtmZoneConstants;
  double DistUnitFactor = 1.0;         // metres to the listing unit: 1, 1000/304.8 (iFT) or 3937/1200 (US feet)
  std::int16_t UtmZone = 0;            // the column chooser's UTM zone; 0 = none
  bool UtmActive = false;              // UTM values are computed for each station
  modZoneProj::ZoneRecord UtmZoneRec;  // the UTM zone's record, when UtmActive
  // The combined grid factors (and the heights they take) are computed: only
  // the database carries them, so only a run that writes it pays for them.
  bool Factors = false;
};

// Sets the run values from the options: the zone looked up by the first five
// characters of cboProjZone in the zone file. An unreadable zone file gives
// false with FindZone's error text; an unknown key or type is no failure (the
// grid values are then 0).
bool PrepareRun(const Options& opt, RunValues& run, std::string& errMsg);

// The whole number of a UTM zone text; 0 when the text is not a number or the
// number is out of range.
std::int16_t UtmZoneNumber(std::string_view text);

struct StationValues {
  bool HasHoriz = false;  // horizontal control (an order other than "4", not hand-held)
  bool HasVert = false;   // a vertical order
  std::string LatDmsText, LonDmsText;  // "DD MM SS.sssss" / "DDD MM SS.sssss", trimmed
  float StationElev = 0;               // orthometric height, metres (0 when blank)
  double LatRad = 0, LonRad = 0;       // as the texts, no hemisphere applied; 0 when not parsed
  double LatDeg = 0, LonDeg = 0;       // signed: south and west negative
  // The position parsed and its projection did not fail (a zone of no known
  // type projects nothing and leaves the grid values 0). A station whose
  // latitude or longitude does not parse is not projected: its grid values are
  // 0, its combined factor and UTM texts empty.
  bool Positioned = false;
  bool PositionParsed = false;  // both angles parsed (the projection aside)
  double SpcNorth = 0, SpcEast = 0, SpcConv = 0, SpcScale = 0;
  std::string SpcNorthText, SpcEastText;  // 12 characters, in the listing unit
  // A grid text wider than 12 characters is kept whole; these say which.
  bool NorthTooWide = false, EastTooWide = false;
  // With RunValues::Factors:
  double FactorHeight = 0;  // ellipsoid height, else orthometric plus geoid height
  std::string SpcCgfText;   // state plane combined factor "0.00000000"
  bool SpcCgfComputed = false;  // set for adjusted positions; others take the last one's (Carry)
  // UTM values (UtmActive, the position parsed and projected); the database
  // forms their texts (UtmTextsOf).
  bool UtmComputed = false;
  double UtmNorth = 0, UtmEast = 0, UtmConv = 0, UtmScale = 0;
  bool UtmCgfComputed = false;  // with RunValues::Factors
  double UtmCgf = 0;            // the UTM combined grid factor
  char PhotoMark = ' ', SketchMark = ' ';  // 'Y' when the mark's picture file exists
  // What did not parse or compute, without the PID (the engine adds it).
  std::vector<std::string> Problems;
};

// The 12-character state plane grid texts of a northing and easting in metres,
// in the listing unit (factor): an adjusted position with three decimals (the
// north text followed by one blank), any other in whole units (north followed
// by four blanks, east by five); right-justified in 12 and never cut.
void GridTexts(double north, double east, double factor, bool adjusted, std::string& northText,
               std::string& eastText);

// The station's values. pictures: PictureNames of the datasheet file's folder.
StationValues ComputeStation(const WriteDesc::DescRecord& rec, const RunValues& run,
                             const std::unordered_set<std::string>& pictures);

// The texts of a station's UTM values, empty when none were computed: the
// point scale and the combined factor "0.00000000", the convergence as
// degrees, minutes and seconds with one decimal ("-1 43 42.5"), the grid
// "#,###,##0.000" for a station with horizontal control, else "#,###,##0".
struct UtmTexts {
  std::string Scale, Conv, North, East, Cgf;
};
UtmTexts UtmTextsOf(const StationValues& v);

// The values a station takes from the stations before it, applied in station
// order: a position that is not adjusted keeps the last combined factor text.
class Carry {
 public:
  void Apply(StationValues& v);

 private:
  std::string spcCgfText_;
};

// The texts of the station's problem with its grid texts, one per text that is
// wider than 12 characters.
std::vector<std::string> WideGridProblems(const StationValues& v);

}  // namespace Export

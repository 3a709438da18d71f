// Run values and per-station values of the export (see station_values.h).
#include "export/station_values.h"

#include <cmath>
#include <limits>

#include "common/text.h"
#include "geodesy/calcs.h"

namespace Export {
namespace {

constexpr double kIntFeetPerMetre = 1000.0 / 304.8;
constexpr double kUsFeetPerMetre = 3937.0 / 1200.0;

// Zone file columns the export reads: the unit text and the projection type.
constexpr long kZoneUnitCol = 221, kZoneUnitLen = 3;

// Number patterns of the grid and factor texts.
constexpr std::string_view kAdjNorth = "#######0.000 ";  // three decimals, one trailing blank
constexpr std::string_view kAdjEast = "#######0.000";
constexpr std::string_view kScaledNorth = "#######0    ";  // whole units, four trailing blanks
constexpr std::string_view kScaledEast = "#######0     ";  // whole units, five trailing blanks
constexpr std::string_view kFactor = "0.00000000";
constexpr std::string_view kUtmAdjusted = "#,###,##0.000";
constexpr std::string_view kUtmWhole = "#,###,##0";

// "DD MM SS.sssss" from the packed latitude field (two figures of degrees) or
// "DDD MM SS.sssss" from the longitude field (three), without outer blanks.
std::string DmsText(std::string_view packed, std::size_t degreeFigures) {
  char t[24];
  std::size_t n = 0;
  auto put = [&](std::string_view part) {
    for (char c : part)
      if (n < sizeof t) t[n++] = c;
  };
  put(packed.substr(0, degreeFigures));
  put(" ");
  put(packed.substr(degreeFigures, 2));
  put(" ");
  put(packed.substr(degreeFigures + 2));
  std::size_t a = 0;
  while (a < n && t[a] == ' ') ++a;
  while (n > a && t[n - 1] == ' ') --n;
  return std::string(t + a, n - a);
}

// The grid projection of the zone's type; false with the reason when it fails.
// A type that is none of the three projects nothing (the values stay 0).
bool Project(const RunValues& run, double lat, double lon, StationValues& v, std::string& err) {
  double n = 0, e = 0, c = 0, s = 0;
  if (run.SpcZoneType != "LC" && run.SpcZoneType != "TM" && run.SpcZoneType != "OM") return true;
  modZoneProj::ToGrid(run.SpcZone, lat, lon, n, e, c, s, err);
  if (!err.empty()) return false;
  v.SpcNorth = n;
  v.SpcEast = e;
  v.SpcConv = c;
  v.SpcScale = s;
  return true;
}

// The combined grid factor of a point scale factor at the station's height;
// false (the reason among the problems) when it cannot be computed.
bool CombinedFactor(const Geodesy::Ellipsoid& ell, double lat, double height, double scale, double& combined,
                    std::vector<std::string>& problems) {
  double elevFactor = 0;
  std::string err;
  modZoneProj::ElevFactor(ell, lat, height, elevFactor, scale, combined, err);
  if (err.empty()) return true;
  problems.push_back(err);
  return false;
}

void UtmValues(const RunValues& run, StationValues& v) {
  std::string err;
  double n = 0, e = 0, c = 0, s = 0;
  modZoneProj::ToGrid(run.UtmZoneConstants, v.LatRad, v.LonRad, n, e, c, s, err);
  if (!err.empty()) {
    v.Problems.push_back(err);
    return;
  }
  v.UtmComputed = true;
  v.UtmNorth = n;
  v.UtmEast = e;
  v.UtmConv = c;
  v.UtmScale = s;
  if (run.Factors) v.UtmCgfComputed = CombinedFactor(run.Ell, v.LatRad, v.FactorHeight, s, v.UtmCgf, v.Problems);
}

}  // namespace

std::int16_t UtmZoneNumber(std::string_view text) {
  if (!Text::IsNumeric(text)) return 0;
  // Halves to even, as a whole-number conversion of a text rounds.
  const double z = std::nearbyint(Text::Val(text));
  if (!std::isfinite(z) || z < std::numeric_limits<std::int16_t>::min() ||
      z > std::numeric_limits<std::int16_t>::max())
    return 0;
  return static_cast<std::int16_t>(z);
}

void GridTexts(double north, double east, double factor, bool adjusted, std::string& northText,
               std::string& eastText) {
  northText = Text::PadLeft(Calcs::Format(factor * north, adjusted ? kAdjNorth : kScaledNorth), kGridTextWidth);
  eastText = Text::PadLeft(Calcs::Format(factor * east, adjusted ? kAdjEast : kScaledEast), kGridTextWidth);
}

bool PrepareRun(const Options& opt, RunValues& run, std::string& errMsg) {
  run = RunValues{};
  errMsg.clear();
  modZoneProj::ZoneRecord rec;
  modZoneProj::FindZone(Text::Left(opt.cboProjZone, 5), std::string(), rec, errMsg);
  if (!errMsg.empty()) return false;
  run.SpcZoneRec = rec;
  run.SpcZoneType = modZoneProj::ZoneType(rec);
  run.Ell = Geodesy::ConfiguredEllipsoid();
  run.SpcZone = modZoneProj::MakeZoneConstants(rec, run.Ell);
  if (opt.optFeet)
    run.DistUnitFactor = Text::Mid(rec, kZoneUnitCol, kZoneUnitLen) == "iFT" ? kIntFeetPerMetre : kUsFeetPerMetre;
  run.UtmZone = UtmZoneNumber(opt.Columns.cboUTMZone);
  run.UtmActive = (opt.optUTM || opt.Columns.chkUTM) && run.UtmZone != 0;
  run.Factors = opt.chkDB;
  if (run.UtmActive) {
    // A zone given by number does not depend on the longitude: one record serves the run.
    std::int16_t zone = run.UtmZone;
    modZoneProj::MakeUtmZoneRec(run.UtmZoneRec, 0.0, zone);
    run.UtmZoneConstants = modZoneProj::MakeZoneConstants(run.UtmZoneRec, run.Ell);
  }
  return true;
}

StationValues ComputeStation(const WriteDesc::DescRecord& rec, const RunValues& run,
                             const std::unordered_set<std::string>& pictures) {
  StationValues v;
  v.HasHoriz = !rec.HOrder.blank() && !(rec.HOrder == "4") && !(rec.HPosMethod == "W") && !(rec.HPosMethod == "X");
  v.HasVert = !rec.VOrder.blank();
  v.LatDmsText = DmsText(rec.Latitude.view(), 2);
  v.LonDmsText = DmsText(rec.Longitude.view(), 3);
  v.StationElev = static_cast<float>(Text::Val(rec.OrthoHeight.view()));

  std::string latErr, lonErr;
  Calcs::DmsStrToRad(v.LatDmsText, v.LatRad, latErr);
  Calcs::DmsStrToRad(v.LonDmsText, v.LonRad, lonErr);
  if (!latErr.empty()) v.Problems.push_back(latErr);
  if (!lonErr.empty()) v.Problems.push_back(lonErr);
  const bool parsed = latErr.empty() && lonErr.empty();
  v.PositionParsed = parsed;
  v.LatDeg = Calcs::RadToDeg(v.LatRad);
  if (rec.LatHemi == "S") v.LatDeg = -v.LatDeg;
  v.LonDeg = Calcs::RadToDeg(v.LonRad);
  if (rec.LonHemi == "W") v.LonDeg = -v.LonDeg;

  if (run.Factors) {
    v.FactorHeight = Text::Val(rec.EllipHeight.view());
    if (v.FactorHeight == 0) v.FactorHeight = Text::Val(rec.OrthoHeight.view()) + Text::Val(rec.GeoidHeight.view());
  }

  // The grid position: only for a position that parsed, so that a station
  // without one shows 0 rather than the grid values of latitude 0, longitude 0.
  if (parsed) {
    std::string err;
    v.Positioned = Project(run, v.LatRad, v.LonRad, v, err);
    if (!v.Positioned) v.Problems.push_back(err);
  }

  const bool adjusted = rec.HPosSource == "A";
  GridTexts(v.SpcNorth, v.SpcEast, run.DistUnitFactor, adjusted, v.SpcNorthText, v.SpcEastText);
  v.NorthTooWide = v.SpcNorthText.size() > kGridTextWidth;
  v.EastTooWide = v.SpcEastText.size() > kGridTextWidth;
  if (adjusted && run.Factors) {
    v.SpcCgfComputed = true;
    double combined = 0;
    if (v.Positioned && CombinedFactor(run.Ell, v.LatRad, v.FactorHeight, v.SpcScale, combined, v.Problems))
      v.SpcCgfText = Calcs::Format(combined, kFactor);
  }

  if (run.UtmActive && parsed) UtmValues(run, v);

  if (!pictures.empty()) {
    const std::string pid = Text::LCase(rec.Pid.trim());
    if (pictures.count(pid + "ph.jpg")) v.PhotoMark = 'Y';
    if (pictures.count(pid + "sk.jpg")) v.SketchMark = 'Y';
  }
  return v;
}

UtmTexts UtmTextsOf(const StationValues& v) {
  UtmTexts t;
  if (!v.UtmComputed) return t;
  t.Scale = Calcs::Format(v.UtmScale, kFactor);
  Calcs::RadToDmsStr(v.UtmConv, t.Conv, 2, 1, false, false);
  const std::string_view pattern = v.HasHoriz ? kUtmAdjusted : kUtmWhole;
  t.North = Calcs::Format(v.UtmNorth, pattern);
  t.East = Calcs::Format(v.UtmEast, pattern);
  if (v.UtmCgfComputed) t.Cgf = Calcs::Format(v.UtmCgf, kFactor);
  return t;
}

void Carry::Apply(StationValues& v) {
  if (v.SpcCgfComputed) spcCgfText_ = v.SpcCgfText;
  else v.SpcCgfText = spcCgfText_;
}

std::vector<std::string> WideGridProblems(const StationValues& v) {
  std::vector<std::string> r;
  for (const auto& [wide, text] : {std::pair{v.NorthTooWide, &v.SpcNorthText}, std::pair{v.EastTooWide, &v.SpcEastText}})
    if (wide) r.push_back("grid coordinate " + Text::Trim(*text) + " is wider than 12 characters.");
  return r;
}

}  // namespace Export

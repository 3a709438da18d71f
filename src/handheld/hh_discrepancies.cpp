#include "handheld/hh_discrepancies.h"

#include <algorithm>
#include <cmath>

#include "common/get_dir.h"
#include "common/text.h"
#include "datasheet/datasheet_parser.h"
#include "geodesy/calcs.h"
#include "handheld/hh_record.h"

namespace modVornex {

namespace {

const std::string kCrLf = "\r\n";
// A checkable line has the fields up to the quality (the agency may be missing).
constexpr std::size_t kCheckableFields = HHField::Quality + 1;

// The pieces of text between the occurrences of sep (the first piece before
// the first occurrence).
std::vector<std::string_view> SplitOn(std::string_view text, std::string_view sep) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(sep, start)) != std::string_view::npos; start = at + sep.size())
    pieces.push_back(text.substr(start, at - start));
  pieces.push_back(text.substr(start));
  return pieces;
}

// A cell's text: markup and line breaks removed (a lone LF or CR as a CR LF
// pair is, so that a page written with LF line ends reads the same and no
// report line is broken), then the blanks and tabs around it.
std::string CellText(std::string_view cell) {
  std::string s = Calcs::StripHtmlTags(cell);
  s.erase(std::remove_if(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n'; }), s.end());
  const char* const kSpace = " \t";
  const std::size_t a = s.find_first_not_of(kSpace);
  if (a == std::string::npos) return {};
  return s.substr(a, s.find_last_not_of(kSpace) - a + 1);
}

// The packed angle of a position field or value: without its hemisphere
// letter. false when it does not read as an angle.
bool PackedAngle(std::string_view position, double& radians) {
  std::string err;
  Calcs::DmsStrToRad(position.empty() ? position : position.substr(1), radians, err);
  return err.empty();
}

// The HH position and the database's differ by more than the tolerance, lie
// in different hemispheres (a sign lost on the way to the HH file puts the
// mark on the other side of the globe), or one of them cannot be read (and so
// cannot be shown to agree).
bool PositionsDiffer(std::string_view hh, std::string_view db) {
  if (!hh.empty() && !db.empty() && Text::UCase(hh.substr(0, 1)) != Text::UCase(db.substr(0, 1))) return true;
  double a = 0, b = 0;
  if (!PackedAngle(hh, a) || !PackedAngle(db, b)) return true;
  return std::fabs(a - b) > Calcs::DegToRad(kDiscrepancyTolerance / 3600.0);
}

}  // namespace

std::string DiscrepancyReportName(std::string_view hhFile) {
  return GetDir::StripExtension(hhFile) + kDiscrepancyReportExtension;
}

WebImport::Request DiscrepancyRequest(std::string_view pid) { return {kDiscrepancyPath, {{"PID", std::string(pid)}}}; }

std::vector<DiscrepancyRow> DiscrepancyRows(std::string_view reply) {
  const std::string upper = Text::UCase(reply);
  const std::vector<std::string_view> rows = SplitOn(upper, "<TR>");
  std::vector<DiscrepancyRow> out;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    const std::vector<std::string_view> cells = SplitOn(rows[i], "<TD>");
    if (cells.size() < 3) continue;
    DiscrepancyRow row{CellText(cells[1]), CellText(cells[2])};
    if (row.Value == "NULL") row.Value.clear();
    out.push_back(std::move(row));
  }
  return out;
}

std::string HHLineProblems(const std::vector<std::string>& f, const std::vector<DiscrepancyRow>& rows) {
  const std::string& pid = f[HHField::Pid];
  if (std::none_of(rows.begin(), rows.end(), [](const DiscrepancyRow& r) { return r.Item == DiscrepItem::Uid; }))
    return pid + kNoDbValues + kCrLf;

  std::string out;
  bool detail = false;  // a detail line has been written for this HH line
  const auto write = [&](const std::string& message) {
    out += Text::PadRight(detail ? std::string() : pid, kDiscrepancyMessageColumn - 1) + message + kCrLf;
    detail = true;
  };
  // The decimals of seconds the HH quality gives: a database value with as
  // many is already as good as the hand-held position.
  const int decimals = f[HHField::Quality] == kQualityHH1 ? 2 : 1;
  const auto quality = [&](const std::string& value) {
    if (Calcs::CountDecimals(value) >= decimals) write(kQualityProblem);
  };
  const std::string& designation = f[HHField::Designation];
  const std::string& lat = f[HHField::Latitude];
  const std::string& lon = f[HHField::Longitude];
  for (const DiscrepancyRow& row : rows) {
    if (row.Item == DiscrepItem::Uid) {
      if (row.Value == kUidNotFound) {
        out += pid + kNotInDatabase + kCrLf;
        break;
      }
    } else if (row.Item == DiscrepItem::Designation) {
      if (row.Value != designation)
        write("HH designation (" + designation + ") does not match DB value (" + row.Value + ")");
    } else if (row.Item == DiscrepItem::Lat) {
      quality(row.Value);
      if (PositionsDiffer(lat, row.Value))
        write("HH 83 latitude (" + lat + ") is more that 10 seconds different from DB (" + row.Value + ")");
    } else if (row.Item == DiscrepItem::Lon) {
      // At most one quality line for the HH line.
      if (!detail) quality(row.Value);
      if (PositionsDiffer(lon, row.Value))
        write("HH 83 longitude (" + lon + ") is more that 10 seconds different from DB (" + row.Value + ")");
    }
  }
  return out;
}

DiscrepancyCheck CheckHHDiscrepancies(std::string_view hh, WebImport::Fetch& fetch, const std::function<void()>& onLine) {
  DiscrepancyCheck r;
  r.Report = kDiscrepancyHeader + kCrLf + kCrLf;
  for (std::string_view line : HHFileLines(hh)) {
    if (onLine) onLine();
    if (line.empty()) continue;
    const std::vector<std::string> fields = SplitHHLine(line);
    if (fields.size() < kCheckableFields || !WriteDesc::IsValidPid(fields[HHField::Pid])) {
      r.Report += fields[HHField::Pid] + kNotCheckable + kCrLf;
      continue;
    }
    std::string reply, err;
    ++r.Requests;
    modIntData::GetInternetData(fetch, DiscrepancyRequest(fields[HHField::Pid]), reply, err);
    if (!err.empty()) {
      r.ErrMsg = err;
      return r;
    }
    r.Report += HHLineProblems(fields, DiscrepancyRows(reply));
  }
  return r;
}

}  // namespace modVornex

#include "handheld/text_positions.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "common/get_dir.h"
#include "common/text.h"
#include "common/user_file.h"
#include "geodesy/calcs.h"
#include "handheld/hh_record.h"

namespace WriteDesc {
namespace {

// One written form of a position: where it is found in the pattern, what is
// cut from the text, and how the cut becomes a packed angle.
struct PositionForm {
  std::string_view pattern;
  int offset;              // from the match to the first character cut
  int length;              // characters cut
  std::string_view drop;   // characters removed from the cut
  bool addLetter;          // the hemisphere letter is put in front
  bool zeroFirst;          // "0" is put in front of the cut (two-digit longitude)
};

constexpr PositionForm kLatForms[] = {
    {"NDD-DD-DD.D", 0, 11, "-", false, false},
    {"L DD DD DD.D", 2, 10, " ", true, false},
    {" DD-DD-DD.D", 1, 10, "-", true, false},
    {"NDD DD DD.D", 0, 11, " '", false, false},
    {" DD-DD-DD.DN", 1, 10, "-", true, false},
    {" DD DD DD.DN", 1, 10, " ", true, false},
    {"NDDDDDD.D ", 0, 9, "", false, false},
    {"L  .  DD DD DD.D", 6, 10, " '", true, false},
    {"L  . DD DD DD.D", 5, 10, " '", true, false},
};

constexpr PositionForm kLonForms[] = {
    {"WDDD-DD-DD.D", 0, 12, "-", false, false},
    {"LO DD DD DD.D", 3, 10, " ", true, true},
    {" DDD-DD-DD.D", 1, 11, "-", true, false},
    {"WDDD DD DD.D", 0, 12, " '", false, false},
    {" DDD-DD-DD.DW", 1, 11, "-", true, false},
    {" DDD DD DD.DW", 1, 11, " ", true, false},
    {"WDDDDDDD.D", 0, 10, "", false, false},
    {"LON .  DDD DD DD.D", 7, 11, " '", true, false},
    {"LON . DDD DD DD.D", 6, 11, " '", true, false},
};

// The class character of one text character.
char Class(char c) {
  if (c >= '0' && c <= '9') return 'D';
  if (c == 'N' || c == 'W' || c == 'L' || c == 'O' || c == ' ' || c == '-' || c == '.') return c;
  return ' ';
}

template <std::size_t N>
std::string FindForm(std::string_view text, std::string_view pattern, const PositionForm (&forms)[N], char letter) {
  for (const PositionForm& f : forms) {
    const std::size_t p = pattern.find(f.pattern);
    if (p == std::string_view::npos) continue;
    std::string cut = Text::Mid(text, static_cast<long>(p) + f.offset + 1, f.length);
    if (f.zeroFirst) cut = "0" + cut;
    cut.erase(std::remove_if(cut.begin(), cut.end(),
                             [&](char c) { return f.drop.find(c) != std::string_view::npos; }),
              cut.end());
    if (f.addLetter) cut.insert(cut.begin(), letter);
    return cut;
  }
  return {};
}

}  // namespace

std::string MakeCharPattern(std::string_view text) {
  std::string p(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) p[i] = Class(text[i]);
  return p;
}

void FindLatLonInText(std::string_view text, std::string& Lat, std::string& Lon, std::string& ErrMsg) {
  ErrMsg.clear();
  Lat.clear();
  Lon.clear();
  // Every form ends in minutes and seconds: "DD", a blank, "-" or digit, then
  // "DD.D". A text without that holds no position; most texts are passed over
  // here without their pattern being made.
  bool candidate = false;
  for (std::size_t i = 5; i + 1 < text.size() && !candidate; ++i) {
    if (text[i] != '.') continue;
    const char sep = Class(text[i - 3]);
    candidate = Class(text[i + 1]) == 'D' && Class(text[i - 1]) == 'D' && Class(text[i - 2]) == 'D' &&
                (sep == ' ' || sep == '-' || sep == 'D') && Class(text[i - 4]) == 'D' && Class(text[i - 5]) == 'D';
  }
  if (!candidate) return;
  const std::string pattern = MakeCharPattern(text);
  Lat = FindForm(text, pattern, kLatForms, 'N');
  Lon = FindForm(text, pattern, kLonForms, 'W');
}

}  // namespace WriteDesc

namespace modVornex {
namespace {

bool ColsAre(std::string_view line, std::size_t col, std::string_view what) {
  return line.size() >= col - 1 + what.size() && line.substr(col - 1, what.size()) == what;
}

std::string WithoutBlanks(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// A packed angle in radians; false when the text is empty or does not parse.
bool PackedAngle(std::string_view text, double& radians) {
  std::string err;
  radians = 0;
  if (text.empty()) return false;
  Calcs::DmsStrToRad(text, radians, err);
  return err.empty();
}

double ArcSeconds(double radians) { return Calcs::RadToDeg(std::fabs(radians)) * 3600.0; }

// The report's "|" stands in column 40 (tab to column 40: a line break first
// when the text already reaches past it).
constexpr std::size_t kReportBarColumn = 40;

}  // namespace

std::string GeoPosReportName(std::string_view hhFile) { return GetDir::StripExtension(hhFile) + "GeoPos.Rpt"; }

void TextPositionScan::Reset() {
  pid_.clear();
  designation_.clear();
  datLat_.clear();
  datLon_.clear();
  agency_.clear();
  condition_.clear();
}

void TextPositionScan::Line(std::string_view line) {
  if (ColsAre(line, 1, "1")) {
    Reset();
    if (OnDatasheet) OnDatasheet();
  } else if (ColsAre(line, 69, "HD_HELD")) {
    // A hand-held published position is no reference to check against.
  } else if (ColsAre(line, 10, "DESIGNATION")) {
    designation_ = Text::Trim(Text::Mid(line, 25, 30));
  } else if (ColsAre(line, 10, "NAD 83")) {
    const bool shifted = ColsAre(line, 26, "-");
    datLat_ = WithoutBlanks(Text::Mid(line, shifted ? 29 : 25, 14));
    datLon_ = WithoutBlanks(Text::Mid(line, shifted ? 47 : 46, 15));
  } else if (ColsAre(line, 10, "HISTORY")) {
    agency_ = Text::RTrim(Text::Mid(line, 50, 6));
    condition_ = Text::Mid(line, 33, 1);
  } else if (ColsAre(line, 8, "'")) {
    Take(line);
  }
  previous_.assign(line);
}

void TextPositionScan::Take(std::string_view line) {
  // Only a mark with a designation, last reported in good condition, takes a
  // position: for the others the text need not be searched.
  if (designation_.empty() || condition_ != "G") return;
  std::string text = previous_;
  text += ' ';
  text += Text::Mid(line, 9);
  std::string lat, lon, err;
  WriteDesc::FindLatLonInText(text, lat, lon, err);
  if (lat.empty() || lon.empty()) return;
  pid_ = Text::Mid(line, 2, 6);

  // Within the tolerance of the published position; a datasheet without a
  // readable published position never gives an HH line.
  double dLat = 0, dLon = 0, fLat = 0, fLon = 0;
  const bool comparable = PackedAngle(datLat_, dLat) && PackedAngle(datLon_, dLon) &&
                          PackedAngle(std::string_view(lat).substr(1), fLat) &&
                          PackedAngle(std::string_view(lon).substr(1), fLon);
  if (comparable && ArcSeconds(dLat - fLat) < kTextPositionTolerance &&
      ArcSeconds(dLon - fLon) < kTextPositionTolerance) {
    hh_ += HHRecord{pid_, designation_, lat, lon, kQualityHH2, agency_}.Line();
    ++hhLines_;
  }

  std::string row = HHFieldText(pid_) + "|" + HHFieldText(designation_);
  if (row.size() > kReportBarColumn - 1) row += "\r\n" + std::string(kReportBarColumn - 1, ' ');
  else row.append(kReportBarColumn - 1 - row.size(), ' ');
  report_ += row + "|" + lat + "|" + lon + "\r\n";
  ++reportLines_;

  // At most one position per datasheet: nothing is taken until the next one.
  pid_.clear();
  designation_.clear();
  agency_.clear();
  condition_.clear();
}

TextPositionsResult FindPositionsInText(const std::string& datFile, const std::string& hhFile,
                                        const std::string& reportFile, std::string& ErrMsg,
                                        const std::function<void()>& onDatasheet) {
  ErrMsg.clear();
  TextPositionsResult result;
  std::ifstream in(datFile, std::ios::binary);
  if (!in) {
    ErrMsg = "Unable to read the datasheet file " + datFile + ": " + std::strerror(errno);
    return result;
  }
  TextPositionScan scan;
  scan.OnDatasheet = onDatasheet;

  // Lines of the datasheet file end at CR or CR LF (a lone LF stays inside
  // its line), read in blocks so that a large file is never held whole.
  std::vector<char> buf(1 << 20);
  std::string carry;
  bool afterCr = false;
  for (;;) {
    in.read(buf.data(), static_cast<std::streamsize>(buf.size()));
    const std::size_t n = static_cast<std::size_t>(in.gcount());
    if (n == 0) break;
    const char* d = buf.data();
    std::size_t i = afterCr && d[0] == '\n' ? 1 : 0;
    afterCr = false;
    while (i < n) {
      const void* cr = std::memchr(d + i, '\r', n - i);
      if (!cr) {
        carry.append(d + i, n - i);
        break;
      }
      const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(cr) - d);
      if (carry.empty()) {
        scan.Line(std::string_view(d + i, at - i));
      } else {
        carry.append(d + i, at - i);
        scan.Line(carry);
        carry.clear();
      }
      i = at + 1;
      if (i == n) afterCr = true;
      else if (d[i] == '\n') ++i;
    }
  }
  if (in.bad()) {
    ErrMsg = "Unable to read the datasheet file " + datFile + ".";
    return result;
  }
  if (!carry.empty()) scan.Line(carry);

  if (!UserFile::WriteWhole(hhFile, scan.HH(), ErrMsg)) return result;
  result.HHLines = scan.HHLines();
  result.ReportLines = scan.ReportLines();
  if (scan.HHLines() == 0) {
    std::error_code ec;
    std::filesystem::remove(reportFile, ec);
    if (ec) ErrMsg = "Unable to remove the report " + reportFile + ": " + ec.message();
    return result;
  }
  UserFile::WriteWhole(reportFile, scan.Report(), ErrMsg);
  return result;
}

}  // namespace modVornex

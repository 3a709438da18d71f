/*
 * Builds synthetic survey datasheets as fixed-column text with CR LF line ends. RandomMark fills a
 * DatasheetFields from the generator's state, and DatasheetText turns such a record into lines
 * through Sheet, which puts texts at their columns. Next and the two file writers chain these
 * steps and can hand back the fields or pids, so a caller can compare what it reads with what was
 * written. The state and the next pid move on with each mark, so the order of calls decides what a
 * mark holds.
 */
#include "core/datasheet_gen.h"

#include <random>

#include <cmath>
#include <cstdio>
#include <string_view>

namespace testsupport {

namespace {

// Columns count from 1, so col 25 writes from index 24, and col must be at least 1. A short line
// grows with spaces; text already at that place is overwritten.
void Place(std::string& line, int col, std::string_view text) {
  std::size_t at = static_cast<std::size_t>(col - 1);
  if (line.size() < at + text.size()) line.resize(std::max(line.size(), at + text.size()), ' ');
  line.replace(at, text.size(), text);
}

std::string Pad(std::string_view s, std::size_t w) {
  std::string r(s.substr(0, std::min(s.size(), w)));
  r.resize(w, ' ');
  return r;
}

std::string RightJust(std::string_view s, std::size_t w) {
  if (s.size() >= w) return std::string(s);
  return std::string(w - s.size(), ' ') + std::string(s);
}

// Collects the lines of one datasheet. The pid is padded to six characters so that the kind
// character after it lands in column 8. Raw adds the line end, so what it is given must not carry
// one.
class Sheet {
 public:
  explicit Sheet(const std::string& pid) : pid_(Pad(pid, 6)) {}
  void Raw(std::string_view line) {
    text_.append(line);
    text_ += "\r\n";
  }
  void Line(char kind, const std::vector<std::pair<int, std::string>>& at) { Raw(BodyLine(pid_, kind, at)); }
  void Blank() { Line(' ', {}); }
  // A keyword item line: keyword at col 10, "-" at col 22, value at col 25.
  void Item(const std::string& key, const std::string& value) { Line(' ', {{10, key}, {22, "-"}, {25, value}}); }
  std::string Take() { return std::move(text_); }

 private:
  std::string pid_;
  std::string text_;
};

// Words of a paragraph wrapped into description lines (columns 9-80).
void Paragraph(Sheet& s, const std::string& text) {
  // The <= gives one more pass after a newline at the very end, and one pass for an empty text;
  // both yield an empty part and so a blank description line.
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t nl = text.find('\n', start);
    std::string part = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (part.empty()) {
      s.Line('\'', {});
    } else {
      while (!part.empty()) {
        std::size_t cut = part.size();
        // The search for a space includes index 72, because a space there still leaves a full 72
        // characters before it. With no space, or one just at the front, the piece is cut hard at
        // 72; a cut of 0 would erase nothing and the loop would not end.
        if (cut > 72) {
          cut = part.rfind(' ', 72);
          if (cut == std::string::npos || cut == 0) cut = 72;
        }
        s.Line('\'', {{9, part.substr(0, cut)}});
        part.erase(0, cut);
        while (!part.empty() && part[0] == ' ') part.erase(0, 1);
      }
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

const char* StationTypeText(const std::string& t) {
  if (t == "CORS") return "This is a Continuously Operating Reference Station.";
  if (t == "FBN") return "This is a Federal Base Network Control Station.";
  if (t == "CBN") return "This is a Cooperative Base Network Control Station.";
  if (t == "PACS") return "This is a Primary Airport Control Station.";
  if (t == "SACS") return "This is a Secondary Airport Control Station.";
  if (t == "HT_MOD") return "This is a Height Modernization Survey Station.";
  if (t == "TIDAL BM") return "This is a Tidal Bench Mark.";
  return "This is a station.";
}

}  // namespace

// Column 1 is a space, 2 to 7 hold the pid and 8 the kind, so entries belong at column 9 or later.
// Where two entries overlap, the later one wins.
std::string BodyLine(const std::string& pid, char kind, const std::vector<std::pair<int, std::string>>& at) {
  std::string line = " " + Pad(pid, 6);
  line += kind;
  for (const auto& [col, text] : at) Place(line, col, text);
  return line;
}

// Two letters and four digits count up like an odometer: 10035 gives letters 1 and digits 35,
// hence AB0035, and 260000 gives letters 26, hence BA0000. The modulo keeps both letters within A
// to Z, so pids repeat after 6,760,000 numbers.
std::string PidFor(std::uint64_t n) {
  n %= 26ULL * 26ULL * 10000ULL;
  std::uint64_t letters = n / 10000, digits = n % 10000;
  char buf[8];
  std::snprintf(buf, sizeof buf, "%c%c%04u", static_cast<char>('A' + letters / 26), static_cast<char>('A' + letters % 26),
                static_cast<unsigned>(digits));
  return buf;
}

// Returns exactly size bytes, provided size covers the two fixed lines, which take 65 bytes with a
// six-character pid. A smaller size still gets both lines whole.
std::string SizedDatasheet(const std::string& pid, std::size_t size) {
  std::string text = "1      Orvanthe Geodetic Agency\r\n";
  text += BodyLine(pid, ' ', {{10, "PID"}, {22, "-"}, {25, pid}}) + "\r\n";
  // Filler body lines of at most 80 characters; the last one takes the rest.
  while (text.size() < size) {
    std::size_t left = size - text.size();
    if (left == 1) {  // no room for a line end: widen the previous line
      // The 79-character case below prevents a remainder of 1, so this happens on the first pass
      // alone, for example at size 66 with a six-character pid.
      text.insert(text.size() - 2, " ");
      break;
    }
    std::size_t len = left - 2;
    // A full line takes 82 bytes with its line end. With 83 left it would strand a single byte, so
    // this line gets 79 characters instead: it takes 81 bytes and leaves 2, just enough for an
    // empty line.
    if (len > 80) len = (left - 82 == 1) ? 79 : 80;
    std::string line = BodyLine(pid, ' ', {});
    line.resize(std::max<std::size_t>(len, 1), ' ');
    line.resize(len);
    for (std::size_t i = 9; i < line.size(); ++i) line[i] = 'x';
    text += line + "\r\n";
  }
  return text;
}

// Writes the sections in a fixed order. Most optional fields lose their line when empty, while
// PID, STATE/COUNTY and COUNTRY are written regardless. The numbers in the ExtraLines and Network
// blocks are constants and do not follow from the position or heights in m.
std::string DatasheetText(const DatasheetFields& m) {
  Sheet s(m.Pid);
  s.Raw("1      Orvanthe Geodetic Agency,   Retrieval Date = JUNE 12, 2010");
  s.Line(' ', {{9, std::string(71, '*')}});
  s.Line(' ', {{10, "DATABASE = ,PROGRAM = datasheet95, VERSION = 8.12"}});
  for (const std::string& t : m.StationTypes) {
    if (t == "CORS" && !m.CorsId.empty()) s.Item("CORS_ID", m.CorsId);
    s.Item(t, StationTypeText(t));
  }
  if (!m.Designation.empty()) s.Item("DESIGNATION", m.Designation);
  s.Item("PID", m.Pid);
  s.Item("STATE/COUNTY", m.State + "/" + m.County);
  s.Item("COUNTRY", "US");
  if (!m.Quad.empty()) s.Item("USGS QUAD", m.Quad);
  s.Blank();
  s.Line(' ', {{34, "*CURRENT SURVEY CONTROL"}});
  s.Line(' ', {{10, std::string(70, '_')}});

  if (!m.Latitude.empty()) {
    std::string lat = Pad(m.Latitude, 14), lon = Pad(m.Longitude, 15);
    std::string lh = std::string("(") + m.LatHemi + ")", oh = std::string("(") + m.LonHemi + ")";
    // The longer datum name fills columns 10 to 25 and pushes the dash from 22 to 26, and the
    // coordinates move right with it. PositionSource stays at 69 in both layouts.
    if (m.DashLayout)
      s.Line('*', {{10, "NAD 83(NSRS2007)"}, {26, "-"}, {29, lat}, {43, lh}, {47, lon}, {62, oh}, {69, m.PositionSource}});
    else
      s.Line('*', {{10, "NAD 83(1986)"}, {22, "-"}, {25, lat}, {39, lh}, {46, lon}, {61, oh}, {69, m.PositionSource}});
  }
  if (!m.OrthoHeight.empty()) {
    // The feet are derived from the metres, so they need no field: 100.000 becomes 328.08333 and
    // prints as 328.1. Text that is not a number counts as 0.
    double metres = std::atof(m.OrthoHeight.c_str());
    char feet[32];
    std::snprintf(feet, sizeof feet, "%.1f", metres * 3.2808333);
    s.Line('*', {{10, m.VertDatum}, {22, "-"}, {29, RightJust(m.OrthoHeight, 8)}, {38, "(meters)"},
                 {48, RightJust(feet, 8)}, {57, "(feet)"}, {69, m.HeightSource}});
  }
  if (m.ExtraLines) s.Line(' ', {{10, "EPOCH DATE"}, {22, "-"}, {31, "2010.00"}});
  if (!m.EllipHeight.empty())
    s.Line(' ', {{10, "ELLIP HEIGHT"}, {22, "-"}, {26, RightJust(m.EllipHeight, 11)}, {39, "(meters)"}, {58, "(06/15/09)"},
                 {69, "GPS OBS"}});
  if (!m.GeoidHeight.empty())
    s.Line(' ', {{10, "GEOID HEIGHT"}, {22, "-"}, {26, RightJust(m.GeoidHeight, 11)}, {39, "(meters)"}, {69, "GEOID09"}});
  if (m.ExtraLines) {
    s.Line(' ', {{10, "LAPLACE CORR"}, {22, "-"}, {32, "  1.23"}, {40, "(seconds)"}, {50, "DEFLEC09"}});
    s.Line(' ', {{10, "DYNAMIC HT"}, {22, "-"}, {31, " 123.456"}, {40, "(meters)"}, {51, " 405.10"}, {60, "(feet) COMP"}});
    s.Line(' ', {{10, "MODELED GRAV"}, {22, "-"}, {28, "980,123.4"}, {40, "(mgal)"}, {69, "NAVD 88"}});
  }
  s.Blank();
  if (!m.HorzOrder.empty()) s.Item("HORZ ORDER", m.HorzOrder);
  if (!m.VertOrder.empty()) s.Item("VERT ORDER", m.VertOrder);
  if (!m.EllipHeight.empty()) s.Item("ELLP ORDER", "FOURTH    CLASS I");
  s.Blank();
  if (m.Network) {
    s.Line(' ', {{10, "FGDC Geospatial Positioning Accuracy Standards (95% confidence, cm)"}});
    s.Line(' ', {{10, "Type"}, {22, "Horiz   Ellip   SD_N   SD_E   SD_h   CorrNE"}});
    s.Line(' ', {{10, std::string(67, '-')}});
    s.Line(' ', {{10, "NETWORK"}, {24, "1.23"}, {32, "2.34"}, {59, "0.45"}, {66, "0.56"}, {73, "1.10"}});
    s.Line(' ', {{10, "LOCAL"}, {18, "AVERAGE"}, {59, "0.21"}, {66, "0.32"}, {73, "0.54"}});
    s.Line(' ', {{10, std::string(67, '-')}});
    s.Blank();
  }

  if (m.ExtraLines) {
    s.Line('.', {{9, "The horizontal coordinates were established by GPS observations"}});
    s.Line('.', {{9, "and adjusted by the Orvanthe Geodetic Agency in February 2007."}});
    s.Blank();
    s.Line('.', {{9, "The orthometric height was determined by differential leveling"}});
    s.Line('.', {{9, "and adjusted by the ORVANTHE in June 1991."}});
    s.Blank();
    s.Line('.', {{9, "The ellipsoidal height was determined by GPS observations"}});
    s.Line('.', {{9, "and is referenced to NAD 83."}});
    s.Blank();
    s.Line(';', {{29, "North         East     Units Scale Factor Converg."}});
    s.Line(';', {{9, "SPC"}, {13, m.State + "  "}, {22, "-"}, {25, "  150,123.456   390,456.789"}, {55, "MT  0.99994321"},
                 {71, "-0 45 12.3"}});
    s.Line(';', {{9, "UTM  18"}, {22, "-"}, {25, "4,321,123.456   321,456.789"}, {55, "MT  0.99991234"}, {71, "-1 12 34.5"}});
    s.Blank();
    s.Line('!', {{22, "-"}, {25, "Elev Factor  x  Scale Factor =   Combined Factor"}});
    s.Line('!', {{9, "SPC"}, {13, m.State}, {22, "-"}, {25, " 0.99998432  x   0.99994321  =   0.99992753"}});
    s.Line('!', {{9, "UTM  18"}, {22, "-"}, {25, " 0.99998432  x   0.99991234  =   0.99989666"}});
    s.Blank();
    s.Line(':', {{9, "Primary Azimuth Mark"}, {64, "Grid Az"}});
    s.Line(':', {{9, "SPC"}, {13, m.State}, {22, "-"}, {25, "AZ MARK " + m.Designation.substr(0, 20)}, {64, "123 45 12.3"}});
    s.Line(':', {{9, "UTM  18"}, {22, "-"}, {25, "AZ MARK " + m.Designation.substr(0, 20)}, {64, "124 30 01.5"}});
    s.Blank();
    s.Line('|', {{9, std::string(69, '-') + "|"}});
    s.Line('|', {{10, "PID    Reference Object                     Distance      Geod. Az  |"}});
    s.Line('|', {{68, "dddmmss.s |"}});
    s.Line('|', {{10, "AZ9999"}, {17, Pad("AZ MARK " + m.Designation.substr(0, 20), 30)}, {53, "APPROX. 1.2 KM"},
                 {68, "1234512.3"}, {78, "|"}});
    s.Line('|', {{10, "RM9999"}, {17, Pad(m.Designation.substr(0, 20) + " RM 1", 30)}, {52, "  12.345"}, {61, "METERS"},
                 {68, "0452312.1"}, {78, "|"}});
    s.Line('|', {{9, std::string(69, '-') + "|"}});
    s.Blank();
    s.Line(' ', {{34, "SUPERSEDED SURVEY CONTROL"}});
    s.Blank();
    s.Line(' ', {{10, "NAD 83(1986)-  39 04 53.1    (N)    077 09 12.3    (W) AD(       ) 1"}});
    s.Blank();
    s.Line('_', {{9, "U.S. NATIONAL GRID SPATIAL ADDRESS: 18SUJ2345612345(NAD 83)"}});
  }
  if (!m.MarkerCode.empty()) s.Line('_', {{9, "MARKER:"}, {17, Pad(m.MarkerCode, 2)}, {20, "= SURVEY DISK"}});
  if (!m.SettingCode.empty())
    s.Line('_', {{9, "SETTING:"}, {18, m.SettingCode}, {21, "= SET IN TOP OF CONCRETE MONUMENT"}});
  if (m.ExtraLines) s.Line('_', {{9, "SP_SET:"}, {17, "CONCRETE POST"}});
  if (!m.Stamping.empty()) s.Line('_', {{9, "STAMPING:"}, {19, m.Stamping}});
  if (m.ExtraLines) {
    s.Line('_', {{9, "MARK LOGO:"}, {20, "USTAL"}});
    s.Line('_', {{9, "PROJECTION:"}, {21, "PROJECTING 10 CENTIMETERS"}});
  }
  if (!m.Magnetic.empty()) s.Line('_', {{9, "MAGNETIC:"}, {19, m.Magnetic}, {21, "= NO MAGNETIC MATERIAL"}});
  if (!m.Stability.empty()) {
    s.Line('_', {{9, "STABILITY:"}, {20, m.Stability}, {22, "= MAY HOLD, BUT OF TYPE COMMONLY SUBJECT TO"}});
    s.Line('+', {{9, "STABILITY: SURFACE MOTION"}});
  }
  if (!m.Satellite.empty()) {
    // One sentence runs over two lines: the '+' line repeats the label and carries on after FOR,
    // so the status and the date stand on different lines.
    s.Line('_', {{9, "SATELLITE:"}, {20, "THE SITE LOCATION WAS REPORTED AS"}, {54, m.Satellite + " FOR"}});
    s.Line('+', {{9, "SATELLITE:"}, {20, "SATELLITE OBSERVATIONS -"}, {45, m.SatelliteDate}});
  }
  s.Blank();
  if (!m.History.empty()) {
    s.Line(' ', {{10, "HISTORY"}, {22, "-"}, {24, "Date"}, {33, "Condition"}, {50, "Report By"}});
    for (const HistoryEntry& h : m.History)
      s.Line(' ', {{10, "HISTORY"}, {22, "-"}, {24, h.Date}, {33, h.Condition}, {50, h.Agency}});
    s.Blank();
  }
  for (std::size_t i = 0; i < m.Paragraphs.size(); ++i) {
    if (i == 0) {
      s.Line(' ', {{34, "STATION DESCRIPTION"}});
    } else {
      // The year comes from the history entry with the same index, so Paragraphs and History must
      // run in step. Four characters serve both a bare year such as 1934 and a full date such as
      // 19410512.
      std::string year = i < m.History.size() ? m.History[i].Date.substr(0, 4) : "2000";
      s.Line(' ', {{34, "STATION RECOVERY (" + year + ")"}});
    }
    s.Blank();
    Paragraph(s, m.Paragraphs[i]);
    s.Blank();
  }
  if (m.ForeignLine) s.Raw("*** retrieval complete.");
  return s.Take();
}

// ---------------------------------------------------------------------------

DatasheetGen::DatasheetGen(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ULL + 1), next_pid_(0) {
  // A draw of 5 gives 10035, which PidFor prints as AB0035. Later marks take the numbers that
  // follow, so pids from one generator differ until PidFor wraps.
  next_pid_ = 10000 + Below(1000) * 7;  // start somewhere in AB.... onwards
}

// This is SplitMix64: the state moves by a fixed odd step, and the shifts and multiplications
// scramble a copy of it. Equal seeds give equal sequences, which makes a run repeatable.
std::uint64_t DatasheetGen::Rand() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  return z ^ (z >> 31);
}

// Draws share one state, so adding, removing or moving one changes the fields drawn after it and
// the marks that follow for the same seed. Where Below picks from an array, its argument is the
// array's length typed by hand, so both have to change together. Fields not assigned here keep the
// defaults of DatasheetFields.
DatasheetFields DatasheetGen::RandomMark() {
  static const char* const kFirst[] = {"WATER", "CHURCH", "RADIO", "OAK", "MILL", "HILL", "RIVER", "BRIDGE", "CREEK",
                                       "TANK", "SCHOOL", "FARM", "STATION", "RESERVOIR", "AIRPORT", "LIGHT"};
  static const char* const kSecond[] = {"TANK", "SPIRE", "TOWER", "MAST", "STACK", "ANTENNA", "BEACON", "HILL",
                                        "RESET", "AZ MK", "RM 2", "1934", "2", "ECC", "NORTH BASE", "CORS ARP"};
  static const char* const kCounties[] = {"MONTGOMERY", "PRINCE GEORGES", "ANNE ARUNDEL", "BALTIMORE", "FREDERICK",
                                          "ST MARYS", "WORCESTER", "WASHINGTON", "QUEEN ANNES", "HOWARD"};
  static const char* const kHorz[] = {"FIRST", "SECOND", "THIRD", "SPECIAL", "A", "B", "FOURTH", ""};
  static const char* const kVert[] = {"FIRST     CLASS II", "SECOND    CLASS 0", "THIRD", "  POSTED", "FOURTH", ""};
  static const char* const kTypes[] = {"CORS", "FBN", "CBN", "PACS", "SACS", "HT_MOD", "TIDAL BM"};
  static const char* const kMarkers[] = {"DD", "DS", "DE", "65", "71", "SE", "I", "24", "X"};
  static const char* const kStab[] = {"A", "B", "C", "D", ""};
  static const char* const kSat[] = {"SUITABLE", "NOT SUITABLE", ""};
  static const char* const kCond[] = {"GOOD", "POOR", "MARK NOT FOUND", "SEE DESCRIPTION", "GOOD", "GOOD"};
  // kAgency and kAgencyName are parallel: an index must mean the same agency in both, since the
  // history prints the short form and the paragraph the long one.
  static const char* const kAgency[] = {"ORV", "USTAL", "TMS", "STDOT", "BOATSQ", "WEDN"};
  static const char* const kAgencyName[] = {"ORVANTHE", "US TALVORIN", "TOPOGRAPHIC MAPPING SERVICE",
                                            "STATE DEPARTMENT OF TRANSPORTATION", "BOATING SQUADRON VOLUNTEERS", "WATERWAYS ENGINEER DISTRICT NORTH"};
  // \xB0 is a single byte, the degree sign in Latin-1, and not valid UTF-8 on its own. The space
  // after it is required: a hex escape takes in the hex digits that follow, and the E of EAST is
  // one.
  static const char* const kSentences[] = {
      "THE STATION IS LOCATED ABOUT 2.5 MI (4.0 KM) NORTH OF THE TOWN, ON THE PROPERTY OF THE COUNTY.",
      "TO REACH THE STATION FROM THE INTERSECTION OF STATE HIGHWAY 97 AND MAIN STREET, GO NORTH ON THE HIGHWAY FOR 1.3 MI.",
      "THE MARK IS 12\xB0 EAST OF THE CENTERLINE, 3.2 M SOUTH OF A UTILITY POLE AND 0.5 M WEST OF A WITNESS POST.",
      "THE MARK IS SET IN THE TOP OF A CONCRETE POST PROJECTING 10 CM ABOVE THE GROUND.",
      "RECOVERED IN GOOD CONDITION.", "THE STATION WAS SEARCHED FOR AND NOT FOUND.",
      "A NEW WITNESS POST WAS SET 1 M NORTH OF THE MARK. THE DESCRIPTION IS ADEQUATE.",
      "THE BEARING IS N 45\xB0 E FROM THE NORTHEAST CORNER OF THE BUILDING, 15.2 M (49.9 FT)."};

  DatasheetFields m;
  m.Pid = PidFor(next_pid_++);
  std::string first = kFirst[Below(16)], second = kSecond[Below(16)];
  m.Designation = first + " " + second;
  if (Below(5) == 0) m.Designation += " " + std::to_string(Below(100));
  m.County = kCounties[Below(10)];
  m.Quad = std::string(kFirst[Below(16)]) + " (19" + std::to_string(50 + Below(50)) + ")";

  char lat[32], lon[32];
  unsigned latD = 37 + static_cast<unsigned>(Below(4)), latM = static_cast<unsigned>(Below(60));
  unsigned lonD = 75 + static_cast<unsigned>(Below(5)), lonM = static_cast<unsigned>(Below(60));
  unsigned latS = static_cast<unsigned>(Below(60)), lonS = static_cast<unsigned>(Below(60));
  const bool scaled = Below(10) == 0;
  // The five spaces stand in for the decimals, so a scaled latitude has the same 14 characters as
  // 39 04 53.12345 and a longitude the same 15.
  if (scaled) {
    std::snprintf(lat, sizeof lat, "%02u %02u %02u.     ", latD, latM, latS);
    std::snprintf(lon, sizeof lon, "%03u %02u %02u.     ", lonD, lonM, lonS);
    m.PositionSource = "SCALED";
  } else {
    std::snprintf(lat, sizeof lat, "%02u %02u %02u.%05u", latD, latM, latS, static_cast<unsigned>(Below(100000)));
    std::snprintf(lon, sizeof lon, "%03u %02u %02u.%05u", lonD, lonM, lonS, static_cast<unsigned>(Below(100000)));
    static const char* const kSrc[] = {"ADJUSTED", "ADJUSTED", "ADJUSTED", "HD_HELD1", "HD_HELD2", "GPS HAND HELD 1"};
    m.PositionSource = kSrc[Below(6)];
  }
  m.Latitude = lat;
  m.Longitude = lon;
  m.DashLayout = Below(5) == 0;

  m.HorzOrder = kHorz[Below(8)];
  m.Network = Below(5) == 0;
  m.VertOrder = kVert[Below(6)];
  if (Below(3) == 0) {
    m.OrthoHeight.clear();
  } else {
    char h[32];
    std::snprintf(h, sizeof h, "%.3f", static_cast<double>(Below(300000)) / 1000.0);
    m.OrthoHeight = h;
    // The second draw is made just when the first misses, which gives about a quarter POSTED, a
    // quarter SCALED (3/4 times 1/3) and half ADJUSTED.
    m.HeightSource = Below(4) == 0 ? "POSTED" : (Below(3) == 0 ? "SCALED" : "ADJUSTED");
  }
  // These two heights are not drawn: about half the time the struct's default is cleared,
  // otherwise it stays.
  if (Below(2)) m.EllipHeight.clear();
  if (Below(2)) m.GeoidHeight.clear();
  for (const char* t : kTypes)
    if (Below(12) == 0) m.StationTypes.push_back(t);
  for (const std::string& t : m.StationTypes)
    if (t == "CORS") m.CorsId = std::string(1, static_cast<char>('A' + Below(26))) + "X" + std::to_string(10 + Below(90));
  m.MarkerCode = kMarkers[Below(9)];
  m.SettingCode = std::to_string(Below(80));
  m.Stamping = m.Pid.substr(0, 2) + " " + m.Pid.substr(2) + " 19" + std::to_string(30 + Below(70));
  m.Stability = kStab[Below(5)];
  m.Satellite = kSat[Below(3)];

  // History: monumented or first observed first, then recoveries.
  m.History.clear();
  unsigned year = 1900 + static_cast<unsigned>(Below(90));
  std::size_t agencyOf[8];
  const std::size_t entries = 1 + Below(6);
  for (std::size_t i = 0; i < entries; ++i) {
    HistoryEntry h;
    std::size_t a = Below(6);
    agencyOf[std::min<std::size_t>(i, 7)] = a;
    h.Agency = kAgency[a];
    if (i == 0) {
      h.Date = std::to_string(year);
      h.Condition = Below(4) == 0 ? "FIRST OBSERVED" : "MONUMENTED";
    } else {
      // At least one year is added each time, so the dates rise strictly and no two entries share
      // a year. Days stop at 28, which exists in every month.
      year += 1 + static_cast<unsigned>(Below(15));
      char d[16];
      std::snprintf(d, sizeof d, "%04u%02u%02u", year, 1 + static_cast<unsigned>(Below(12)),
                    1 + static_cast<unsigned>(Below(28)));
      h.Date = d;
      h.Condition = kCond[Below(6)];
    }
    m.History.push_back(h);
  }
  m.Paragraphs.clear();
  // There must not be more paragraphs than history entries, because the loop below reads
  // History[i] without a check.
  const std::size_t paras = std::min<std::size_t>(entries, 1 + Below(4));
  for (std::size_t i = 0; i < paras; ++i) {
    std::string text = (i == 0 ? "DESCRIBED BY " : "RECOVERY NOTE BY ");
    text += kAgencyName[agencyOf[std::min<std::size_t>(i, 7)]];
    text += " " + m.History[i].Date.substr(0, 4) + " (" + std::string(1, static_cast<char>('A' + Below(26))) +
            static_cast<char>('A' + Below(26)) + static_cast<char>('A' + Below(26)) + ")\n";
    const std::size_t n = 1 + Below(6);
    for (std::size_t k = 0; k < n; ++k) {
      if (k) text += " ";
      text += kSentences[Below(8)];
    }
    // The two newlines give Paragraph an empty part between them, which becomes a blank
    // description line.
    if (Below(4) == 0) text += "\n\nTHE MARK WAS ALSO CHECKED BY GPS.";
    m.Paragraphs.push_back(text);
  }
  m.ExtraLines = Below(8) != 0;
  return m;
}

std::string DatasheetGen::Next(DatasheetFields* fields) {
  DatasheetFields m = RandomMark();
  std::string t = DatasheetText(m);
  if (fields) *fields = std::move(m);
  return t;
}

// Builds the whole text in memory first and returns the marks in file order. A failure to open,
// write or close gives an empty vector, as count 0 does. The pids are used up even then, so the
// next call continues after them.
std::vector<DatasheetFields> DatasheetGen::WriteFile(const std::string& path, std::size_t count) {
  std::vector<DatasheetFields> marks;
  std::string all;
  for (std::size_t i = 0; i < count; ++i) {
    DatasheetFields m = RandomMark();
    all += DatasheetText(m);
    marks.push_back(std::move(m));
  }
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return {};
  bool ok = std::fwrite(all.data(), 1, all.size(), f) == all.size();
  // fclose stands first so that it runs even after a failed write. It flushes buffered data, so
  // its result counts towards success too.
  ok = std::fclose(f) == 0 && ok;
  return ok ? marks : std::vector<DatasheetFields>{};
}

// Writes whole marks until the file holds at least the requested bytes, so it overshoots by less
// than one mark. A result of 0 means a failure or a request for 0 bytes. pids may be null; new
// ones are appended to it and stay there after a failure.
std::size_t DatasheetGen::WriteFileOfSize(const std::string& path, std::uint64_t bytes, std::vector<std::string>* pids) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::uint64_t written = 0;
  std::size_t count = 0;
  std::string buf;
  buf.reserve(1 << 22);
  bool ok = true;
  while (written + buf.size() < bytes) {
    DatasheetFields m;
    buf += Next(&m);
    if (pids) pids->push_back(m.Pid);
    ++count;
    if (buf.size() >= (1 << 22)) {
      ok = ok && std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
      // Counted even after a failed write: buf is cleared next, and without this sum the loop
      // condition might not become false.
      written += buf.size();
      buf.clear();
    }
  }
  ok = ok && std::fwrite(buf.data(), 1, buf.size(), f) == buf.size();
  ok = std::fclose(f) == 0 && ok;
  return ok ? count : 0;
}

// The search resumes after the inserted text, so a replacement that contains the search text is
// not replaced again: a to aa turns aba into aabaa. from must not be empty, since an empty match
// is found at each position and the loop would not end.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Keeps the low eight bits of each draw, so zero bytes occur too. The C++ standard fixes the
// sequence of mt19937, so a seed gives the same bytes everywhere, and a larger n extends them.
std::string RandomBytes(std::size_t n, std::uint32_t seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (char& c : s) c = static_cast<char>(rng());
  return s;
}

}  // namespace testsupport

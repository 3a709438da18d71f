// The datasheet parser: one pass over the lines of one datasheet, each line
// examined by its fixed columns (1-based) and the texts it contains.
#include "datasheet/datasheet_parser.h"

#include <cmath>
#include <cstring>
#include <exception>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "common/config.h"
#include "common/date_parse.h"
#include "common/text.h"
#include "datasheet/position_line.h"
#include "geodesy/calcs.h"

namespace WriteDesc {

namespace {

// Columns a..b of a line (what exists of them).
std::string_view Cols(std::string_view s, std::size_t a, std::size_t b) {
  if (a > s.size() || b < a) return {};
  std::size_t len = b - a + 1;
  return s.substr(a - 1, len);
}
// Column a to the end of the line.
std::string_view From(std::string_view s, std::size_t a) {
  if (a < 1) a = 1;
  if (a > s.size()) return {};
  return s.substr(a - 1);
}
// The text t stands at column a.
inline bool At(std::string_view s, std::size_t a, std::string_view t) {
  return s.size() >= a - 1 + t.size() && s[a - 1] == t[0] && s.compare(a - 1, t.size(), t) == 0;
}
bool Has(std::string_view s, std::string_view t) { return s.find(t) != std::string_view::npos; }
// A nine-character key equals the nine-character literal k.
inline bool Key(std::string_view key, const char (&k)[10]) { return std::memcmp(key.data(), k, 9) == 0; }
// 1-based position of t in s, 0 when absent.
std::size_t Pos(std::string_view s, std::string_view t) {
  std::size_t p = s.find(t);
  return p == std::string_view::npos ? 0 : p + 1;
}
std::string_view TrimView(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}
bool AllBlank(std::string_view s) { return TrimView(s).empty(); }
std::string Cat(std::string_view a, std::string_view b, std::string_view c) {
  std::string s;
  s.reserve(a.size() + b.size() + c.size());
  s.append(a).append(b).append(c);
  return s;
}
// s cut or filled with blanks to w characters, appended to out.
void PadTo(std::string& out, std::string_view s, std::size_t w) {
  std::size_t n = s.size() < w ? s.size() : w;
  out.append(s.data(), n);
  out.append(w - n, ' ');
}
// a and b are the same when both are cut or filled with blanks to w characters.
bool SamePadded(std::string_view a, std::string_view b, std::size_t w) {
  for (std::size_t k = 0; k < w; ++k) {
    char ca = k < a.size() ? a[k] : ' ', cb = k < b.size() ? b[k] : ' ';
    if (ca != cb) return false;
  }
  return true;
}

// What the sentence rules look for in a line, found in one pass. Every text
// that the rules of the positioning method, the two adjustments and the
// ellipsoid datum look for holds "ed" exactly once ("established by GPS" at
// its 10th character, "and adjusted" at its 11th, "is referenced to" at its
// 12th), so each of its occurrences in the line is one of "ed" there, and only
// the few "ed" of a line need a closer look. The deflection rule looks for
// "DEFLEC".
struct LineMarks {
  bool EstGps = false;      // holds "established by GPS"
  bool EstVlbi = false;     // holds "established by VLBI"
  bool Adjusted = false;    // holds "and adjusted"
  bool AdjustedBy = false;  // holds "and adjusted by"
  std::size_t RefPos = 0;   // 1-based position of the first "is referenced to", 0 for none
  bool Deflec = false;      // holds "DEFLEC"
};
// The text t begins at p[at] (at may lie before the line's start: then no).
inline bool TextAt(const char* p, std::size_t n, std::size_t ed, std::size_t offset, std::string_view t) {
  return ed >= offset && n - (ed - offset) >= t.size() && std::memcmp(p + ed - offset, t.data(), t.size()) == 0;
}
inline void MarkAt(const char* p, std::size_t n, std::size_t k, LineMarks& m) {
  if (p[k] == 'e') {
    if (k + 1 >= n || p[k + 1] != 'd') return;
    if (TextAt(p, n, k, 9, "established by ")) {
      if (TextAt(p, n, k, 9, "established by GPS")) m.EstGps = true;
      else if (TextAt(p, n, k, 9, "established by VLBI")) m.EstVlbi = true;
    }
    if (TextAt(p, n, k, 10, "and adjusted")) {
      m.Adjusted = true;
      if (TextAt(p, n, k, 10, "and adjusted by")) m.AdjustedBy = true;
    }
    if (m.RefPos == 0 && TextAt(p, n, k, 11, "is referenced to")) m.RefPos = k - 11 + 1;
  } else if (n - k >= 6 && std::memcmp(p + k, "DEFLEC", 6) == 0) {
    m.Deflec = true;
  }
}
LineMarks ScanMarks(std::string_view s) {
  LineMarks m;
  const char* p = s.data();
  const std::size_t n = s.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  // 16 positions at a time: only an "ed" or a "DE" needs a closer look.
  const __m128i e = _mm_set1_epi8('e'), d = _mm_set1_epi8('d'), D = _mm_set1_epi8('D'), E = _mm_set1_epi8('E');
  for (; i + 17 <= n; i += 16) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i + 1));
    __m128i hit = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, e), _mm_cmpeq_epi8(w, d)),
                               _mm_and_si128(_mm_cmpeq_epi8(v, D), _mm_cmpeq_epi8(w, E)));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit));
    while (bits) {
      MarkAt(p, n, i + static_cast<std::size_t>(__builtin_ctz(bits)), m);
      bits &= bits - 1;
    }
  }
  // The rest as one window that ends at the line's second-last character,
  // without the positions already looked at. The last character cannot begin
  // a text.
  if (n >= 17 && i + 1 < n) {
    std::size_t j = n - 17;
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j));
    __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + j + 1));
    __m128i hit = _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(v, e), _mm_cmpeq_epi8(w, d)),
                               _mm_and_si128(_mm_cmpeq_epi8(v, D), _mm_cmpeq_epi8(w, E)));
    unsigned bits = static_cast<unsigned>(_mm_movemask_epi8(hit)) & ~((1u << (i - j)) - 1u);
    while (bits) {
      MarkAt(p, n, j + static_cast<std::size_t>(__builtin_ctz(bits)), m);
      bits &= bits - 1;
    }
    return m;
  }
#endif
  for (; i < n; ++i)
    if (p[i] == 'e' || p[i] == 'D') MarkAt(p, n, i, m);
  return m;
}

// A text that reads as a date, written yyyymmdd; false when it does not.
bool DateDigits(std::string_view text, std::string& out) {
  Dates::Ymd d;
  if (!Dates::ParseDate(text, d)) return false;
  out = Dates::FormatYyyymmdd(d);
  return true;
}

std::string WithoutDots(std::string_view s) {
  std::string r;
  r.reserve(s.size());
  for (char c : s)
    if (c != '.') r += c;
  return r;
}

// Thrown when a lookup cannot read its support file; ends the parse.
struct ParseFailure {
  std::string What;
};

// The working values of one parse. Its text buffers (the parser's, emptied
// here) keep their capacity between parses, so that a long export does not
// allocate them afresh for every datasheet. Tables: the support tables to look
// agencies and categories up in; null for the program-wide lookups.
struct Parse {
  Parse(DescRecord& rec, bool doPos, bool doMark, bool doDesc, DatasheetParser::Buffers& b,
        const SupportTables* tables)
      : R(rec), DoPos(doPos), DoMark(doMark), DoDesc(doDesc), Support(tables), Desc(b.Desc), Hist(b.Hist),
        RefText(b.RefText), AzName(b.AzName), JoinBuf(b.JoinBuf) {
    Desc.clear();
    Hist.clear();
    RefText.clear();
    AzName.clear();
  }
  DescRecord& R;
  bool DoPos, DoMark, DoDesc;
  const SupportTables* Support;
  std::string& Desc;     // description text built so far
  std::string& Hist;     // one 18-character entry per history line
  int Para = 0;          // number of the current description paragraph
  std::string& RefText;  // reference-object entries collected so far
  std::string& AzName;   // columns 25-54 of the last ":UTM" line
  bool AzSet = false;
  std::string SatDate;   // last date found on a "+SATELLIT" line
  std::string* JoinBuf;  // the two buffers of joined lines (horizontal adjustment)

  void Lookup(std::string& code, std::string_view name) {
    std::string err, group;
    if (Support) Support->LookupContributor(code, group, name, err);
    else LookupContributor(code, group, name, err);
    if (!err.empty()) throw ParseFailure{err};
  }

  void TypeLetter(char letter) {
    std::string t = Text::Trim(NullsToSpaces(R.TypeCodes.view()));
    t += letter;
    R.TypeCodes = Text::Left(t, 5);
  }

  // ---- keyword rules ----
  void HorizontalPosition(std::string_view line) {
    R.HDatum = "83";
    if (Has(line, "(")) {
      std::string_view tag = Cols(line, 17, 22);
      std::size_t p = tag.find(')');
      if (p != std::string_view::npos) tag = tag.substr(0, p);
      R.HDatumTag = FitField(tag, 6);
    }
    const PositionLine pos = ReadPositionLine(line);
    R.Latitude = Cat(pos.latDeg, pos.latMin, pos.latSec);
    R.LatHemi = pos.latHemi;
    R.Longitude = Cat(pos.lonDeg, pos.lonMin, pos.lonSec);
    R.LonHemi = pos.lonHemi;
    // Whole seconds: the point and the empty decimals become blanks.
    if (R.Latitude.view().substr(6) == ".     ") std::fill(R.Latitude.c + 6, R.Latitude.c + 12, ' ');
    if (R.Longitude.view().substr(7) == ".     ") std::fill(R.Longitude.c + 7, R.Longitude.c + 13, ' ');

    if (At(line, 69, "ADJUSTED")) {
      R.HPosSource = "A";
    } else if (At(line, 69, "GPS HAND HELD 1") || At(line, 69, "DGPS") || At(line, 69, "HD_HELD1")) {
      R.HOrder = "4";
      R.HPosMethod = "X";
      R.HPosSource = "O";
    } else if (At(line, 69, "GPS HAND HELD 2") || At(line, 69, "AGPS") || At(line, 69, "HD_HELD2")) {
      R.HOrder = "4";
      R.HPosMethod = "W";
      R.HPosSource = "O";
    } else {
      R.HPosSource = "S";
    }
  }

  void OrthometricHeight(std::string_view line, std::string_view datum) {
    R.VDatum = datum;
    R.OrthoHeight = TrimView(At(line, 26, "-") ? Cols(line, 33, 40) : Cols(line, 29, 36));
    struct Src {
      std::string_view Text, Source, Method;
    };
    static constexpr Src table[] = {
        {"ADJUSTED", "A", "N"}, {"ADJ UNCH", "B", "N"}, {"POSTED", "P", "N"},   {"READJUST", "O", "N"},
        {"N HEIGHT", "U", "N"}, {"RESET", "R", "N"},    {"COMPUTED", "O", "N"}, {"LEVELING", "H", "N"},
        {"N LEVEL", "O", "N"},  {"GPS OBS", "S", "G"},  {"VERT ANG", "O", "T"}, {"SCALED", "S", " "},
        {"U HEIGHT", "U", "N"}, {"VERTCON", "V", " "}};
    for (const Src& s : table) {
      if (At(line, 69, s.Text)) {
        R.VSource = s.Source;
        R.VMethod = s.Method;
        return;
      }
    }
  }

  void EllipsoidHeight(std::string_view line) {
    R.EllipHeight = TrimView(Cols(line, 26, 38));
    std::string_view when = Cols(line, 59, 66);
    if (!AllBlank(when)) {
      std::string d(when);
      if (Cols(line, 62, 63) == "??") d.replace(3, 2, "01");
      std::string ymd;
      if (DateDigits(d, ymd)) R.EllipDate = ymd;
    }
    if (At(line, 69, "GPS OBS")) {
      R.EllipStatus = "A";
      R.EllipMethod = "G";
    }
  }

  void GeoidHeight(std::string_view line) {
    if (At(line, 69, "EGM96")) R.GeoidModel = "EG96";
    else R.GeoidModel = Cat("  ", Cols(line, 74, 75), "");
    R.GeoidHeight = TrimView(Cols(line, 26, 38));
    R.GeoidStatus = "A";
  }

  // Order letters shared by the vertical and ellipsoid order lines; 0 for none.
  static char OrderOf(std::string_view line) {
    if (At(line, 25, "FI")) return '1';
    if (At(line, 25, "S")) return '2';
    if (At(line, 25, "T")) return '3';
    if (At(line, 25, "FO")) return '4';
    return 0;
  }
  static char ClassOf(std::string_view line) {
    if (At(line, 41, "0")) return '0';
    if (At(line, 41, "II")) return '2';
    if (At(line, 41, "I")) return '1';
    return 0;
  }

  void HorizontalOrder(std::string_view line) {
    if (At(line, 25, "A")) R.HOrder = "A";
    else if (At(line, 25, "B")) R.HOrder = "B";
    else if (At(line, 25, "FI")) R.HOrder = "1";
    else if (At(line, 25, "S")) R.HOrder = "2";
    else if (At(line, 25, "T")) R.HOrder = "3";
    else if (At(line, 25, "FO")) R.HOrder = "4";
    if (Has(line, "CORS")) R.HOrder = "A";
  }

  void VerticalOrder(std::string_view line) {
    if (char o = OrderOf(line)) R.VOrder.c[0] = o;
    if (char c = ClassOf(line)) R.VClass.c[0] = c;
    else if (At(line, 31, "?")) R.VClass = "?";
  }

  void EllipsoidOrder(std::string_view line) {
    if (char o = OrderOf(line)) R.EllipOrder.c[0] = o;
    if (char c = ClassOf(line)) R.EllipClass.c[0] = c;
  }

  void Quadrangle(std::string_view line) {
    std::string_view t = TrimView(From(line, 25));
    std::size_t p = t.find('(');
    if (p != std::string_view::npos) {
      R.QuadYear = t.substr(p + 1, 4);
      R.QuadName = TrimView(t.substr(0, p));
    } else {
      R.QuadName = t;
    }
  }

  void Marker(std::string_view line) {
    if (DoMark) {
      if (Has(line, "ANTENNA REFERENCE POINT")) {
        R.MarkerCode = "Z ";
        R.SettingCode = "00";
        R.SpecificSetting = "ANTENNA REFERENCE POINT";
      } else {
        std::string code = Text::RTrim(Cols(line, 17, 18));
        R.MarkerCode = code;
        std::string cat, err;
        if (Support) Support->GetMonumentCategory(code, cat, err);
        else GetMonumentCategory(code, cat, err);
        if (!err.empty()) throw ParseFailure{err};
        R.MonCategory = cat;
      }
    }
    if (DoPos && R.HPosMethod.blank()) {
      if (R.MarkerCode == "DS") R.HPosMethod = "F";
      else if (R.MarkerCode == "DE") R.HPosMethod = "E";
      else if (R.MonCategory == "L") R.HPosMethod = "I";
    }
  }

  void Setting(std::string_view line) {
    double v = std::nearbyint(Text::Val(Cols(line, 18, 19)));
    R.SettingCode = SettingText(v);
  }

  // v formatted "00". Two columns give whole numbers from -9 to 99, whose
  // texts are written directly: two digits, a minus sign before a negative one.
  static std::string SettingText(double v) {
    if (v >= -9 && v <= 99 && !(v == 0 && std::signbit(v))) {
      const int n = static_cast<int>(v);
      if (n < 0) return {'-', '0', static_cast<char>('0' - n)};
      return {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    }
    return Calcs::Format(v, "00");
  }

  void SpecificSettingLine(std::string_view line) {
    std::string_view sc = R.SettingCode.view();
    if (sc == "00" || sc == "02" || sc == "04" || (sc >= "30" && sc <= "41") || sc == "45" || sc == "55" ||
        sc == "65")
      R.SpecificSetting = Cols(line, 17, 48);
  }

  void Projection(std::string_view line) {
    bool units = false;
    if (At(line, 21, "PROJECTING")) {
      R.ProjectionCode = "P";
      R.ProjectionAmount = Cols(line, 32, 33);
      units = true;
    } else if (At(line, 21, "RECESSED")) {
      R.ProjectionCode = "R";
      R.ProjectionAmount = Cols(line, 30, 31);
      units = true;
    } else if (At(line, 21, "FLUSH")) {
      R.ProjectionCode = "F";
    }
    if (units) R.ProjectionUnits = Has(line, "CENTIMETER") ? "CM" : "FT";
  }

  void SatelliteDate(std::string_view line) {
    std::string t(TrimView(From(line, 45)));
    std::string ymd;
    if (DateDigits(t, ymd)) {
      SatDate = ymd;
    } else {
      // An eight-digit year, month, day turned into month/day/year.
      std::string mdy = Text::Mid(t, 5, 2) + "/" + Text::Mid(t, 7, 2) + "/" + Text::Mid(t, 1, 4);
      if (DateDigits(mdy, ymd)) SatDate = ymd;
    }
    R.SatObsDate = SatDate;
  }

  void HistoryLine(std::string_view line) {
    if (At(line, 24, "Date")) return;
    char entry[18];
    std::size_t n = 0;
    for (std::string_view part : {Cols(line, 24, 31), Cols(line, 33, 33), Cols(line, 50, 55)}) {
      if (part.empty()) continue;  // a short line has no such columns
      std::memcpy(entry + n, part.data(), part.size());
      n += part.size();
    }
    std::memcpy(entry + n, "   ", 3);
    AppendFitField(Hist, std::string_view(entry, n + 3), 18);
    if (At(line, 33, "FIRST OBSERVED") || At(line, 33, "MONUMENTED")) {
      R.MonumentedDate = Cols(line, 24, 31);
      R.MonumentedBy = Cols(line, 50, 55);
      return;
    }
    R.LastRecDate = Cols(line, 24, 31);
    R.LastRecBy = Cols(line, 50, 55);
    std::string_view c = Cols(line, 33, 36);
    if (c == "GOOD") R.LastCond = "G";
    else if (c == "POOR") R.LastCond = "P";
    else if (c == "MONU" || c == "FIRS") R.LastCond = "S";
    else if (c == "MARK" || c == "NOT ") R.LastCond = "N";
    else if (c == "OTHE") R.LastCond = "O";
  }

  // The one keyword rule whose nine-character key equals columns 8-16.
  void Keyword(std::string_view line) {
    std::string_view key = Cols(line, 8, 16);
    if (key.size() != 9) return;
    const bool dash22 = At(line, 22, "-");
    switch (key[0]) {
      case ' ':
        // Keys of item lines: two blanks, then the keyword's first letter picks
        // the few candidates.
        if (key[1] != ' ') break;
        switch (key[2]) {
          case 'C':
            if (Key(key, "  CORS_ID")) R.CorsId = Cols(line, 25, 28);
            else if (Key(key, "  CBN    ")) TypeLetter('B');
            else if (Key(key, "  CORS   ")) TypeLetter('C');
            break;
          case 'D':
            if (Key(key, "  DESIGNA")) R.Designation = Cols(line, 25, 64);
            else if (Key(key, "  DYNAMIC")) { if (DoPos && dash22) R.DynamicHeight = Cols(line, 31, 38); }
            break;
          case 'E':
            if (Key(key, "  EPOCH D")) { if (DoPos) R.EpochDate = Cols(line, 31, 39); }
            else if (Key(key, "  ELLIP H")) { if (DoPos && dash22) EllipsoidHeight(line); }
            else if (Key(key, "  ELLP OR")) { if (DoPos) EllipsoidOrder(line); }
            break;
          case 'F':
            if (Key(key, "  FBN    ")) TypeLetter('A');
            break;
          case 'G':
            if (Key(key, "  GEOID H")) { if (DoPos && dash22) GeoidHeight(line); }
            break;
          case 'H':
            if (Key(key, "  HISTORY")) HistoryLine(line);
            else if (Key(key, "  HORZ OR")) { if (DoPos) HorizontalOrder(line); }
            else if (Key(key, "  HT_MOD ")) TypeLetter('H');
            break;
          case 'L':
            if (Key(key, "  LAPLACE")) { if (DoPos && dash22) R.Laplace = Cols(line, 32, 37); }
            else if (Key(key, "  LOCAL  ")) {
              if (At(line, 18, "AVERAGE")) {
                R.LocalAccN = Cols(line, 59, 62);
                R.LocalAccE = Cols(line, 66, 69);
                R.LocalAccEllip = Cols(line, 73, 76);
              }
            }
            break;
          case 'M':
            if (Key(key, "  MODELED")) {
              if (DoPos && dash22) {
                char g[9];
                std::size_t n = 0;
                for (char ch : Cols(line, 28, 36))
                  if (ch != ',') g[n++] = ch;
                R.ModeledGravity = std::string_view(g, n);
              }
            }
            break;
          case 'N':
            if (Key(key, "  NETWORK")) {
              R.HOrder = "0";
              R.NetAccN = Cols(line, 59, 62);
              R.NetAccE = Cols(line, 66, 69);
              R.NetAccEllip = Cols(line, 73, 76);
            }
            break;
          case 'P':
            if (Key(key, "  PID    ")) R.Pid = Cols(line, 25, 30);
            else if (Key(key, "  PACS   ")) TypeLetter('P');
            break;
          case 'S':
            if (Key(key, "  STATE/C")) {
              if (DoMark) {
                R.State = Cols(line, 25, 26);
                R.County = Cols(line, 28, 47);
                R.Country = Support ? std::string_view(Support->Country) : std::string_view(Config::IniCountry);
              }
            } else if (Key(key, "  SACS   ")) TypeLetter('S');
            break;
          case 'T':
            if (Key(key, "  TIDAL B")) TypeLetter('T');
            break;
          case 'U':
            if (Key(key, "  USGS QU")) { if (DoMark) Quadrangle(line); }
            break;
          case 'V':
            if (Key(key, "  VERT OR")) { if (DoPos) VerticalOrder(line); }
            break;
          default:
            break;
        }
        break;
      case '*':
        if (!DoPos) break;
        if (Key(key, "* NAD 83(") || Key(key, "* NAD 83 ")) HorizontalPosition(line);
        else if (Key(key, "* NGVD 29")) OrthometricHeight(line, "29");
        else if (Key(key, "* NAVD 88")) OrthometricHeight(line, "88");
        else if (Key(key, "* ASVD02 ")) OrthometricHeight(line, "AS");
        else if (Key(key, "* PRVD02 ")) OrthometricHeight(line, "PR");
        else if (Key(key, "* GUVD04 ")) OrthometricHeight(line, "GU");
        else if (Key(key, "* LOCAL T")) OrthometricHeight(line, "LT");
        break;
      case '_':
        if (Key(key, "_MARKER: ")) { if (DoMark || DoPos) Marker(line); }
        if (!DoMark) break;
        if (Key(key, "_SETTING:")) Setting(line);
        else if (Key(key, "_SP_SET: ")) SpecificSettingLine(line);
        else if (Key(key, "_STAMPING")) R.Stamping = Cols(line, 19, 68);
        else if (Key(key, "_PROJECTI")) Projection(line);
        else if (Key(key, "_MARK LOG")) R.MarkLogo = From(line, 20);
        else if (Key(key, "_MAGNETIC")) R.Magnetic = Cols(line, 19, 19);
        else if (Key(key, "_STABILIT")) R.Stability = Cols(line, 20, 20);
        else if (Key(key, "_SATELLIT")) {
          std::string_view s = Cols(line, 54, 61);
          R.SatSuitable = s == "SUITABLE" ? "Y" : s == "NOT SUIT" ? "N" : " ";
        }
        break;
      case '+':
        if (DoMark && Key(key, "+SATELLIT")) SatelliteDate(line);
        break;
      default:
        break;
    }
  }

  // ---- sentence rules; the horizontal adjustment may join the next line (when there is one) into line ----
  // A joined line is built in one of two buffers, in turn, so that the previous
  // line (possibly the last joined one) stays valid.
  int JoinNext = 0;

  void Sentences(std::string_view& line, std::string_view prev, const std::string_view* next) {
    LineMarks marks = ScanMarks(line);
    // A position established by GPS.
    if (marks.EstGps) R.HPosMethod = "G";
    // The horizontal adjustment after the "horizontal coordinates" sentence:
    // who adjusted the position, and when.
    if (marks.AdjustedBy && Has(prev, "horizontal coordinates")) {
      if (!Has(line, " in ") && next) {
        std::string& buf = JoinBuf[JoinNext];
        JoinNext ^= 1;
        // One blank between the two texts: added only where neither the line's
        // end nor the next text's start has one (a compressed file keeps no
        // trailing blanks).
        std::string_view more = From(*next, 9);
        buf.assign(line);
        if (!buf.empty() && buf.back() != ' ' && !more.empty() && more.front() != ' ') buf += ' ';
        buf.append(more);
        line = buf;
        // The rules after this one read the joined line.
        marks = ScanMarks(line);
      }
      std::size_t by = Pos(line, "adjusted by the ");
      std::size_t start = by ? by + 16 : 16;
      std::size_t in = Pos(line, " in ");
      std::string_view name;
      if (in >= start) name = TrimView(line.substr(start - 1, in - start));
      std::string code;
      Lookup(code, name);
      R.HAdjustedBy = code;
      std::string ymd;
      if (DateDigits(WithoutDots(From(line, in + 4)), ymd)) R.HAdjustDate = ymd;
    }
    // The note that the horizontal position has no observational check.
    if (At(line, 8, ".No horizontal observational check")) R.NoHCheck = "N";
    // A position established by VLBI (or by GPS).
    if (marks.EstVlbi) R.HPosMethod = "V";
    else if (marks.EstGps) R.HPosMethod = "G";
    // A position of special status.
    if (At(line, 8, ".This is a SPECIAL STATUS position")) R.SpecialStatus = "Y";
    // The vertical adjustment after the "orthometric height" sentence: who
    // adjusted the height, and when.
    if (marks.Adjusted && Has(prev, "orthometric height")) {
      std::size_t in = Pos(line, " in ");
      std::string_view name;
      if (in >= 29) name = line.substr(28, in - 29);
      std::string code;
      Lookup(code, name);
      R.VAdjustedBy = code;
      std::string ymd;
      if (DateDigits(WithoutDots(From(line, in + 4)), ymd)) R.VAdjustDate = ymd;
    }
    // The note that the height has no observational check.
    if (At(line, 8, ".No vertical observational check")) R.NoVCheck = "N";
    // The deflection model (columns 56-57 of the line naming it).
    if (marks.Deflec) R.DeflecModel = Cols(line, 56, 57);
    // The datum of the ellipsoidal height: the two characters 21 after "is
    // referenced to", after the "ellipsoidal height" sentence.
    if (std::size_t p = marks.RefPos; p && Has(prev, "ellipsoidal height"))
      R.EllipDatum = Cols(line, p + 21, p + 22);
  }

  // ---- table rules ----
  void Tables(std::string_view line) {
    // A state plane coordinate line: its zone, each zone stored once in the
    // first free slot.
    if (At(line, 8, ";SPC")) {
      std::string_view zone = Cols(line, 13, 17);
      Field<5>* slots[] = {&R.SpcZone1, &R.SpcZone2, &R.SpcZone3, &R.SpcZone4, &R.SpcZone5};
      for (Field<5>* s : slots) {
        if (AllBlank(NullsToSpaces(s->view()))) {
          *s = zone;
          break;
        }
        if (*s == zone) break;
      }
    }
    // The primary azimuth mark's name (a UTM line of the azimuth table).
    if (At(line, 8, ":UTM")) {
      AzName = Cols(line, 25, 54);
      AzSet = true;
    }
    // A row of the reference-object box.
    if (At(line, 8, "| ") && !AllBlank(Cols(line, 13, 15))) {
      if (RefText.size() < R.RefMarks.Width) {
        std::string_view obj = Cols(line, 17, 46);
        PadTo(RefText, Cols(line, 10, 15), 6);
        // The azimuth mark is matched on its whole 30-character name; a
        // datasheet without an azimuth mark line has none to match.
        if (AzSet && !AllBlank(AzName) && SamePadded(obj, AzName, 30)) RefText += 'A';
        else if (Text::InStr(line, " RM ", 17)) RefText += 'R';
        else if (Text::InStr(line, " AZ ", 17)) RefText += 'Z';
        else RefText += 'N';
        if (At(line, 53, "APPROX")) {
          PadTo(RefText, Calcs::FormatPadded(Cols(line, 60, 63), "####.###"), 8);
          RefText += "KM";
        } else {
          PadTo(RefText, Cols(line, 52, 59), 8);
          RefText += " M";
        }
        PadTo(RefText, Cols(line, 68, 76), 9);
        PadTo(RefText, obj, 30);
      }
      R.RefMarks = RefText;
    }
    // The heading of superseded survey control.
    if (At(line, 34, "SUPERSEDED SURVEY CONTROL")) R.HasSuperseded = "Y";
  }

  // ---- description text ----
  void HeaderRule(std::string_view header, bool recovery) {
    std::string code, year, init, err;
    ParseRecoveryHeader(header, code, year, init, err, Support);
    if (!err.empty()) throw ParseFailure{err};
    if (Para < 1 || Hist.size() < static_cast<std::size_t>(Para) * 18) return;
    std::size_t at = static_cast<std::size_t>(Para - 1) * 18;
    if (Hist.compare(at, 4, year) == 0 && year.size() == 4 && code.size() == 6 && Hist.compare(at + 9, 6, code) == 0) {
      std::string fit = FitField(init, 3);
      Hist.replace(at + 15, 3, fit);
      if (recovery) R.LastRecInit = fit;
    }
  }

  void DescriptionLine(std::string_view line) {
    std::string_view t = Cols(line, 9, 80);
    if (AllBlank(t)) {
      Desc += "\r\n\r\n";
    } else if (TrimView(Cols(line, 9, 20)) == "DESCRIBED BY") {
      Desc.append(t).append("\r\n");
      Para = 1;
      HeaderRule(t, false);
    } else if (TrimView(Cols(line, 9, 24)) == "RECOVERY NOTE BY") {
      Desc.append(t).append("\r\n");
      ++Para;
      HeaderRule(t, true);
    } else {
      Desc.append(TrimView(t)).append(" ");
    }
  }
};

}  // namespace

namespace {

// Columns 2-7 of the line equal pid.
inline bool SamePid(std::string_view line, std::string_view pid) {
  if (pid.size() == 6) return line.size() >= 7 && std::memcmp(line.data() + 1, pid.data(), 6) == 0;
  return Cols(line, 2, 7) == pid;
}

// The lines of a datasheet text one after the other: held as texts or as views
// of one text, or found in the text itself as Text::SplitCrLfViews splits it.
template <class LineT>
class VectorLines {
 public:
  VectorLines(const std::vector<LineT>& lines, long start)
      : lines_(lines), i_(start < 0 ? 0 : static_cast<std::size_t>(start)) {}
  bool Valid() const { return i_ < lines_.size(); }
  std::string_view Line() const { return lines_[i_]; }
  bool HasNext() const { return i_ + 1 < lines_.size(); }
  std::string_view Next() const { return lines_[i_ + 1]; }
  void Advance() { ++i_; }

 private:
  const std::vector<LineT>& lines_;
  std::size_t i_;
};

class TextLines {
 public:
  TextLines(std::string_view text, std::size_t from) : t_(text), b_(from), valid_(from <= text.size()) {
    if (valid_) e_ = EndOf(b_);
  }
  bool Valid() const { return valid_; }
  std::string_view Line() const { return t_.substr(b_, e_ - b_); }
  // Every CR LF has a line after it (the text after the last one, possibly empty).
  bool HasNext() const { return e_ < t_.size(); }
  std::string_view Next() {
    if (nextEnd_ == kUnknown) nextEnd_ = EndOf(e_ + 2);
    return t_.substr(e_ + 2, nextEnd_ - (e_ + 2));
  }
  void Advance() {
    if (!HasNext()) {
      valid_ = false;
      return;
    }
    b_ = e_ + 2;
    e_ = nextEnd_ != kUnknown ? nextEnd_ : EndOf(b_);
    nextEnd_ = kUnknown;
  }

 private:
  static constexpr std::size_t kUnknown = ~std::size_t{0};
  // The end of the line that begins at b: its CR LF, or the end of the text.
  std::size_t EndOf(std::size_t b) const {
    const std::size_t e = t_.find("\r\n", b);
    return e == std::string_view::npos ? t_.size() : e;
  }
  std::string_view t_;
  std::size_t b_, e_ = 0, nextEnd_ = kUnknown;
  bool valid_;
};

// The parse over the lines of a cursor.
template <class Lines>
void ParseLines(DescRecord& Rec, std::string_view MarkPid, Lines lines, bool DoPos, bool DoMark, bool DoDesc,
                std::string& ErrMsg, DatasheetParser::Buffers& buffers, const SupportTables* tables) {
  Rec.RecKind = "R";
  Rec.EpochDate.clear();
  Rec.Reserved74.clear();
  Rec.TypeCodes.clear();
  Parse p(Rec, DoPos, DoMark, DoDesc, buffers, tables);
  bool found = false;
  try {
    std::string_view prev, line;
    for (; lines.Valid(); lines.Advance()) {
      line = lines.Line();
      if (!SamePid(line, MarkPid)) {
        if (found) break;
      } else {
        found = true;
        if (At(line, 8, "'")) {
          if (DoDesc) p.DescriptionLine(line);
        } else {
          p.Keyword(line);
          if (DoPos) {
            std::string_view next;
            const bool hasNext = lines.HasNext();
            if (hasNext) next = lines.Next();
            p.Sentences(line, prev, hasNext ? &next : nullptr);
            p.Tables(line);
          }
          if (DoDesc && At(line, 34, "STATION RECOVERY")) p.Desc += "\r\n\r\n";
        }
      }
      prev = line;
    }
    if (DoDesc) {
      std::string_view d(p.Desc);
      Rec.DescText = d.size() > Rec.DescText.Width ? d.substr(d.size() - Rec.DescText.Width) : d;
      Rec.History = p.Hist;
    }
  } catch (const ParseFailure& f) {
    ErrMsg = f.What;
    return;
  } catch (const std::exception& e) {
    ErrMsg = e.what();
    return;
  }
  if (!found) ErrMsg = kDataNotFound;
}

}  // namespace

void DatasheetParser::Parse(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string>& Lines,
                            long StartLine, bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg) {
  ParseLines(Rec, MarkPid, VectorLines(Lines, StartLine), DoPos, DoMark, DoDesc, ErrMsg, buffers_, tables_);
}

void DatasheetParser::Parse(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string_view>& Lines,
                            long StartLine, bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg) {
  ParseLines(Rec, MarkPid, VectorLines(Lines, StartLine), DoPos, DoMark, DoDesc, ErrMsg, buffers_, tables_);
}

void DatasheetParser::ParseText(DescRecord& Rec, std::string_view MarkPid, std::string_view Text, std::size_t From,
                                bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg) {
  ParseLines(Rec, MarkPid, TextLines(Text, From), DoPos, DoMark, DoDesc, ErrMsg, buffers_, tables_);
}

// The one-datasheet forms: a parser of the call's own, on the program-wide
// lookups.
void ParseDatasheet(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string>& Lines,
                    long StartLine, bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg) {
  DatasheetParser().Parse(Rec, MarkPid, Lines, StartLine, DoPos, DoMark, DoDesc, ErrMsg);
}

void ParseDatasheetViews(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string_view>& Lines,
                    long StartLine, bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg) {
  DatasheetParser().Parse(Rec, MarkPid, Lines, StartLine, DoPos, DoMark, DoDesc, ErrMsg);
}

void ParseDatasheet(std::string_view MarkPid, const std::vector<std::string>& Lines, long StartLine,
                    bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg) {
  ParseDatasheet(CurDesc, MarkPid, Lines, StartLine, DoPos, DoMark, DoDesc, ErrMsg);
}

void ParseDatasheetViews(std::string_view MarkPid, const std::vector<std::string_view>& Lines, long StartLine,
                         bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg) {
  ParseDatasheetViews(CurDesc, MarkPid, Lines, StartLine, DoPos, DoMark, DoDesc, ErrMsg);
}

}  // namespace WriteDesc

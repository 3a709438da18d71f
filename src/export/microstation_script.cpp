// The MicroStation key-in script (see microstation_script.h).
#include "export/microstation_script.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "common/text.h"
#include "export/output_text.h"

namespace Export {
namespace {

constexpr double kScalePerTextUnit = 12.5;
// The legend stands ten text sizes below the lowest mark.
constexpr double kLegendDrop = 10;
// Labels take the first 34 characters of the designation.
constexpr std::size_t kLabelSource = 34;
constexpr std::string_view kLabelTail = "  ";
constexpr char kEscape = 27;

enum class Rule {
  Standard,             // anywhere but at the first character
  Anywhere,             // the first character included
  NotTheWholeText,      // anywhere, unless the word is the whole text
  NotAtTheBeginning,    // anywhere, unless the text begins with the word
};

struct Abbreviation {
  std::string_view Word;
  std::string_view Short;
  Rule How;
};

// In the order they are tried; the blanks belong to the words.
constexpr Abbreviation kAbbreviations[] = {
    {"AIRPORT", "APT", Rule::Standard},
    {"AZIMUTH", "AZ", Rule::Standard},
    {"BEACON", "BCN", Rule::Standard},
    {"BOUNDARY", "BDRY", Rule::Standard},
    {"CATHOLIC", "CATH", Rule::Standard},
    {"CHURCH", "CH", Rule::NotTheWholeText},
    {"COURTHOUSE", "CTHSE", Rule::Standard},
    {"CREEK", "CR", Rule::Standard},
    {"CUPOLA", "CUP", Rule::Standard},
    {"EAST ", "E ", Rule::Standard},
    {"EPISCOPAL", "EPIS", Rule::Standard},
    {"EXPERIMENTAL", "EXPTL", Rule::Standard},
    {"FLAGPOLE", "FP", Rule::Standard},
    {"FRONT RANGE", "FRGE", Rule::Anywhere},
    {"ISLAND", "IS", Rule::Standard},
    {"LARGE", "L", Rule::Standard},
    {"LIGHTHOUSE", "LH ", Rule::Standard},
    {"LIGHT", "LT ", Rule::Standard},
    {"LOOKOUT TOWER", "LOT", Rule::Standard},
    {"LOOKOUT", "LO", Rule::Standard},
    {"MAGNETIC", "MAG", Rule::Standard},
    {"MARK", "", Rule::Standard},
    {"MAST", "MST", Rule::Standard},
    {"MICROWAVE", "MV", Rule::Standard},
    {"MONUMENT", "MON", Rule::Standard},
    {"MUNICIPAL", "MUN", Rule::Standard},
    {"NORTH", "N", Rule::NotAtTheBeginning},
    {"POINT", "PT", Rule::Standard},
    {"PRESBYTERIAN", "PRESB", Rule::Standard},
    {"RADIO", "RAD", Rule::Standard},
    {"REAR RANGE", "RRGE", Rule::Anywhere},
    {"RANGE", "RGE", Rule::Standard},
    {"REFERENCE", "RM", Rule::Anywhere},
    {"RESET", "RST", Rule::Anywhere},
    {"RIVER", "R", Rule::Standard},
    {"SCHOOL", "SCH", Rule::Standard},
    {"STANDPIPE", "SPIPE", Rule::Standard},
    {"SOUTH", "S", Rule::NotAtTheBeginning},
    {"SPIRE", "SP", Rule::Standard},
    {"STACK", "STK", Rule::Standard},
    {"STATION", "STA", Rule::Standard},
    {" TANK", " TK", Rule::Standard},
    {"TOWER", "TWR", Rule::Standard},
    {"WATER TANK", "WT TK", Rule::Standard},
    {" WATER", " WT", Rule::Standard},
    {"WEST", "W", Rule::NotAtTheBeginning},
};
static_assert(std::size(kAbbreviations) == 46);

constexpr std::size_t kWords = std::size(kAbbreviations);

// For each character c and table position k, the first position at or after k
// whose word begins with c (kWords when none): the walk of the table at a
// position then visits only the words that can match there.
struct NextWordTable {
  std::uint8_t next[256][kWords + 1];
  constexpr NextWordTable() : next{} {
    for (int c = 0; c < 256; ++c) {
      next[c][kWords] = kWords;
      for (std::size_t k = kWords; k-- > 0;)
        next[c][k] = static_cast<unsigned char>(kAbbreviations[k].Word[0]) == c ? static_cast<std::uint8_t>(k)
                                                                                 : next[c][k + 1];
    }
  }
};
constexpr NextWordTable kNextWord;

std::size_t NextWord(std::string_view text, std::size_t at, std::size_t from) {
  if (at >= text.size() || from >= kWords) return kWords;
  return kNextWord.next[static_cast<unsigned char>(text[at])][from];
}

// Whether the word may be replaced at position at (0-based) of text.
bool Applies(const Abbreviation& a, std::string_view text, std::size_t at) {
  if (text.substr(at, a.Word.size()) != a.Word) return false;
  switch (a.How) {
    case Rule::Standard: return at > 0;
    case Rule::Anywhere: return true;
    case Rule::NotTheWholeText: return text.size() != a.Word.size();
    case Rule::NotAtTheBeginning: return !text.starts_with(a.Word);
  }
  return false;
}

// Whether a text beginning with c can have a leading number other than 0.
bool MayBeginANumber(char c) { return (c >= '0' && c <= '9') || c == ' ' || c == '+' || c == '-' || c == '.'; }

void Line(std::string& out, std::string_view s) {
  out.append(s);
  out.append("\r\n");
}

void EscapeLine(std::string& out) {
  out += kEscape;
  out.append("\r\n");
}

void Point(std::string& out, std::string_view east, std::string_view north) {
  out.append("XY=");
  out.append(east);
  out += ',';
  out.append(north);
  out.append(",0\r\n");
}

void Point(std::string& out, double east, double north) { Point(out, PlainNumber(east), PlainNumber(north)); }

void Lines(std::string& out, std::initializer_list<std::string_view> lines) {
  for (std::string_view l : lines) Line(out, l);
}

class ScriptOutput final : public Output {
 public:
  explicit ScriptOutput(const RunSetup& setup)
      : Output(setup.Names.Msf), nrMarks_(setup.Opt.chkNRMarks), landmarks_(setup.Opt.chkLandmarks) {
    std::string err;
    MsfTextSize(setup.Opt.cboScale, size_, err);
  }

  OutputKind Kind() const override { return OutputKind::Script; }

  bool Open(std::string& err) override {
    if (!writer_.Open(Target(), err)) return false;
    std::string header;
    WriteMsfHeader(header, size_);
    return writer_.Write(header, err);
  }

  // The entry, formed on the worker that computed the station, as its four
  // texts (none when the mark has no entry). It reads no text that Carry sets.
  void Form(const StationInput& s, Formed& formed) const override {
    formed.Texts.clear();
    // Only entries that a group draws are needed after the pass.
    MsfPointLine line;
    line.HOrder = s.Rec.HOrder.c[0];
    line.VOrder = s.Rec.VOrder.c[0];
    bool drawn = false;
    for (const MsfGroup& g : kMsfGroups) drawn = drawn || InGroup(line, g);
    if (!drawn || !MakeMsfPointLine(s, nrMarks_, landmarks_, line)) return;
    formed.Texts = {std::move(line.North), std::move(line.East), std::move(line.Designation), std::move(line.Label)};
  }

  bool Station(const StationInput& s, Formed& formed, StationNotes& notes, std::string&) override {
    if (formed.Texts.size() != 4) return true;
    MsfPointLine line;
    line.HOrder = s.Rec.HOrder.c[0];
    line.VOrder = s.Rec.VOrder.c[0];
    line.North = std::move(formed.Texts[0]);
    line.East = std::move(formed.Texts[1]);
    line.Designation = std::move(formed.Texts[2]);
    line.Label = std::move(formed.Texts[3]);
    formed.Texts.clear();
    notes.WroteGridTexts = true;
    lines_.push_back(std::move(line));
    return true;
  }

  // The groups and the legend, in memory; Finish writes them.
  void Settle() override {
    for (const MsfGroup& g : kMsfGroups) WriteMsfMarkGroup(lines_, g, text_);
    double y = 0, x = 0;
    MsfLegendOrigin(lines_, size_, y, x);
    WriteMsfLegend(text_, size_, y, x);
    lines_ = {};
    settled_ = true;
  }

  bool Finish(std::string& err) override {
    if (!settled_) Settle();
    return WriteSettled(text_, err);
  }

 private:
  bool nrMarks_, landmarks_;
  std::int32_t size_ = 0;
  std::vector<MsfPointLine> lines_;  // entries drawn in at least one group, in station order
  std::string text_;                 // the groups and the legend once settled
  bool settled_ = false;
};

}  // namespace

bool MsfTextSize(std::string_view scale, std::int32_t& size, std::string& err) {
  err.clear();
  const double value = Text::IsNumeric(scale) ? Text::Val(scale) : 0;
  if (!(value > 0) || !std::isfinite(value)) {
    err = "The plotting scale \"" + std::string(scale) + "\" is not a positive number.";
    return false;
  }
  const double quotient = std::nearbyint(value / kScalePerTextUnit);
  if (quotient > std::numeric_limits<std::int32_t>::max()) {
    err = "The plotting scale \"" + std::string(scale) + "\" is too large.";
    return false;
  }
  size = static_cast<std::int32_t>(quotient);
  return true;
}

std::string AbbreviateName(std::string_view text) {
  const std::string s = Text::Trim(text);
  const std::string_view t = s;
  std::string r;
  r.reserve(t.size());
  std::size_t i = 0;  // 0-based position
  while (i < t.size()) {
    for (std::size_t k = NextWord(t, i, 0); k < kWords; k = NextWord(t, i, k + 1)) {
      const Abbreviation& a = kAbbreviations[k];
      if (Applies(a, t, i)) {
        r.append(a.Short);
        i += a.Word.size();
      }
    }
    // A year past the fourth character is dropped. (Four characters that
    // begin with a letter read as 0: most positions need no reading.)
    if (i > 3 && i < t.size() && MayBeginANumber(t[i])) {
      const double year = Text::Val(t.substr(i, 4));
      if (year > 1800 && year < 2000) i += 4;
    }
    if (i < t.size()) r += t[i];
    ++i;
  }
  return r;
}

bool MakeMsfPointLine(const StationInput& s, bool nrMarks, bool landmarks, MsfPointLine& line) {
  const WriteDesc::DescRecord& r = s.Rec;
  if (r.LastCond == "N" && !nrMarks) return false;
  if (r.MonCategory == "L" && !landmarks) return false;
  line.HOrder = r.HOrder.c[0];
  line.VOrder = r.VOrder.c[0];
  line.North = Text::Trim(s.Values.SpcNorthText);
  line.East = Text::Trim(s.Values.SpcEastText);
  line.Designation = r.Designation.trim();
  line.Label = AbbreviateName(std::string_view(line.Designation).substr(0, kLabelSource));
  line.Label.append(kLabelTail);
  return true;
}

bool InGroup(const MsfPointLine& line, const MsfGroup& group) {
  return (group.KeyColumn == 1 ? line.HOrder : line.VOrder) == group.Key;
}

void WriteMsfHeader(std::string& out, std::int32_t size) {
  Line(out, "SET PARSEALL OFF");
  Line(out, "TX=" + std::to_string(size));
  Lines(out, {"CO=0", "ACTIVE TXJ LC"});
}

void WriteMsfMarkGroup(const std::vector<MsfPointLine>& lines, const MsfGroup& group, std::string& out) {
  Lines(out, {"WT=3", "CO=0"});
  Line(out, "LV=" + std::to_string(group.SymbolLevel));
  Lines(out, {"FT=91", "PLACE TEXT", std::string_view(&group.Symbol, 1)});
  EscapeLine(out);
  for (const MsfPointLine& l : lines)
    if (InGroup(l, group)) Point(out, l.East, l.North);
  Lines(out, {"PLACE LINE", "RESET", "FT=1"});
  Line(out, "LV=" + std::to_string(group.LabelLevel));
  Line(out, "PLACE TEXT");
  for (const MsfPointLine& l : lines) {
    if (!InGroup(l, group)) continue;
    Line(out, l.Label);
    EscapeLine(out);
    Point(out, l.East, l.North);
    Line(out, "RESET");
  }
  EscapeLine(out);
  Lines(out, {"PLACE LINE", "RESET"});
}

void WriteMsfLegend(std::string& out, std::int32_t size, double y, double x) {
  const double s = size;
  Lines(out, {"WT=3", "CO=0", "LV=1", "FT=91", "PLACE TEXT"});
  struct Entry {
    std::string_view Text;
    double Down;
  };
  auto entries = [&](std::initializer_list<Entry> list, double right) {
    const Entry* last = list.end() - 1;
    for (const Entry& e : list) {
      Line(out, e.Text);
      EscapeLine(out);
      Point(out, x + right, y - e.Down);
      if (&e == last) Line(out, "PLACE LINE");
      Line(out, "RESET");
    }
  };
  entries({{"C", 0}, {"B", 2 * s}, {"E", 4 * s}}, 0);
  Lines(out, {"FT=1", "PLACE TEXT"});
  entries({{"A - 2 ORDER HORIZONTAL MARK", 0}, {"3 ORDER HORIZONTAL MARK", 2 * s}, {"VERTICAL CONTROL MARK", 4 * s}},
          2 * s);
}

void MsfLegendOrigin(const std::vector<MsfPointLine>& lines, std::int32_t size, double& y, double& x) {
  bool any = false;
  double minEast = 0, maxEast = 0, minNorth = 0;
  for (const MsfPointLine& l : lines) {
    bool drawn = false;
    for (const MsfGroup& g : kMsfGroups) drawn = drawn || InGroup(l, g);
    if (!drawn) continue;
    const double e = Text::Val(l.East), n = Text::Val(l.North);
    if (!any || e < minEast) minEast = e;
    if (!any || e > maxEast) maxEast = e;
    if (!any || n < minNorth) minNorth = n;
    any = true;
  }
  x = any ? (minEast + maxEast) / 2 : 0;
  y = (any ? minNorth : 0) - kLegendDrop * size;
}

std::unique_ptr<Output> MakeScriptOutput(const RunSetup& setup) { return std::make_unique<ScriptOutput>(setup); }

}  // namespace Export

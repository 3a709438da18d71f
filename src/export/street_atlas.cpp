// The Street Atlas point file (see street_atlas.h).
#include "export/street_atlas.h"

#include <string_view>

namespace Export {
namespace {

// The items after the designation: symbol, 1, colour. Recovered and not
// recovered (colour 0); nullptr: no line for that order.
struct Suffix {
  const char* Recovered;
  const char* NotRecovered;
};

// A blank vertical order shares the row of order 3, so such a mark still gets a symbol 46 line. An
// order outside the cases yields two null pointers, which StreetAtlasLines takes as no line.
Suffix VerticalSuffix(char order) {
  switch (order) {
    case '1': return {",46,1,2", ",46,1,0"};
    case '2': return {",46,1,1", ",46,1,0"};
    case '3':
    case ' ': return {",46,1,4", ",46,1,0"};
    default: return {nullptr, nullptr};
  }
}

Suffix HorizontalSuffix(char order) {
  switch (order) {
    case 'A':
    case 'B': return {",47,1,2", ",47,1,0"};
    case '0':
    case '1': return {",51,1,2", ",51,1,0"};
    case '2': return {",51,1,1", ",51,1,0"};
    case '3': return {",51,1,4", ",51,1,0"};
    default: return {nullptr, nullptr};
  }
}

// Appends one whole line to out and leaves what is already there, so both lines of a mark can
// share one string. suffix must not be null. With suffix ",46,1,1" a line reads "N40 26
// 46.00000,W080 00 10.00000,NAME,46,1,1" and CR LF.
void StreetAtlasLine(const StationInput& s, const char* suffix, std::string& out) {
  const WriteDesc::DescRecord& r = s.Rec;
  out.append(r.LatHemi.view());
  out.append(s.Values.LatDmsText);
  out += ',';
  out.append(r.LonHemi.view());
  out.append(s.Values.LonDmsText);
  out += ',';
  out.append(r.Designation.trim());
  out.append(suffix);
  out.append("\r\n");
}

class StreetAtlasOutput final : public Output {
 public:
  explicit StreetAtlasOutput(const RunSetup& setup) : Output(setup.Names.SA6), nrMarks_(setup.Opt.chkNRMarks) {}

  OutputKind Kind() const override { return OutputKind::StreetAtlas; }
  bool Open(std::string& err) override { return writer_.Open(Target(), err); }
  void Form(const StationInput& s, Formed& formed) const override { formed.Text = StreetAtlasLines(s, nrMarks_); }
  // A mark without lines counts as success and never reaches the writer.
  bool Station(const StationInput&, Formed& formed, StationNotes&, std::string& err) override {
    return formed.Text.empty() || writer_.Write(formed.Text, err);
  }
  bool Finish(std::string& err) override { return writer_.Prepare(err); }

 private:
  bool nrMarks_;
};

}  // namespace

std::string StreetAtlasLines(const StationInput& s, bool nrMarks) {
  // Only "N" means not recovered; a blank or other condition takes the recovered suffix.
  const bool recovered = !(s.Rec.LastCond == "N");
  std::string out;
  if (!recovered && !nrMarks) return out;
  // Each order is judged alone: recovered with vertical '2' and horizontal '1' gives ",46,1,1" and
  // then ",51,1,2".
  for (const Suffix& sfx : {VerticalSuffix(s.Rec.VOrder.c[0]), HorizontalSuffix(s.Rec.HOrder.c[0])}) {
    const char* suffix = recovered ? sfx.Recovered : sfx.NotRecovered;
    if (suffix) StreetAtlasLine(s, suffix, out);
  }
  return out;
}

std::unique_ptr<Output> MakeStreetAtlasOutput(const RunSetup& setup) {
  return std::make_unique<StreetAtlasOutput>(setup);
}

}  // namespace Export

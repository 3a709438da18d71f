#pragma once
// Generator of datasheet texts in the agency's published layout, for tests,
// fuzz seeds and benchmarks. Standard library only; deterministic from a seed.
//
// A datasheet is a start line ("1" and six blanks, the page header) followed by
// body lines " PPPPPP" + kind character (column 8) + the item, all ended by
// CR LF. Every body line kind is produced: blank (item, accuracy and history
// lines), "*" (current control: position, heights), "_" and "+" (mark items),
// "." (notes), "'" (description text, with a 0xB0 degree sign), ";" (grid
// coordinates), "!" (grid factors), ":" (azimuth mark) and "|" (reference-object
// box). Columns as the index and the parser read them:
//   DESIGNATION value col 25; PID value col 25; STATE/COUNTY "MD/COUNTY" col 25
//   (county from col 28); "* NAD 83(1986)" position: latitude cols 25-38 "(N)"
//   longitude cols 46-60 "(W)" source col 69; with the datum tag NSRS2007 the
//   hyphen stands in col 26, latitude cols 29-42, longitude cols 47-61;
//   HORZ/VERT ORDER value col 25; "_MARKER: DD" code cols 17-18; "_STABILITY: C"
//   class col 20; "_SATELLITE:" SUITABLE/NOT SUITABLE from col 54; HISTORY:
//   date col 24, condition col 33, agency col 50; the history heading has "Date"
//   in cols 24-27.
//
// Example:
//   testsupport::DatasheetGen gen(42);
//   auto marks = gen.WriteFile(dir + "/md.dat", 20);          // 20 datasheets
//   gen.WriteFileOfSize(dir + "/big.dat", 200'000'000);       // >= 200 MB
//   testsupport::DatasheetFields m = gen.RandomMark();
//   m.Designation = "WATER TANK"; m.Stability.clear(); m.MarkerCode = "DD";
//   std::string text = testsupport::DatasheetText(m);
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct HistoryEntry {
  std::string Date;       // "1934", "19950607" (cols 24-31)
  std::string Condition;  // "MONUMENTED", "FIRST OBSERVED", "GOOD", "POOR", "MARK NOT FOUND", "SEE DESCRIPTION"
  std::string Agency;     // "USTAL", "ORV", "BOATSQ" (cols 50-55)
};

// Everything one generated datasheet says. Empty texts leave their line out.
struct DatasheetFields {
  std::string Pid = "AA0001";
  std::string Designation = "GENERATED 1";
  std::string State = "MD";
  std::string County = "MONTGOMERY";
  std::string Quad = "ROCKVILLE (1979)";
  // Position of the "* NAD 83" line. DashLayout: datum tag NSRS2007 and the
  // hyphen in column 26 (the other column layout). Empty Latitude: no line.
  bool DashLayout = false;
  std::string Latitude = "39 04 53.12345";    // DD MM SS.SSSSS
  char LatHemi = 'N';
  std::string Longitude = "077 09 12.34567";  // DDD MM SS.SSSSS
  char LonHemi = 'W';
  std::string PositionSource = "ADJUSTED";    // col 69: ADJUSTED, SCALED, HD_HELD1, ...
  std::string OrthoHeight = "123.456";        // metres; empty: no height line
  std::string VertDatum = "NAVD 88";
  std::string HeightSource = "ADJUSTED";
  std::string EllipHeight = "-12.345";        // empty: no line
  std::string GeoidHeight = "-33.21";         // empty: no line
  std::string HorzOrder = "FIRST";            // value at col 25; empty: no line
  bool Network = false;                       // a NETWORK accuracy line (order "0")
  std::string VertOrder = "FIRST     CLASS II";  // empty: no line
  std::vector<std::string> StationTypes;      // "CORS","FBN","CBN","PACS","SACS","HT_MOD","TIDAL BM"
  std::string CorsId;                         // with "CORS": the CORS_ID line
  std::string MarkerCode = "DD";              // empty: no marker line
  std::string SettingCode = "7";
  std::string Stamping = "AA 0001 1934";
  std::string Magnetic = "N";
  std::string Stability = "C";                // class letter; empty: no line
  std::string Satellite = "SUITABLE";         // "SUITABLE" / "NOT SUITABLE"; empty: no line
  std::string SatelliteDate = "20090612";
  std::vector<HistoryEntry> History = {{"1934", "MONUMENTED", "USTAL"}, {"19950607", "GOOD", "ORV"}};
  // Description paragraphs (each a header then text); empty: no description.
  std::vector<std::string> Paragraphs = {
      "DESCRIBED BY US TALVORIN 1934 (ABC)\n"
      "STATION IS ON THE HIGHEST POINT OF THE HILL, 12\xB0 EAST OF THE ROAD.",
      "RECOVERY NOTE BY ORVANTHE 1995 (JDR)\nRECOVERED IN GOOD CONDITION."};
  // Grid, factor, azimuth-mark, reference-box, note and continuation lines.
  bool ExtraLines = true;
  // A line that begins with neither "1" nor a blank inside the datasheet.
  bool ForeignLine = false;
};

// The text of one datasheet, every line ended by CR LF.
std::string DatasheetText(const DatasheetFields& m);

// The PID of the n-th generated mark (n from 0): AA0000, AA0001, ... ZZ9999.
std::string PidFor(std::uint64_t n);

// A body line " PID" + kind + texts placed at 1-based columns (blank filled).
std::string BodyLine(const std::string& pid, char kind, const std::vector<std::pair<int, std::string>>& at);

// A datasheet of exactly size bytes (size >= 80): the start line, a PID line and
// blank filler lines, all ended by CR LF.
std::string SizedDatasheet(const std::string& pid, std::size_t size);

// text with every from replaced by to (line ends of other systems: "\r\n" to "\n").
std::string Replaced(std::string text, const std::string& from, const std::string& to);
// n bytes of noise from a seed (a file that is no datasheet file).
std::string RandomBytes(std::size_t n, std::uint32_t seed);

class DatasheetGen {
 public:
  explicit DatasheetGen(std::uint64_t seed = 1);

  // A mark with the next PID of the sequence (unique within one generator) and
  // varied content: both position layouts, scaled positions, every order code,
  // station types, markers, stabilities, 1-6 history lines, 1-4 paragraphs.
  DatasheetFields RandomMark();
  // RandomMark() as text; fields, when given, gets the mark it was made from.
  std::string Next(DatasheetFields* fields = nullptr);

  // Writes count datasheets to path (replacing it); returns their marks.
  std::vector<DatasheetFields> WriteFile(const std::string& path, std::size_t count);
  // Writes datasheets until the file holds at least bytes; returns how many.
  // pids (when given) receives their PIDs in file order. Returns 0 on a write error.
  std::size_t WriteFileOfSize(const std::string& path, std::uint64_t bytes, std::vector<std::string>* pids = nullptr);

 private:
  std::uint64_t Rand();
  std::uint64_t Below(std::uint64_t n) { return Rand() % n; }
  std::uint64_t state_;
  std::uint64_t next_pid_;
};

}  // namespace testsupport

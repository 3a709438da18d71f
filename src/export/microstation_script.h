#pragma once
// The MicroStation key-in script (.msf): one key-in command per line (CR LF),
// for plotting the exported marks at their state plane coordinates. Each mark
// gets a symbol (one character in font 91) on a level chosen by its control
// order and a label with its shortened designation (font 1) on a second level;
// a legend names the three symbols.
//
// The script is written in three pieces:
//   header, when the file is opened:  SET PARSEALL OFF / TX=<size> / CO=0 /
//                                     ACTIVE TXJ LC
//   one MsfPointLine per station, kept in memory during the pass;
//   after the pass: the eight mark groups (kMsfGroups) and the legend.
// A point is "XY=" easting "," northing ",0". The escape line is the byte 27
// alone on its line.
//
// Standard library only.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "export/export_output.h"

namespace Export {

// The script's text size from the plotting scale (cboScale): the text read as
// a number, divided by 12.5 and rounded to the nearest whole number, halves to
// even (1000 -> 80, 1320 -> 106, 5280 -> 422, "1018.75" -> 82). False with the
// message when the text is no number above 0, or the size would not fit a
// 32-bit integer.
bool MsfTextSize(std::string_view scale, std::int32_t& size, std::string& err);

// A designation shortened for a label: the text without outer blanks, walked
// from its first character. At each position the word table is walked once in
// its order; a word that matches there under its rule is replaced by its
// abbreviation and the position moves past it, and the following words are
// tested at the new position. Then a year (the four characters at the position,
// read as a number, above 1800 and below 2000) is dropped when the position is
// past the fourth character; then the character at the position is kept. Rules:
// "standard" words match anywhere but at the first character, "anywhere" words
// also there; CHURCH only when the text is not just those six characters;
// NORTH, SOUTH and WEST only when the text does not begin with the word.
// Matching is exact and case-sensitive, also inside longer words.
std::string AbbreviateName(std::string_view text);

// One station's entry in the script, standing for the fixed-column line
//   1 horizontal order, 3 vertical order, 5-16 north text, 17-28 east text,
//   30.. designation without outer blanks.
// The grid texts are kept as they are (a text wider than 12 characters is
// neither cut nor allowed to shift the columns of the others).
struct MsfPointLine {
  char HOrder = ' ';
  char VOrder = ' ';
  std::string North, East;  // without outer blanks
  std::string Designation;  // without outer blanks
  // AbbreviateName of its first 34 characters, then two blanks.
  std::string Label;
};

// The station's entry; false (no entry: the mark is drawn in no group) for a
// mark not recovered (last condition "N") unless nrMarks, and for a landmark
// (monument category "L") unless landmarks.
bool MakeMsfPointLine(const StationInput& s, bool nrMarks, bool landmarks, MsfPointLine& line);

// A mark group: the entries whose order in the key column (1 horizontal, 3
// vertical) is the key.
struct MsfGroup {
  int KeyColumn;
  char Key;
  int SymbolLevel;
  int LabelLevel;
  char Symbol;
};
inline constexpr MsfGroup kMsfGroups[] = {
    {1, 'A', 1, 11, 'C'}, {1, 'B', 2, 12, 'C'}, {1, '1', 3, 13, 'C'}, {1, '2', 4, 14, 'C'},
    {1, '3', 5, 15, 'B'}, {3, '1', 21, 31, 'E'}, {3, '2', 22, 32, 'E'}, {3, '3', 23, 33, 'E'},
};
bool InGroup(const MsfPointLine& line, const MsfGroup& group);

// The lines of the header, one group, and the legend, appended to out.
void WriteMsfHeader(std::string& out, std::int32_t size);
void WriteMsfMarkGroup(const std::vector<MsfPointLine>& lines, const MsfGroup& group, std::string& out);
// The legend at origin easting x, northing y: the symbols C, B, E down from the
// origin in steps of two text sizes, their texts two text sizes to the right.
void WriteMsfLegend(std::string& out, std::int32_t size, double y, double x);

// The legend's origin: the easting the mean of the least and greatest easting
// of the entries drawn in a group, the northing their least northing less ten
// text sizes; with no such entry, 0 and -10 text sizes.
void MsfLegendOrigin(const std::vector<MsfPointLine>& lines, std::int32_t size, double& y, double& x);

// The script output (the text size comes from the options; the engine checks
// the plotting scale before any output is made).
std::unique_ptr<Output> MakeScriptOutput(const RunSetup& setup);

}  // namespace Export

#pragma once
// The datasheet file (.dat) and its mark index (.ndx).
//
// A datasheet file holds the agency's datasheet texts one after another; a
// datasheet begins at a start line ("1" followed by six blanks). The mark index
// has one fixed-width line of 145 characters per datasheet (MarkIndexLine) and a
// last line (IndexEndLine) that records the datasheet file's length. The lines of
// the open file's index are held in memory in IndexLines.
//
// Standard library only: the window layer passes a Progress to drive its
// progress dialog and to show failure messages.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace modVornex {

// ---------------------------------------------------------------------------
// Layout of a MarkIndexLine (1-based columns, widths in characters).
namespace Col {
inline constexpr int Pid = 1, PidLen = 6;
inline constexpr int HOrder = 8;          // "0","S","A","B","1","2","3" or blank
inline constexpr int VOrder = 10;         // "1","2","3","P" or blank
inline constexpr int Lat = 12, LatLen = 14;     // DD MM SS.SSSSS as published
inline constexpr int LatSecondsDecimal = 21;    // first decimal of the seconds; blank: scaled
inline constexpr int Lon = 27, LonLen = 15;     // DDD MM SS.SSSSS, no hemisphere
inline constexpr int Designation = 43, DesignationLen = 30;
inline constexpr int County = 74, CountyLen = 23;
inline constexpr int Tidal = 98;          // "T"
inline constexpr int Fbn = 100;           // "F" FBN, "C" CBN
inline constexpr int Pacs = 102;          // "P" PACS, "S" SACS
inline constexpr int Cors = 104;          // "C"
inline constexpr int Satellite = 106;     // "Y" suitable, "N" not suitable
inline constexpr int HtMod = 108;         // "H"
inline constexpr int Stability = 110;     // class letter, or "L" landmark
inline constexpr int Photo = 112;         // "Y"
inline constexpr int Sketch = 114;        // "Y"
inline constexpr int FirstYear = 116, FirstYearLen = 4;  // first observed / monumented
inline constexpr int LastYear = 121, LastYearLen = 4;    // last other history line
inline constexpr int Condition = 126;
inline constexpr int Agency = 128, AgencyLen = 6;
inline constexpr int Offset = 135, OffsetLen = 9;        // "000000000"
inline constexpr int LineLen = 145;       // ends with " |"
}  // namespace Col

// ---------------------------------------------------------------------------
// What an index line says, read by name. Every reader takes any element of
// IndexLines: a column that a short line lacks reads as a blank, and the end
// line and empty elements carry no PID and no flag.

// The byte in a 1-based column; a blank where the line is shorter.
char ColumnAt(std::string_view line, int column);

// Control orders: the horizontal code ("0" network, "S" special, "A", "B",
// "1" to "3") and the vertical code ("1" to "3", "P" posted); blank for none.
inline char HOrderOf(std::string_view line) { return ColumnAt(line, Col::HOrder); }
inline char VOrderOf(std::string_view line) { return ColumnAt(line, Col::VOrder); }
// A horizontal control mark has a horizontal order code, a bench mark a vertical one.
inline bool HasHorizontalOrder(std::string_view line) { return HOrderOf(line) != ' '; }
inline bool HasVerticalOrder(std::string_view line) { return VOrderOf(line) != ' '; }
// Horizontal first order and better: "1", "0", "A" or "B".
bool HorizontalFirstOrBetter(std::string_view line);
inline bool VerticalFirstOrder(std::string_view line) { return VOrderOf(line) == '1'; }
// The height is posted (vertical code "P").
inline bool HeightPosted(std::string_view line) { return VOrderOf(line) == 'P'; }

// The published position is scaled (no decimals of the latitude seconds), or
// the datasheet gave none: the mark still needs positioning.
inline bool PositionScaled(std::string_view line) { return ColumnAt(line, Col::LatSecondsDecimal) == ' '; }

// The one-letter flags.
inline bool IsTidal(std::string_view line) { return ColumnAt(line, Col::Tidal) != ' '; }
inline bool IsFbnOrCbn(std::string_view line) { return ColumnAt(line, Col::Fbn) != ' '; }
inline bool IsPacsOrSacs(std::string_view line) { return ColumnAt(line, Col::Pacs) != ' '; }
inline bool IsCors(std::string_view line) { return ColumnAt(line, Col::Cors) != ' '; }
inline bool IsHtMod(std::string_view line) { return ColumnAt(line, Col::HtMod) != ' '; }
// Suitable for satellite (GPS) observations.
inline bool GpsSuitable(std::string_view line) { return ColumnAt(line, Col::Satellite) == 'Y'; }
// A landmark: stability column "L" (set from the marker code or the designation).
inline bool IsLandmark(std::string_view line) { return ColumnAt(line, Col::Stability) == 'L'; }
// A photo / sketch file of the mark lies beside the datasheet file.
inline bool HasPhoto(std::string_view line) { return ColumnAt(line, Col::Photo) == 'Y'; }
inline bool HasSketch(std::string_view line) { return ColumnAt(line, Col::Sketch) == 'Y'; }

// Condition of the last history entry: "G" good (also first observed or
// monumented), "P" poor, "N" not found, "O" see description, or the first
// letter of another condition; blank for none.
inline char ConditionOf(std::string_view line) { return ColumnAt(line, Col::Condition); }
inline bool ReportedNotFound(std::string_view line) { return ConditionOf(line) == 'N'; }
// Recovered in good condition: "G" (or "S").
bool RecoveredGood(std::string_view line);
// Recovered at all: good or poor ("G", "S" or "P").
bool Recovered(std::string_view line);

// Texts of the line as they stand (what exists of their columns).
std::string LatitudeOf(std::string_view line);     // 12-25
std::string LongitudeOf(std::string_view line);    // 27-41
std::string DesignationOf(std::string_view line);  // 43-72
std::string CountyOf(std::string_view line);       // 74-96
std::string LastYearOf(std::string_view line);     // 121-124, the last history entry's year
// Agency of the last history entry, without surrounding blanks (128-133).
std::string AgencyOf(std::string_view line);

// The point picker's item for an index line: designation (30), a blank,
// county (23), a blank, PID (6); 61 characters.
std::string PickListItem(std::string_view line);
// The PID of a picker item: its last 6 characters without surrounding blanks.
std::string PidOfPickItem(std::string_view item);

// Offsets and lengths have nine digits: a datasheet file must be shorter.
inline constexpr std::uint64_t kMaxDatFileSize = 1000000000ULL;

// The fields of one index line. Compose() lays them out in their columns.
struct MarkIndexLine {
  std::string Pid;                 // 6
  char HOrder = ' ', VOrder = ' ';
  std::string Latitude = std::string(14, ' ');
  std::string Longitude = std::string(15, ' ');
  std::string Designation;         // fitted to 30
  std::string County;              // fitted to 23
  char Tidal = ' ', Fbn = ' ', Pacs = ' ', Cors = ' ', Satellite = ' ', HtMod = ' ';
  char Stability = ' ', Photo = ' ', Sketch = ' ';
  std::string FirstYear = "    ", LastYear = "    ";
  char Condition = ' ';
  std::string Agency = "      ";
  std::uint64_t Offset = 0;

  // The 145-character line. Text fields are cut or blank-filled to their widths.
  std::string Compose() const;
};

// IndexEndLine: 134 blanks, the datasheet file's length as nine digits, " |".
std::string IndexEndLine(std::uint64_t datFileLength);

// A mark line is an element of IndexLines that holds a MarkIndexLine (not the
// end line, not an empty element): its columns 1-6 carry a PID.
bool IsMarkLine(std::string_view line);

// The PID a datasheet line gives its datasheet: a body line whose columns 8-12
// read "  PID" and whose columns 25-30 are not all blank gives those columns as
// they stand (what there is of them); any other line gives "". A datasheet's
// PID is the value of its last such line. The index build and the store's
// offset check both read it here, so an index just built is never refused;
// the PID a datasheet's other lines carry in columns 2-7 may differ (a PID
// line cut short).
std::string_view PidLineValue(std::string_view line);

// PID of an index line: columns 1-6 without surrounding blanks ("" for the end
// line and empty elements).
std::string LinePid(std::string_view line);

// The numeric value of columns 135-143 (offset of a mark line, file length of
// the end line); 0 when the line is shorter.
std::uint64_t LineOffset(std::string_view line);

// ---------------------------------------------------------------------------
// The index of the open datasheet file, indexed from 0. After CreateIndex over D
// datasheets: D mark lines, then the end line. After LoadIndex: the same and one
// empty element (the text after the file's final CR LF). Empty when a new
// datasheet file has been created.
//
// Code that replaces, clears or rewrites IndexLines by other means than
// CreateIndex and LoadIndex needs nothing else: the PID lookup checks every hit
// against its line and settles a miss by a scan. Calling IndexLinesChanged()
// after such a change spares that scan.
inline std::vector<std::string> IndexLines;
void IndexLinesChanged();

// When IndexLines was made: the modification time (nanoseconds since the epoch)
// of the index file that LoadIndex read or CreateIndex wrote; 0 when IndexLines
// came from elsewhere. The "index is current" rule (open_file.h) compares it
// with the datasheet file's own time.
inline std::int64_t IndexLinesTime = 0;

// The datasheet file length that the end line of lines records: the last
// element that is not empty must be an end line (no PID, at least 143
// characters, columns 135-143 nine digits). -1 when there is none: the index
// was never completed, was cut short, or ends with a mark line.
long long RecordedLength(const std::vector<std::string>& lines);

// Position in IndexLines of the first mark line whose PID (columns 1-6) equals
// pid exactly (surrounding blanks ignored); -1 when none or pid is blank.
// A hash lookup; only a PID that is not found costs a scan.
long FindPid(std::string_view pid);

// ---------------------------------------------------------------------------
// Progress and messages of the long operations. The window layer connects this
// to the progress dialog and the message boxes; the core calls it in steps
// (about every 1% of the bar), never per line.
struct Progress {
  virtual ~Progress() = default;
  // The bar as the caller set it.
  virtual long Value() = 0;
  virtual long Maximum() = 0;
  // Sets the bar's value and repaints the dialog (no other events run).
  virtual void SetValue(long value) = 0;
  // Sets caption, main line, second line and bar maximum (value 0), makes the
  // dialog visible, repaints it and lets pending window events run once.
  virtual void Show(const std::string& caption, const std::string& mainLine,
                    const std::string& infoLine, long maximum) = 0;
  virtual void Hide() = 0;
  // A message box with an OK button; critical: the critical icon, else none.
  virtual void Message(const std::string& text, const std::string& title, bool critical) = 0;
};

// Lower-cased names of the photo ("<pid>ph.jpg") and sketch ("<pid>sk.jpg")
// files in a folder, listed once: a mark has a photo when the set holds its PID
// lower-cased followed by "ph.jpg" (the file's name case ignored). An unreadable
// folder gives an empty set.
std::unordered_set<std::string> PictureNames(const std::string& folder);

// Scans the datasheet file, rewrites the index file whole (lines ended by CR LF,
// through a work file renamed over it when complete) and replaces IndexLines.
// Before calling, the caller shows the progress dialog and sets its bar's maximum
// (or leaves it hidden); the bar advances by one per datasheet while below its
// maximum, and the dialog is hidden at the end.
// Photo and sketch flags: a file named PID + "ph.jpg" / "sk.jpg" in the datasheet
// file's folder, found without regard to case.
// Returns false on failure with errMsg set (also shown through progress->Message
// titled "Create Mark Index", critical icon). A file of kMaxDatFileSize bytes or
// more is refused. On failure IndexLines and the index file are unchanged.
// A file of a few MB or more is scanned in pieces on Parallel::DefaultThreads()
// threads (the file split at start lines); the bar is then moved from the
// calling thread. Every number of pieces gives the same index.
bool CreateIndex(const std::string& datFile, const std::string& indexFile, std::string& errMsg,
                 Progress* progress = nullptr);
// The same in the given number of pieces, whatever the file's size (1: one
// thread, the calling one; 0: as CreateIndex chooses).
bool CreateIndex(const std::string& datFile, const std::string& indexFile, std::string& errMsg, Progress* progress,
                 unsigned pieces);
// The same, for callers that only need the message shown.
inline void CreateIndex(const std::string& datFile, const std::string& indexFile,
                        Progress* progress = nullptr) {
  std::string err;
  CreateIndex(datFile, indexFile, err, progress);
}

// Reads the index file whole into IndexLines, split at every CR LF. Returns
// false (IndexLines unchanged, errMsg set) when the file cannot be read.
bool LoadIndex(const std::string& indexFile, std::string& errMsg);

}  // namespace modVornex

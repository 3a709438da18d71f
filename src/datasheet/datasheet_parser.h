#pragma once
// The datasheet parser and its helpers (module WriteDesc): fills the
// description record CurDesc from the lines of one datasheet of a datasheet text,
// and the lookups it uses (contributing agencies, monument categories, the
// header of a description paragraph), the index of the datasheets of a text, the
// PID form check and the blanking of NUL characters.
//
// Lines are Windows-1252 bytes, columns 1-based. A procedure that can fail gives
// its error text through ErrMsg (a support file missing or unreadable).
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "datasheet/desc_record.h"

namespace WriteDesc {

// ---------------------------------------------------------------------------
// Contributing agencies: the lines of contrib.dat (in Config::SupportPath, name
// found without regard to case), kept for the rest of the run once loaded. Each
// line that holds "(" at or after column 8 is cut before it and trimmed.
// Column 1 group letter, columns 2-7 agency code, column 8 on the agency name.
inline std::vector<std::string> ContributorTable;
inline bool ContributorTableLoaded = false;

// Sets AgencyCode (columns 2-7) and AgencyGroup (column 1) of the first table line
// whose name equals AgencyName upper-cased and trimmed. An unknown or empty name
// leaves both unchanged. Loads the table first when needed; when contrib.dat
// cannot be read, ErrMsg gets the reason and nothing else changes.
void LookupContributor(std::string& AgencyCode, std::string& AgencyGroup, std::string_view AgencyName,
                       std::string& ErrMsg);

// Category = column 1 of the first line of Monument_Category.dat whose text from
// column 3, trimmed, equals Code; empty when none matches. The categories of the
// file's codes are kept in a table between calls; each call checks the file
// last read (same support folder, same inode, size and modification and change
// times) and reads the file again when any of these differ, when it is gone, or
// when it was written in the last few seconds (a file system's clock may advance
// in steps), so every call sees the file as it is then. ErrMsg gets the reason
// when the file cannot be read.
void GetMonumentCategory(std::string_view Code, std::string& Category, std::string& ErrMsg);

// Reads a "DESCRIBED BY" / "RECOVERY NOTE BY" header (the line from column 9):
// the contributor code of the agency named in it (empty when unknown), the year
// (the last word of four characters that reads as a number) and the initials
// (characters 2-4 of a word that begins with "(", ")" made blank). The agency
// is looked up in Tables when given, else by LookupContributor.
struct SupportTables;
void ParseRecoveryHeader(std::string_view HeaderText, std::string& AgencyCode, std::string& Year,
                         std::string& Initials, std::string& ErrMsg, const SupportTables* Tables = nullptr);

// For each line of a datasheet text that begins with "1" and has a next line:
// StartLines(k) = index of the next line, Pids(k) = its columns 2-7, k = 1..Count.
// Both arrays are resized to Count + 1; element 0 stays empty (0 / "").
void IndexDatasheets(const std::vector<std::string>& Lines, std::vector<long>& StartLines,
                     std::vector<std::string>& Pids, long& Count);
// The same over lines held as views of one text (Text::SplitCrLfViews).
void IndexDatasheetViews(const std::vector<std::string_view>& Lines, std::vector<long>& StartLines,
                     std::vector<std::string>& Pids, long& Count);

// True when MarkPid is exactly two capital letters A-Z followed by four digits.
bool IsValidPid(std::string_view MarkPid);

// Value with every NUL character replaced by a blank.
std::string NullsToSpaces(std::string_view Value);

// ---------------------------------------------------------------------------
// The support tables as values: read once, then only read, so that any number
// of parsers on any threads may share them (the lookups above read the files
// of the program-wide support folder as they stand at each call).
struct SupportTables {
  // The lines of contrib.dat as ContributorTable holds them; ContributorsError
  // the reason when the file could not be read.
  std::vector<std::string> Contributors;
  std::string ContributorsError;
  // The category of each code of Monument_Category.dat (its first line's
  // column 1); CategoriesError the reason when the file could not be read.
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::string, Hash, std::equal_to<>> Categories;
  std::string CategoriesError;
  // The country the state and county lines set (Config::IniCountry).
  std::string Country;

  // LookupContributor and GetMonumentCategory on the tables; ErrMsg gets the
  // table's reason when its file could not be read (and nothing else changes).
  void LookupContributor(std::string& AgencyCode, std::string& AgencyGroup, std::string_view AgencyName,
                         std::string& ErrMsg) const;
  void GetMonumentCategory(std::string_view Code, std::string& Category, std::string& ErrMsg) const;
};

// Reads both support files of Config::SupportPath and takes Config::IniCountry,
// on the calling thread. A file that cannot be read is no failure here: the
// parse that needs its table fails with the reason, as it would with the
// lookups above.
SupportTables LoadSupportTables();

// ---------------------------------------------------------------------------
// The parse's error text when no examined line carries the PID.
inline const std::string kDataNotFound = "Data not found!";

// Fills CurDesc from the lines of MarkPid, examined from Lines[StartLine] on (the
// line after the datasheet's "1" line) and up to the first line of another PID
// after them. DoPos: positions, heights, orders, accuracies, sentences and
// tables; DoMark: state, county, quadrangle and mark lines; DoDesc: description
// text and History. The caller clears CurDesc first (ClearDescRecord).
// ErrMsg is written only on failure: "Data not found!" when no examined line
// carries the PID, or the reason a support file could not be read (the parse
// then ends at once and DescText and History are not stored).
void ParseDatasheet(std::string_view MarkPid, const std::vector<std::string>& Lines, long StartLine,
                    bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg);

// The same into any record (CurDesc is ParseDatasheet's record).
void ParseDatasheet(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string>& Lines,
                    long StartLine, bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg);

// The same over lines held as views of one text (Text::SplitCrLfViews), which
// spares a large text one allocation per line; the results are the same.
void ParseDatasheetViews(std::string_view MarkPid, const std::vector<std::string_view>& Lines, long StartLine,
                    bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg);
void ParseDatasheetViews(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string_view>& Lines,
                    long StartLine, bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg);

// A parser with working buffers of its own (kept between parses for their
// capacity), for one thread. With support tables it looks agencies and
// categories up in them (and reads nothing else of the program's), so parsers
// on several threads can share one set of tables; without, it uses the
// program-wide lookups as ParseDatasheet does. The results are those of
// ParseDatasheet.
class DatasheetParser {
 public:
  DatasheetParser() = default;
  explicit DatasheetParser(const SupportTables& tables) : tables_(&tables) {}
  DatasheetParser(const DatasheetParser&) = delete;
  DatasheetParser& operator=(const DatasheetParser&) = delete;

  void Parse(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string>& Lines, long StartLine,
             bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg);
  void Parse(DescRecord& Rec, std::string_view MarkPid, const std::vector<std::string_view>& Lines, long StartLine,
             bool DoPos, bool DoMark, bool DoDesc, std::string& ErrMsg);
  // Over the text itself: its lines (split at every CR LF, as
  // Text::SplitCrLfViews splits them) from the one that begins at byte From,
  // which must begin a line (0, or just after a CR LF).
  void ParseText(DescRecord& Rec, std::string_view MarkPid, std::string_view Text, std::size_t From, bool DoPos,
                 bool DoMark, bool DoDesc, std::string& ErrMsg);

  // The working buffers of a parse.
  struct Buffers {
    std::string Desc, Hist, RefText, AzName, JoinBuf[2];
  };

 private:
  const SupportTables* tables_ = nullptr;
  Buffers buffers_;
};

// The datasheets of a text as IndexDatasheetViews finds them over its lines,
// by byte position: for each line that begins with "1" and has a next line,
// the position of that next line in Starts and its columns 2-7 in Pids
// (element 0 of each unused). Found in `pieces` pieces of the text, each on a
// thread of its own (0: Parallel::DefaultThreads() for a text of a few MB or
// more, else one, the calling thread); the same for any number.
void IndexDatasheetText(std::string_view Text, std::vector<std::size_t>& Starts, std::vector<std::string>& Pids,
                        long& Count, unsigned pieces = 0);

}  // namespace WriteDesc

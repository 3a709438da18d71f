#pragma once
// The open datasheet file's vocabulary: the names of the files that belong to
// it, the list of recently opened files, and the one rule that tells whether an
// index still describes its datasheet file.
//
// Standard library only. Paths are file-system bytes; the window layer keeps
// the open file's names and reads and writes the settings that hold the
// recent-file list.
#include <cstdint>
#include <string>
#include <vector>

namespace OpenFile {

// ---------------------------------------------------------------------------
// Companion files. The listings, the script, the error file and the Street
// Atlas file lie beside the datasheet file and share its name without the
// extension; the index lies in the program folder, named after the datasheet
// file's base name (so two datasheet files of one name in two folders share
// one index, which the "index is current" rule then rebuilds as needed).
struct Companions {
  std::string HclFile;    // horizontal control listing: <name>.hcl
  std::string VclFile;    // vertical control listing:   <name>.vcl
  std::string MsfFile;    // script:                     <name>.msf
  std::string ErrFile;    // errors of the last export:  <name>.err
  std::string SA6File;    // Street Atlas file:          <name>_SA6.txt
  std::string IndexFile;  // the mark index:             <program folder>/<base name>.ndx
};
Companions CompanionsOf(const std::string& datFile, const std::string& programFolder);
// The index file alone.
std::string IndexFileOf(const std::string& datFile, const std::string& programFolder);

// ---------------------------------------------------------------------------
// Recently opened files, most recent first. The settings store keeps them in
// section kRecentSection under the keys RecentKey(1) .. RecentKey(kRecentMax).
inline constexpr int kRecentMax = 8;
inline const std::string kRecentSection = "MRUList";
std::string RecentKey(int n);  // "Name1" .. "Name8"
// Puts path first: an entry that names the same path without regard to case
// (ASCII letters) is taken out first, and the list is cut to kRecentMax.
void AddRecent(std::vector<std::string>& list, const std::string& path);
// The menu text of entry n (1-based): "&n " and the path, each "&" in the path
// doubled so that it is shown and not taken as an access key.
std::string RecentCaption(int n, const std::string& path);

// ---------------------------------------------------------------------------
// Whether an index is current. An index describes the datasheet file as it was
// when the index was made: its end line records the file's length then. The
// index is current when
//   - its last line that is not empty is an end line (no PID, and columns
//     135-143 hold nine digits: a line cut short is none),
//   - that end line records the file's length now, and
//   - the index is not older than the file (a file rewritten to the same
//     length after the index was made, such as one whose datasheets were
//     blanked, is not described by it).
// Opening rebuilds an index that is not current, or whose first, middle and
// last mark lines do not pass the store's offset check (modVornex::IndexFitsFile
// in datasheet_store.h); the datasheet store refuses to read or blank through
// one; Delete Descriptions checks it first.

// What the file system says of a file: whether it exists, its length and its
// modification time (nanoseconds since the epoch).
struct FileState {
  bool exists = false;
  std::uint64_t length = 0;
  std::int64_t modified = 0;
};
FileState StateOf(const std::string& path);

enum class IndexCheck {
  Current,
  NoEndLine,    // no end line (never completed, cut short, or a mark line last)
  OtherLength,  // the end line records another length (or the file is gone)
  OlderThanFile,
};
// lines: the index as built or loaded (modVornex::IndexLines); indexTime: when
// it was made (modVornex::IndexLinesTime: the index file's modification time);
// 0 when that is not known, and then only the length is compared.
IndexCheck CheckIndex(const std::vector<std::string>& lines, std::int64_t indexTime, const FileState& dat);
inline bool IndexIsCurrent(const std::vector<std::string>& lines, std::int64_t indexTime, const FileState& dat) {
  return CheckIndex(lines, indexTime, dat) == IndexCheck::Current;
}

// ---------------------------------------------------------------------------
// Whether a file is a datasheet file that the program may open and rewrite.
// Every command that rewrites a datasheet file (compress, delete, combine, a
// web update's merge) asks this first, as opening does: the rewrite rules
// (lines end at CR or CR LF, blank lines dropped) would ruin any other file.
//
//   Empty        no bytes (what File > New leaves): a datasheet file without
//                datasheets yet.
//   Datasheets   at least one start line ("1" and six blanks at the start of a
//                line, lines read as the index build reads them), and no line
//                of text ends in a line feed or carriage return alone.
//   NoDatasheet  one byte or more, and no start line anywhere (a picture, a
//                text, random bytes).
//   NotCrLf      datasheets, but at least as many lines of text end in LF
//                alone (a line feed without its carriage return: the index
//                build reads no line end there, and compressing would join the
//                lines) or in CR alone (a carriage return followed by text) as
//                in CR LF. A stray line feed here and there, which compressing
//                removes, does not make a file of LF line ends; nor does one on
//                a line of its own, such as blanking the last datasheet leaves.
//   Unreadable   the file cannot be opened or read.
// errMsg names the file and says what is wrong (empty for the first two).
// A file of a few MB or more is read in pieces on Parallel::DefaultThreads()
// threads; the verdict and the text are those of one reading of the whole file.
enum class DatFileKind { Empty, Datasheets, NoDatasheet, NotCrLf, Unreadable };
DatFileKind CheckDatFile(const std::string& path, std::string& errMsg);
// The same in the given number of pieces whatever the file's size (1: on the
// calling thread; 0: as CheckDatFile chooses).
DatFileKind CheckDatFile(const std::string& path, std::string& errMsg, unsigned pieces);
// Empty or Datasheets.
inline bool IsDatasheetFile(const std::string& path, std::string& errMsg) {
  const DatFileKind k = CheckDatFile(path, errMsg);
  return k == DatFileKind::Empty || k == DatFileKind::Datasheets;
}
// NoDatasheet or NotCrLf: a file that can be read and is something else. The
// rewrites refuse such a file with errMsg; a file they cannot read fails at
// their own reading step, with its own message.
inline bool IsOtherFile(const std::string& path, std::string& errMsg) {
  const DatFileKind k = CheckDatFile(path, errMsg);
  if (k == DatFileKind::NoDatasheet || k == DatFileKind::NotCrLf) return true;
  errMsg.clear();
  return false;
}

}  // namespace OpenFile

#pragma once
// The open datasheet file's vocabulary: the names of the files that belong to
// it and the list of recently opened files.
//
// Standard library only. Paths are file-system bytes; the window layer keeps
// the open file's names and reads and writes the settings that hold the
// recent-file list.
#include <string>
#include <vector>

namespace OpenFile {

// ---------------------------------------------------------------------------
// Companion files. The listings, the script, the error file and the Street
// Atlas file lie beside the datasheet file and share its name without the
// extension; the index lies in the program folder, named after the datasheet
// file's base name (so two datasheet files of one name in two folders share
// one index, which opening rebuilds as needed).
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

}  // namespace OpenFile

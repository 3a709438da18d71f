// The open datasheet file's vocabulary (see open_file.h).
#include "datasheet/open_file.h"

#include <sys/stat.h>

#include "common/get_dir.h"
#include "common/text.h"
#include "datasheet/mark_index.h"

namespace OpenFile {

std::string IndexFileOf(const std::string& datFile, const std::string& programFolder) {
  std::string folder = programFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + GetDir::GetBaseName(datFile) + ".ndx";
}

Companions CompanionsOf(const std::string& datFile, const std::string& programFolder) {
  const std::string base = GetDir::StripExtension(datFile);
  Companions c;
  c.HclFile = base + ".hcl";
  c.VclFile = base + ".vcl";
  c.MsfFile = base + ".msf";
  c.ErrFile = base + ".err";
  c.SA6File = base + "_SA6.txt";
  c.IndexFile = IndexFileOf(datFile, programFolder);
  return c;
}

std::string RecentKey(int n) { return "Name" + std::to_string(n); }

void AddRecent(std::vector<std::string>& list, const std::string& path) {
  const std::string key = Text::UCase(path);
  for (auto it = list.begin(); it != list.end(); ++it)
    if (Text::UCase(*it) == key) {
      list.erase(it);
      break;
    }
  list.insert(list.begin(), path);
  if (list.size() > static_cast<std::size_t>(kRecentMax)) list.resize(kRecentMax);
}

std::string RecentCaption(int n, const std::string& path) {
  std::string s = "&" + std::to_string(n) + " ";
  for (char c : path) {
    if (c == '&') s += '&';
    s += c;
  }
  return s;
}

FileState StateOf(const std::string& path) {
  FileState f;
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) return f;
  f.exists = true;
  f.length = static_cast<std::uint64_t>(st.st_size);
  f.modified = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec;
  return f;
}

IndexCheck CheckIndex(const std::vector<std::string>& lines, std::int64_t indexTime, const FileState& dat) {
  const long long recorded = modVornex::RecordedLength(lines);
  if (recorded < 0) return IndexCheck::NoEndLine;
  if (!dat.exists || static_cast<std::uint64_t>(recorded) != dat.length) return IndexCheck::OtherLength;
  if (indexTime != 0 && indexTime < dat.modified) return IndexCheck::OlderThanFile;
  return IndexCheck::Current;
}

}  // namespace OpenFile

// The open datasheet file's vocabulary (see open_file.h).
#include "datasheet/open_file.h"

#include "common/get_dir.h"
#include "common/text.h"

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

}  // namespace OpenFile

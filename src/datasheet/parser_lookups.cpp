// Lookups and helpers of the datasheet parser: contributing agencies, monument
// categories, paragraph headers, the datasheets of a text, the PID form check.
#include <sys/stat.h>
#include <time.h>

#include <filesystem>
#include <string_view>
#include <system_error>
#include <unordered_map>

#include "common/config.h"
#include "common/cr_scan.h"
#include "common/file_pieces.h"
#include "common/parallel.h"
#include "common/text.h"
#include "datasheet/datasheet_parser.h"

namespace WriteDesc {

namespace {

std::string_view TrimView(std::string_view s) {
  std::size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

// The reason a support file could not be read.
std::string ReadFailure(const std::string& path) {
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return "File not found: " + path;
  return "The file could not be read: " + path;
}

// The lines of contrib.dat, each that holds "(" at or after column 8 cut
// before it and trimmed. The text after the last CR LF (possibly empty) is the
// last line.
std::vector<std::string> ContributorLines(std::string_view bytes) {
  std::vector<std::string> lines = Text::SplitCrLf(bytes);
  for (std::string& line : lines) {
    std::size_t p = Text::InStr(line, "(", 8);
    if (p > 0) line = Text::Trim(std::string_view(line).substr(0, p - 1));
  }
  return lines;
}

bool LoadContributorTable(std::string& ErrMsg) {
  std::string path = Config::SupportFile("contrib.dat");
  std::string bytes;
  if (!Text::ReadFileBytes(path, bytes)) {
    ErrMsg = ReadFailure(path);
    return false;
  }
  ContributorTable = ContributorLines(bytes);
  ContributorTableLoaded = true;
  return true;
}

// Sets the code and group of the first table line whose name equals
// AgencyName upper-cased and trimmed; nothing for an unknown or empty name.
void FindContributor(const std::vector<std::string>& table, std::string& AgencyCode, std::string& AgencyGroup,
                     std::string_view AgencyName) {
  std::string_view given = TrimView(AgencyName);
  if (given.empty()) return;
  // The name upper-cased, on the stack when it is short.
  char buf[128];
  std::string big;
  std::string_view name;
  if (given.size() <= sizeof buf) {
    for (std::size_t i = 0; i < given.size(); ++i) {
      char c = given[i];
      buf[i] = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
    name = std::string_view(buf, given.size());
  } else {
    big = Text::UCase(given);
    name = big;
  }
  for (const std::string& line : table) {
    if (line.size() < 8) continue;
    if (TrimView(std::string_view(line).substr(7)) == name) {
      AgencyCode = Text::Mid(line, 2, 6);
      AgencyGroup = Text::Mid(line, 1, 1);
      return;
    }
  }
}

using CategoryMap = decltype(SupportTables::Categories);

// The category of each code of the monument category file's bytes. Lines end
// at CR or CR LF; a line's code is its text from column 3, trimmed, so a line
// of one or two characters (or an empty line) has the empty code; the first
// line of a code gives its category (column 1; empty for an empty line).
CategoryMap CategoriesOf(std::string_view all) {
  CategoryMap categories;
  std::size_t start = 0;
  while (start < all.size()) {
    std::size_t end = all.find('\r', start);
    if (end == std::string_view::npos) end = all.size();
    std::string_view line = all.substr(start, end - start);
    std::string_view code = line.size() > 2 ? TrimView(line.substr(2)) : std::string_view();
    categories.try_emplace(std::string(code), line.substr(0, 1));
    start = end + 1;
    if (start < all.size() && all[start] == '\n' && end < all.size()) ++start;
  }
  return categories;
}

// The monument category file as last read, with what identifies that version of
// it (path, size, modification time, inode). It is read again whenever any of
// these differ, so every call sees the file as it is, without reading it for
// every marker line of a large export.
struct CategoryCache {
  std::string SupportPath, Path, Bytes;
  struct stat Id {};
  bool Valid = false;
  CategoryMap Categories;  // the categories of Bytes
};
CategoryCache g_categories;

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_ino == b.st_ino && a.st_dev == b.st_dev && a.st_size == b.st_size &&
         a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

// The file's modification and change times lie more than secs seconds back.
bool SettledBefore(const struct stat& st, long secs) {
  struct timespec now {};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return false;
  return st.st_mtim.tv_sec + secs < now.tv_sec && st.st_ctim.tv_sec + secs < now.tv_sec;
}

// The categories of the current Monument_Category.dat; null (ErrMsg set) when it
// cannot be read.
const CategoryCache* CurrentCategories(std::string& ErrMsg) {
  CategoryCache& c = g_categories;
  struct stat now {};
  if (c.Valid && c.SupportPath == Config::SupportPath && ::stat(c.Path.c_str(), &now) == 0 && SameFile(now, c.Id))
    return &c;
  c.Valid = false;
  std::string path = Config::SupportFile("Monument_Category.dat");
  struct stat before {};
  bool statOk = ::stat(path.c_str(), &before) == 0;
  c.Categories.clear();
  if (!Text::ReadFileBytes(path, c.Bytes)) {
    ErrMsg = ReadFailure(path);
    return nullptr;
  }
  c.Categories = CategoriesOf(c.Bytes);
  struct stat after {};
  // Kept only when the file did not change while it was read, and only once its
  // times are a few seconds old: a file system's clock may advance in steps, so
  // a file rewritten within one step with the same size would otherwise look
  // unchanged. A freshly written file is thus read at every call until then.
  if (statOk && ::stat(path.c_str(), &after) == 0 && SameFile(before, after) && SettledBefore(after, 2)) {
    c.SupportPath = Config::SupportPath;
    c.Path = path;
    c.Id = after;
    c.Valid = true;
  }
  return &c;
}
}  // namespace

void LookupContributor(std::string& AgencyCode, std::string& AgencyGroup, std::string_view AgencyName,
                       std::string& ErrMsg) {
  if (!ContributorTableLoaded && !LoadContributorTable(ErrMsg)) return;
  FindContributor(ContributorTable, AgencyCode, AgencyGroup, AgencyName);
}

void GetMonumentCategory(std::string_view Code, std::string& Category, std::string& ErrMsg) {
  Category.clear();
  const CategoryCache* c = CurrentCategories(ErrMsg);
  if (!c) return;
  auto it = c->Categories.find(Code);
  if (it != c->Categories.end()) Category = it->second;
}

void SupportTables::LookupContributor(std::string& AgencyCode, std::string& AgencyGroup, std::string_view AgencyName,
                                      std::string& ErrMsg) const {
  if (!ContributorsError.empty()) {
    ErrMsg = ContributorsError;
    return;
  }
  FindContributor(Contributors, AgencyCode, AgencyGroup, AgencyName);
}

void SupportTables::GetMonumentCategory(std::string_view Code, std::string& Category, std::string& ErrMsg) const {
  Category.clear();
  if (!CategoriesError.empty()) {
    ErrMsg = CategoriesError;
    return;
  }
  auto it = Categories.find(Code);
  if (it != Categories.end()) Category = it->second;
}

SupportTables LoadSupportTables() {
  SupportTables t;
  std::string bytes;
  const std::string contrib = Config::SupportFile("contrib.dat");
  if (Text::ReadFileBytes(contrib, bytes)) t.Contributors = ContributorLines(bytes);
  else t.ContributorsError = ReadFailure(contrib);
  const std::string categories = Config::SupportFile("Monument_Category.dat");
  if (Text::ReadFileBytes(categories, bytes)) t.Categories = CategoriesOf(bytes);
  else t.CategoriesError = ReadFailure(categories);
  t.Country = Config::IniCountry;
  return t;
}

void ParseRecoveryHeader(std::string_view HeaderText, std::string& AgencyCode, std::string& Year,
                         std::string& Initials, std::string& ErrMsg, const SupportTables* Tables) {
  AgencyCode.clear();
  Year.clear();
  Initials.clear();
  std::string name;
  name.reserve(HeaderText.size() + 1);
  std::size_t start = 0;
  for (;;) {
    std::size_t p = HeaderText.find(' ', start);
    std::string_view word = HeaderText.substr(start, p == std::string_view::npos ? std::string_view::npos : p - start);
    if (word == "DESCRIBED" || word == "BY" || word == "RECOVERY" || word == "NOTE") {
      // skipped
    } else if (word.size() == 4 && Text::IsNumeric(word)) {
      Year = std::string(word);
    } else if (!word.empty() && word[0] == '(') {
      Initials = Text::Mid(word, 2, 3);
      for (char& c : Initials)
        if (c == ')') c = ' ';
    } else {
      name.append(word);
      name += ' ';
    }
    if (p == std::string_view::npos) break;
    start = p + 1;
  }
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name == "Talvorin") name = "US Talvorin";
  std::string group;
  if (Tables) Tables->LookupContributor(AgencyCode, group, name, ErrMsg);
  else LookupContributor(AgencyCode, group, name, ErrMsg);
}

namespace {
template <class LineT>
void IndexLines(const std::vector<LineT>& Lines, std::vector<long>& StartLines, std::vector<std::string>& Pids,
                long& Count) {
  Count = 0;
  StartLines.assign(1, 0);
  Pids.assign(1, std::string());
  for (std::size_t i = 0; i + 1 < Lines.size(); ++i) {
    std::string_view line = Lines[i];
    if (!line.empty() && line[0] == '1') {
      ++Count;
      StartLines.push_back(static_cast<long>(i + 1));
      Pids.push_back(Text::Mid(Lines[i + 1], 2, 6));
    }
  }
}
}  // namespace

void IndexDatasheets(const std::vector<std::string>& Lines, std::vector<long>& StartLines,
                     std::vector<std::string>& Pids, long& Count) {
  IndexLines(Lines, StartLines, Pids, Count);
}

void IndexDatasheetViews(const std::vector<std::string_view>& Lines, std::vector<long>& StartLines,
                     std::vector<std::string>& Pids, long& Count) {
  IndexLines(Lines, StartLines, Pids, Count);
}

namespace {
// The datasheets whose "1" line begins in [from, to) of text, in order.
void DatasheetsIn(std::string_view text, std::size_t from, std::size_t to, std::vector<std::size_t>& starts,
                  std::vector<std::string>& pids) {
  const std::size_t n = text.size();
  auto sheetAt = [&](std::size_t b) {
    // A "1" line with a line after it: that line begins after the next CR LF.
    const std::size_t e = text.find("\r\n", b);
    if (e == std::string_view::npos) return;
    const std::size_t next = e + 2;
    std::size_t end = text.find("\r\n", next);
    if (end == std::string_view::npos) end = n;
    starts.push_back(next);
    pids.push_back(Text::Mid(text.substr(next, end - next), 2, 6));
  };
  if (from == 0 && n > 0 && text[0] == '1') sheetAt(0);
  // Lines begin after a CR LF: the CRs at from - 2 to before to - 2.
  if (to < 2) return;
  Text::ForEachCr(text.data(), from < 2 ? 0 : from - 2, to - 2, [&](std::size_t c) {
    if (text[c + 1] == '\n' && text[c + 2] == '1') sheetAt(c + 2);
  });
}
}  // namespace

void IndexDatasheetText(std::string_view Text, std::vector<std::size_t>& Starts, std::vector<std::string>& Pids,
                        long& Count, unsigned pieces) {
  Starts.assign(1, 0);
  Pids.assign(1, std::string());
  if (pieces == 0) pieces = FilePieces::PerThread(Text.size());
  if (pieces == 1) {
    DatasheetsIn(Text, 0, Text.size(), Starts, Pids);
  } else {
    std::vector<std::vector<std::size_t>> starts(pieces);
    std::vector<std::vector<std::string>> pids(pieces);
    const std::size_t size = Text.size();
    auto boundary = [&](std::size_t k) { return static_cast<std::size_t>(FilePieces::EvenCut(size, pieces, k)); };
    Parallel::ForEach(pieces, [&](std::size_t k) {
      std::vector<std::size_t> s;
      std::vector<std::string> p;
      DatasheetsIn(Text, boundary(k), boundary(k + 1), s, p);
      starts[k] = std::move(s);
      pids[k] = std::move(p);
    });
    for (std::size_t k = 0; k < pieces; ++k) {
      Starts.insert(Starts.end(), starts[k].begin(), starts[k].end());
      for (std::string& p : pids[k]) Pids.push_back(std::move(p));
    }
  }
  Count = static_cast<long>(Starts.size()) - 1;
}

bool IsValidPid(std::string_view MarkPid) {
  if (MarkPid.size() != 6) return false;
  for (std::size_t i = 0; i < 2; ++i)
    if (MarkPid[i] < 'A' || MarkPid[i] > 'Z') return false;
  for (std::size_t i = 2; i < 6; ++i)
    if (MarkPid[i] < '0' || MarkPid[i] > '9') return false;
  return true;
}

std::string NullsToSpaces(std::string_view Value) {
  std::string s(Value);
  for (char& c : s)
    if (c == '\0') c = ' ';
  return s;
}

}  // namespace WriteDesc

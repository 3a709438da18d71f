/*
 * Reads the county file, lists its states and counties for the pickers, and finds a county's code
 * by state and name. The picker functions work on text the caller passes in and keep nothing.
 * GetCountyCode reads the file itself and keeps its lines and a state index in one static cache,
 * which has no lock, so its callers must not overlap.
 */
#include "webimport/country_file.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "common/text.h"

namespace WebImport {

namespace {
std::string Type(std::string_view line) { return Text::Left(line, CountryCol::TypeLen); }
std::string Code(std::string_view line) { return Text::Mid(line, CountryCol::Code, CountryCol::CodeLen); }
}  // namespace

bool ReadCountryFile(const std::string& path, std::string& text, std::string& err) {
  err.clear();
  std::error_code ec;
  // With the error code argument a failed status query gives false instead of throwing, and a
  // directory is refused before the read is tried.
  if (!std::filesystem::is_regular_file(path, ec) || !Text::ReadFileBytes(path, text)) {
    text.clear();
    err = kFileNotFound + path;
    return false;
  }
  return true;
}

std::vector<std::string> StateEntries(std::string_view countryText) {
  std::vector<std::string> entries;
  for (const std::string& raw : Text::SplitLines(countryText)) {
    const std::string line = Text::Trim(raw);
    if (Type(line) == "RB") entries.push_back(Text::Mid(line, CountryCol::Entry));
  }
  return entries;
}

std::vector<std::string> CountyEntries(std::string_view countryText, const std::string& state) {
  std::vector<std::string> entries;
  const std::vector<std::string> lines = Text::SplitLines(countryText);
  std::size_t i = 0;
  while (i < lines.size()) {
    const std::string line = Text::Trim(lines[i++]);
    if (Type(line) != "RB" || Code(line) != state) continue;
    while (i < lines.size()) {
      const std::string l = Text::Trim(lines[i++]);
      const std::string t = Type(l);
      if (t == "RA" || t == "RB") break;
      if (t == "RC") entries.push_back(Text::Mid(l, CountryCol::CountyName));
    }
  }
  return entries;
}

// "MD MARYLAND" gives "MD", the form CountyEntries compares with columns 5-6.
std::string StateOfEntry(const std::string& entry) { return Text::Left(entry, 2); }

}  // namespace WebImport

namespace WriteDesc {

namespace {
// The index holds positions in lines, so the two are valid only together and are replaced
// together.
struct CountyCache {
  bool filled = false;
  std::string file;
  std::vector<std::string> lines;
  std::string stateIndex;  // six blanks, then per US state: abbreviation, line number (4 digits), a blank
};
CountyCache& Cache() {
  static CountyCache c;
  return c;
}

// An entry is 2 + 4 + 1 characters; Fill must write exactly this width, because the lookup steps
// by it.
constexpr std::size_t kIndexLead = 6, kIndexEntry = 7;

void Fill(CountyCache& c, const std::string& countryFile) {
  std::string text, err;
  if (!WebImport::ReadCountryFile(countryFile, text, err)) return;
  c.lines = Text::SplitCrLf(text);
  c.stateIndex.assign(kIndexLead, ' ');
  bool us = false;
  for (std::size_t n = 0; n < c.lines.size(); ++n) {
    const std::string& line = c.lines[n];
    const std::string type = Text::Left(line, 2);
    // Each RA line switches the flag, so a state of another country with the same abbreviation
    // stays out of the index.
    if (type == "RA") us = Text::Mid(line, WebImport::CountryCol::Code, 2) == "US";
    // The limit keeps the number at four digits, which with the closing zero fills num exactly.
    if (us && type == "RB" && n < 10000) {
      char num[5];
      std::snprintf(num, sizeof num, "%04zu", n);
      // An RB line for MD at position 37 adds "MD0037 ".
      c.stateIndex += Text::PadRight(Text::Mid(line, WebImport::CountryCol::Code, 2), 2) + num + " ";
    }
  }
  c.file = countryFile;
  // Set last, so a failed read leaves the cache unfilled and the next call tries again.
  c.filled = true;
}
}  // namespace

void GetCountyCode(const std::string& countryFile, const std::string& state, const std::string& county,
                   std::string& fips) {
  fips.clear();
  CountyCache& c = Cache();
  if (!c.filled || c.file != countryFile) {
    c = CountyCache{};
    Fill(c, countryFile);
    if (!c.filled) return;
  }
  // The state's entry in the index; the entries start every seven characters,
  // so a state is found only where an abbreviation stands.
  std::size_t start = 0;
  // Entries begin at 6, 13, 20 and so on; the bound admits only whole entries, so the four digits
  // read below lie inside the string.
  for (std::size_t at = kIndexLead; at + kIndexEntry <= c.stateIndex.size(); at += kIndexEntry) {
    if (c.stateIndex.compare(at, 2, state) == 0 && state.size() == 2) {
      const char* p = c.stateIndex.data() + at + 2;
      std::from_chars(p, p + 4, start);
      break;
    }
  }
  bool inState = false;
  for (std::size_t n = start; n < c.lines.size(); ++n) {
    const std::string& line = c.lines[n];
    if (Text::Left(line, 2) == "RB") {
      inState = Text::Mid(line, WebImport::CountryCol::Code, 2) == state;
    } else if (inState && Text::Trim(Text::Mid(line, WebImport::CountryCol::CountyName)) == county) {
      // For "RC  021 FREDERICK" this takes "021" from columns 5-7, the name having matched from
      // column 9.
      fips = Text::Mid(line, WebImport::CountryCol::Fips, WebImport::CountryCol::FipsLen);
      return;
    }
  }
}

void ResetCountyCodeCache() { Cache() = CountyCache{}; }

}  // namespace WriteDesc

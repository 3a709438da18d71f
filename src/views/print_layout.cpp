// The page layout of printed text lines (see print_layout.h).
#include "views/print_layout.h"

#include "common/text.h"

namespace PageLayout {

// Turns a list of text lines into pages of finished lines. LayOutPages takes the page size from
// PageClassFor and the header height from HeaderLines, then walks the input once. Its lambdas
// share pages, pageNo and lineCount: header opens a page and restarts the count, so it must run
// before text is added or foot is called.
PageClass PageClassFor(int LnWdth) {
  if (LnWdth <= 80) return {false, 10, 66, 80};
  if (LnWdth <= 120) return {true, 10, 49, 120};
  return {true, 8, 62, 132};
}

int HeaderLines(const std::string& Title, const std::string& ColHeader) {
  int n = 7;
  if (Title.empty()) --n;
  if (ColHeader.empty()) --n;
  return n;
}

namespace {
std::string Blanks(long n) { return std::string(n > 0 ? static_cast<std::size_t>(n) : 0, ' '); }
}  // namespace

std::vector<std::vector<std::string>> LayOutPages(const std::vector<std::string>& arrName,
                                                  const std::string& Title,
                                                  const std::string& ColHeader, int LtMrgn,
                                                  int LnWdth) {
  const PageClass pc = PageClassFor(LnWdth);
  const int headerLines = HeaderLines(Title, ColHeader);
  // Two lines are held back for foot's blank line and page number: 66 lines leave 64, and a 7-line
  // header then leaves 57 for text.
  const int lastTextCount = pc.linesPerPage - 2;  // header and text lines of a full page
  const std::string margin = Blanks(LtMrgn);
  // A 20-character title on an 80-character page with margin 5 gets 30 + 5 = 35 leading blanks.
  const std::string titleLine =
      Blanks((pc.pageWidth - static_cast<long>(Title.size())) / 2 + LtMrgn) + Title;
  const std::string colLine = ColHeader.empty() ? std::string() : margin + ColHeader;

  std::vector<std::vector<std::string>> pages;
  int pageNo = 1;
  int lineCount = 0;

  auto header = [&](bool first) {
    pages.emplace_back();
    auto& page = pages.back();
    for (int i = 1; i <= headerLines; ++i) {
      if (i == 4)
        page.push_back(first ? titleLine : std::string());
      else if (i == 6)
        page.push_back(colLine);
      else
        page.emplace_back();
    }
    lineCount = headerLines;
  };
  auto pageNumberLine = [&]() {
    const std::string text = "Page " + std::to_string(pageNo);
    return Blanks((LnWdth - static_cast<long>(text.size())) / 2 + LtMrgn) + text;
  };
  auto foot = [&]() {
    pages.back().emplace_back();
    pages.back().push_back(pageNumberLine());
  };

  header(true);
  for (std::size_t i = 0; i < arrName.size(); ++i) {
    const std::string& line = arrName[i];
    if (!line.empty() && line[0] == '\f') {
      ++pageNo;
      header(false);
      continue;
    }
    if (i == 0 && Text::Trim(line).empty()) continue;
    ++lineCount;
    pages.back().push_back(margin + line);
    if (lineCount == lastTextCount) {
      // foot must come before the increment, because its text reads pageNo by reference.
      foot();
      ++pageNo;
      header(false);
    }
  }
  while (lineCount < lastTextCount) {
    pages.back().emplace_back();
    ++lineCount;
  }
  foot();
  return pages;
}

}  // namespace PageLayout

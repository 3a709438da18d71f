#pragma once
// The page layout of printed text lines: a header block on every page (a
// centred title on the first page, an optional column header on every page),
// the lines after a left margin, and a centred page-number line at the foot of
// each page. The page class (orientation, font size, lines per page) follows
// from the widest line the caller announces.
//
// LayOutPages is the whole layout, without a printer: lines in, pages of exact
// text out (PrintArray in views/ui/print_array.h draws them). Standard library only.
#include <string>
#include <vector>

namespace PageLayout {

struct PageClass {
  bool landscape = false;
  int fontPoints = 10;
  int linesPerPage = 66;
  int pageWidth = 80;  // characters
};

// Up to 80: portrait 10 pt 66 lines W 80; 81-120: landscape 10 pt 49 lines
// W 120; 121 and more: landscape 8 pt 62 lines W 132.
PageClass PageClassFor(int LnWdth);

// Number of header lines: 7, less one for an empty title, less one more for an
// empty column header.
int HeaderLines(const std::string& Title, const std::string& ColHeader);

// The pages exactly as printed, each a list of lines (Windows-1252 bytes). A
// page ended by a form feed holds its header and text lines only (no padding,
// no page number); every other page holds exactly linesPerPage lines. Negative
// counts of leading blanks (margin, centring) are taken as 0.
std::vector<std::vector<std::string>> LayOutPages(const std::vector<std::string>& arrName,
                                                  const std::string& Title,
                                                  const std::string& ColHeader, int LtMrgn,
                                                  int LnWdth);

}  // namespace PageLayout

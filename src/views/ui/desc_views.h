#pragma once
// Description views: the marks of one category of the open datasheet file are
// offered in the point picker, and the datasheets of the marks picked are shown
// one after another in the viewer. The selection rules are pure functions over
// mark index lines.
#include <string>
#include <string_view>
#include <vector>

namespace DescViews {

// Selectors: a positive value is a column of the index line (the line passes
// when that column is not blank, with the rules of 21, 106 and 112 below); -1
// boundary monuments, -2 landmarks, -3 horizontal first order and better, -4
// vertical first order.
//   -4: column 10 is "1"          -3: column 8 is "1", "0", "A" or "B"
//   -2: column 110 is "L"         -1: "BOUNDARY" or "BDRY MON" at or after column 43
//   21: column 21 blank and column 126 "G", "S" or "P"
//  106: column 106 is "Y"
//  112: column 112 blank and column 126 "G", "S" or "P"
constexpr int kBoundary = -1, kLandmarks = -2, kHorizFirst = -3, kVertFirst = -4;

// A mark line: an index line that carries a PID (the end line and empty
// elements do not).
bool IsMarkLine(std::string_view line);
// Whether a mark line passes the selector (false for lines that are no mark line).
bool Passes(std::string_view line, int selector);
// The picker item of an index line: designation (43-72), a blank, county
// (74-96), a blank, PID (1-6): 61 characters.
std::string PickListItem(std::string_view line);
// The PID of a picker item: its last 6 characters without surrounding blanks.
std::string PidOfItem(std::string_view item);
// The picker items of every mark line that passes, in index order.
std::vector<std::string> SelectItems(const std::vector<std::string>& indexLines, int selector);

// The whole command of a category item: picker, datasheets, viewer.
void ViewByCategory(int selector);
// By PID: asks for a PID and shows its datasheet. The entry is upper-cased and
// blanks around it dropped; what remains must be a whole six-character PID.
void ViewByPid();

}  // namespace DescViews

#pragma once
// Description views: the marks of one category of the open datasheet file are
// offered in the point picker, and the datasheets of the marks picked are shown
// one after another in the viewer. These are the selection rules, over mark
// index lines (modVornex's readers); the commands are the main window's.
// Standard library only.
#include <string>
#include <string_view>
#include <vector>

namespace DescViews {

// The categories of the Descriptions menu.
enum class Category {
  AllHorizontal,     // a horizontal order code
  HorizFirst,        // horizontal first order and better ("1", "0", "A", "B")
  AllVertical,       // a vertical order code
  VertFirst,         // vertical first order ("1")
  Boundary,          // "BOUNDARY" or "BDRY MON" anywhere from the designation's column on
  Landmarks,         // a landmark
  Cors,              // the CORS flag
  FbnCbn,            // the FBN/CBN flag
  PacsSacs,          // the PACS/SACS flag
  Tidal,             // the tidal bench mark flag
  GpsSuitable,       // suitable for satellite observations ("Y"; "N" is not)
  HtMod,             // the height-modernization flag
  RecNotPositioned,  // recovered (good or poor) with a scaled position
  RecNotPhotoed,     // recovered (good or poor) without a photo
};

// Whether a mark line is of the category (false for lines that are no mark line).
bool Passes(std::string_view line, Category category);
// The picker items (modVornex::PickListItem) of every mark line of the
// category, in index order.
std::vector<std::string> SelectItems(const std::vector<std::string>& indexLines, Category category);

}  // namespace DescViews

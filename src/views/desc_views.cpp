// Description views: the selection rules (see desc_views.h).
#include "views/desc_views.h"

#include "common/text.h"
#include "datasheet/mark_index.h"

namespace DescViews {

// Readers from modVornex decide nearly every category. The switch has no default, so a new
// category needs its own case; a value without one falls through to false.
bool Passes(std::string_view line, Category category) {
  using namespace modVornex;
  // Tested first, so that the readers below are given only mark lines.
  if (!IsMarkLine(line)) return false;
  switch (category) {
    case Category::AllHorizontal: return HasHorizontalOrder(line);
    case Category::HorizFirst: return HorizontalFirstOrBetter(line);
    case Category::AllVertical: return HasVerticalOrder(line);
    case Category::VertFirst: return VerticalFirstOrder(line);
    case Category::Boundary:
      // A result of 0 from InStr means not found.
      return Text::InStr(line, "BOUNDARY", Col::Designation) != 0 ||
             Text::InStr(line, "BDRY MON", Col::Designation) != 0;
    case Category::Landmarks: return IsLandmark(line);
    case Category::Cors: return IsCors(line);
    case Category::FbnCbn: return IsFbnOrCbn(line);
    case Category::PacsSacs: return IsPacsOrSacs(line);
    case Category::Tidal: return IsTidal(line);
    case Category::GpsSuitable: return GpsSuitable(line);
    case Category::HtMod: return IsHtMod(line);
    case Category::RecNotPositioned: return PositionScaled(line) && Recovered(line);
    case Category::RecNotPhotoed: return !HasPhoto(line) && Recovered(line);
  }
  return false;
}

// The test needs the whole index line, so it runs before the line is turned into its picker item.
// Duplicates stay, and no match gives an empty list.
std::vector<std::string> SelectItems(const std::vector<std::string>& indexLines, Category category) {
  std::vector<std::string> items;
  for (const std::string& line : indexLines)
    if (Passes(line, category)) items.push_back(modVornex::PickListItem(line));
  return items;
}

}  // namespace DescViews

// The PID pick of the viewer (see view_pick.h).
#include "views/view_pick.h"

#include "common/text.h"

namespace ViewPick {

std::string PidAt(std::string_view text, long c) {
  // The window of text examined (1-based characters).
  std::string window = c < 80 ? Text::Mid(text, 1, 152) : Text::Mid(text, c - 79, 100);
  const std::size_t p = Text::InStr(window, "\r\n");  // 0 when none
  return Text::Mid(window, static_cast<long>(p) + 3, 6);
}

}  // namespace ViewPick

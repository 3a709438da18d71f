#pragma once
// The PID pick of the viewer: a click in a text of several datasheets tells
// which mark's datasheet the caret stands in, so that its photo and sketch can
// be offered. The PID found is checked with WriteDesc::IsValidPid. Standard
// library only.
#include <string>
#include <string_view>

namespace ViewPick {
// The PID pick over the text (CR LF line ends) with the caret at c (0 = before
// the first character, CR LF counting as two): the 6 characters that follow the
// first line break of the window of text examined around the caret (characters
// 1-152 when c < 80, else the 100 characters from character c - 79), or
// characters 3-8 of the window when it holds no line break.
std::string PidAt(std::string_view text, long c);
}  // namespace ViewPick

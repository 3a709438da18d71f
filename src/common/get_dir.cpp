#include "common/get_dir.h"

namespace GetDir {
namespace {
// 1-based position of the last separator ("/" or "\"), 0 when none.
std::size_t LastSep(std::string_view p) {
  std::size_t i = p.find_last_of("/\\");
  return i == std::string_view::npos ? 0 : i + 1;
}
// 1-based position of the last full stop inside the file name, 0 when none.
std::size_t ExtDot(std::string_view p) {
  std::size_t i = p.find_last_of('.');
  if (i == std::string_view::npos || i + 1 <= LastSep(p)) return 0;
  return i + 1;
}
}  // namespace

std::string GetDirName(std::string_view path) { return std::string(path.substr(0, LastSep(path))); }

std::string StripExtension(std::string_view path) {
  std::size_t d = ExtDot(path);
  return std::string(d >= 1 ? path.substr(0, d - 1) : path);
}

std::string GetBaseName(std::string_view path) {
  std::size_t b = LastSep(path), d = ExtDot(path);
  if (b < 1 || d < 1) return {};
  return std::string(path.substr(b, d - b - 1));
}
}  // namespace GetDir

#pragma once
// Path functions that work on the text alone. Both "/" and "\" separate folders;
// the extension is taken from the file name only.
#include <string>
#include <string_view>

namespace GetDir {
// The folder part of path with its trailing separator; empty when there is none.
std::string GetDirName(std::string_view path);
// path without its extension and the full stop before it; unchanged when the
// file name has no full stop.
std::string StripExtension(std::string_view path);
// The file name without folder and extension; empty when the path has no folder
// or its file name no extension.
std::string GetBaseName(std::string_view path);
}  // namespace GetDir

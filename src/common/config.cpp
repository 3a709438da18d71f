/*
 * Resolves support file names to paths: the exact spelling is tried first, then the folder is
 * scanned ignoring case.
 */
#include "common/config.h"

#include <filesystem>
#include <system_error>

#include "common/text.h"

namespace Config {
std::string SupportFile(const std::string& name) {
  std::string dir = SupportPath;
  if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
  std::string exact = dir + name;
  std::error_code ec;
  if (std::filesystem::exists(exact, ec)) return exact;
  // Support files are found by name without regard to case.
  std::string want = Text::UCase(name);
  // An error code ends the scan instead of throwing; an empty folder means the current directory.
  for (std::filesystem::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string fn = it->path().filename().string();
    if (Text::UCase(fn) == want) return dir + fn;
  }
  // Without a match the caller gets the path as asked for.
  return exact;
}
}  // namespace Config

/*
 * Joins a name with "/" to a folder fixed at compile time, or returns the bare folder.
 */
#include "core/fixture_path.h"

namespace testsupport {
std::string FixturePath(const std::string& name) {
  std::string p = KN_FIXTURES_DIR;
  return name.empty() ? p : p + "/" + name;
}
std::string SupportPath(const std::string& name) {
  std::string p = KN_SUPPORT_DIR;
  return name.empty() ? p : p + "/" + name;
}
}  // namespace testsupport

#pragma once
#include <string>

namespace testsupport {
// Folder of the committed test fixtures (tests/fixtures).
std::string FixturePath(const std::string& name = "");
// Folder of the shipped support files (support/).
std::string SupportPath(const std::string& name = "");
}  // namespace testsupport

/*
 * Gives each test a folder of its own under the system's temporary directory and empties it away
 * afterwards. The constructor creates it, the write and copy helpers fill it, and the destructor
 * restores owner rights before deleting the tree.
 */
#include "core/temp_dir.h"

#include <fstream>
#include <random>
#include <system_error>

#include "common/text.h"
#include "core/fixture_path.h"

namespace testsupport {

TempDir::TempDir() {
  std::random_device rd;
  Path = std::filesystem::temp_directory_path() / ("kn_test_" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(Path);
}

TempDir::~TempDir() {
  // Errors go into ec because an exception leaving a destructor would end the test program.
  std::error_code ec;
  // A test may have taken the write bits of a folder away.
  for (auto it = std::filesystem::recursive_directory_iterator(Path, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_directory(ec)) std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                                          std::filesystem::perm_options::add, ec);
  // The walk above visits only what is inside Path, so the folder itself needs its own call.
  std::filesystem::permissions(Path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(Path, ec);
}

std::string TempDir::Write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path p = Path / name;
  std::filesystem::create_directories(p.parent_path());
  // The stream is a temporary, closed at the semicolon, so the file is complete before its path is
  // returned.
  std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
  return p.string();
}

void TempDir::CopySupportFiles() const {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(SupportPath(), ec))
    if (e.is_regular_file())
      std::filesystem::copy_file(e.path(), Path / e.path().filename(),
                                 std::filesystem::copy_options::overwrite_existing, ec);
}

std::string ReadBytes(const std::string& path) {
  std::string s;
  Text::ReadFileBytes(path, s);
  return s;
}

}  // namespace testsupport

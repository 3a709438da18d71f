#pragma once
// A fresh temporary folder for core tests (standard library only), removed
// with everything in it at the end of the scope.
#include <filesystem>
#include <string>

namespace testsupport {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  std::filesystem::path Path;
  // The folder with a trailing "/".
  std::string Str() const { return Path.string() + "/"; }
  // The path of name inside the folder (name may hold subfolders).
  std::string File(const std::string& name) const { return (Path / name).string(); }
  // Writes bytes to name (creating its subfolders); returns its path.
  std::string Write(const std::string& name, const std::string& bytes) const;
  // Copies every shipped support file (support/) into the folder.
  void CopySupportFiles() const;
};

// The whole file as bytes ("" when it cannot be read).
std::string ReadBytes(const std::string& path);

}  // namespace testsupport

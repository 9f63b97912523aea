/*
 * Gives the fuzz targets one temporary root per process, exported through ZU_ROOT, and a
 * whole-file writer.
 */
#include "fuzz_env.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>

namespace zu::fuzz {

const std::string& PrivateRoot() {
  static const std::string root = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "zu-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    ::setenv("ZU_ROOT", pattern.c_str(), 1);
    return pattern;
  }();
  return root;
}

bool WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // The file is closed even after a short write, and a failed flush on closing also counts as
  // failure.
  return std::fclose(f) == 0 && ok;
}

}  // namespace zu::fuzz

// Points ZU_ROOT at a fresh folder for one test and removes it afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>

class TempRoot {
 public:
  TempRoot() {
    if (const char* old = std::getenv("ZU_ROOT")) previous_ = old;
    std::string tmpl = (std::filesystem::temp_directory_path() / "zuwin-XXXXXX").string();
    // mkdtemp fills in the six X characters inside tmpl and returns that same buffer, so the path
    // is copied into dir_ before tmpl goes out of scope.
    dir_ = mkdtemp(tmpl.data());
    setenv("ZU_ROOT", dir_.c_str(), 1);
  }
  ~TempRoot() {
    if (previous_.empty()) {
      unsetenv("ZU_ROOT");
    } else {
      setenv("ZU_ROOT", previous_.c_str(), 1);
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  const std::string& dir() const { return dir_; }

 private:
  std::string dir_;
  std::string previous_;
};

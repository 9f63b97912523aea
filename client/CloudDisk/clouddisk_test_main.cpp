// The tests run in their own folder tree (ZU_ROOT) with the program placed inside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Util/message_window.h"
#include "Util/os_seam.h"

namespace {
class CloudDiskEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    // A client process that a test starts (and kills) works inside that test's tree.
    if (const char* given = std::getenv("ZU_CLOUDDISK_CHILD_ROOT")) {
      root_ = given;
      std::filesystem::create_directories(root_);
      keep_ = true;
    } else {
      char tmpl[] = "/tmp/zu_clouddisk_XXXXXX";
      root_ = mkdtemp(tmpl);
    }
    setenv("ZU_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(root_ + "/program");
    util::os::SetProgramFilePath(root_ + "/program/ZuCorvanePro.exe");
    CMessageWindow::Instance();
  }
  void TearDown() override {
    if (keep_) return;
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::string root_;
  bool keep_ = false;
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new CloudDiskEnvironment);
}  // namespace

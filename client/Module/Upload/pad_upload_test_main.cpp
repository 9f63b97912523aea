// The tests run in their own folder tree (ZU_ROOT) with the program placed inside it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "Util/message_window.h"
#include "Util/os_seam.h"

namespace {
class PadUploadEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/zu_pad_upload_XXXXXX";
    root_ = mkdtemp(tmpl);
    setenv("ZU_ROOT", root_.c_str(), 1);
    std::filesystem::create_directories(root_ + "/program");
    util::os::SetProgramFilePath(root_ + "/program/ZuCorvanePro.exe");
    CMessageWindow::Instance();
  }
  void TearDown() override {
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
  }

 private:
  std::string root_;
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new PadUploadEnvironment);
}  // namespace

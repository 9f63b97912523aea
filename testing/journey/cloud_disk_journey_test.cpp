// The cloud-disk tab: a file typed into the open-file dialog that its upload button opens goes to the
// service in parts and is listed among the finished uploads the client keeps.
#include <fstream>

#include "journey_steps.h"

namespace zu::journey {
namespace {

TEST_F(Journey, AFileUploadedThroughTheDialogIsListedAsFinished) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  const std::string file = stack().root() + "/journey-upload.bin";
  std::ofstream(file, std::ios::binary) << std::string(50000, 'j');
  EXPECT_TRUE(UploadToCloudDisk(*main, file));
}

}  // namespace
}  // namespace zu::journey

/*
 * Runs DecideCamera over a table of camera lists and settings and compares both the step and the
 * index, which stays -1 unless the saved camera is used.
 */
#include "PlayerManager/Camera/camera_choice.h"

#include <gtest/gtest.h>

namespace {

TEST(CameraChoice, FollowsTheCamerasAndTheSettings) {
  // The saved camera case picks the second device, so its index 1 can come only from the matching
  // entry, not from the first one or the default.
  const std::vector<CameraDevice> two = {{"usb#a}", "A", 0}, {"usb#b}", "B", 1}};
  const struct {
    const char* name;
    std::vector<CameraDevice> cameras;
    int open, skipSaved;
    std::string saved;
    CameraStep step;
    int index;
  } cases[] = {
      {"no camera", {}, 1, 0, "usb#a}", CameraStep::kNoCamera, -1},
      {"not allowed", two, 0, 0, "usb#a}", CameraStep::kNotAllowed, -1},
      {"saved camera", two, 1, 0, "usb#b}", CameraStep::kUseSaved, 1},
      {"saved camera gone", two, 1, 0, "usb#c}", CameraStep::kShowPicker, -1},
      {"ask this once", two, 1, 1, "usb#b}", CameraStep::kShowPicker, -1},
      {"nothing saved", two, 1, 0, "", CameraStep::kShowPicker, -1},
  };
  for (const auto& c : cases) {
    const CameraDecision d = DecideCamera(c.cameras, c.open, c.skipSaved, c.saved);
    EXPECT_EQ(d.step, c.step) << c.name;
    EXPECT_EQ(d.index, c.index) << c.name;
  }
}

}  // namespace

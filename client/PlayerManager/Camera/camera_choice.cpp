/*
 * Turns the camera list and the settings into one step; the first check that applies wins, so a
 * missing camera is reported even when camera use is off.
 */
#include "PlayerManager/Camera/camera_choice.h"

CameraDecision DecideCamera(const std::vector<CameraDevice>& cameras, int open, int skipSaved,
                            const std::string& savedId) {
  if (cameras.empty()) return {CameraStep::kNoCamera};
  if (open == 0) return {CameraStep::kNotAllowed};
  if (skipSaved == 0 && !savedId.empty()) {
    for (const CameraDevice& c : cameras)
      if (c.id == savedId) return {CameraStep::kUseSaved, c.index};
  }
  return {CameraStep::kShowPicker};
}

// What a camera request leads to, from the attached cameras and the "Camera" settings.
#pragma once

#include <string>
#include <vector>

#include "PlayerManager/Camera/camera.h"

enum class CameraStep {
  kNoCamera,    // tell the user there is none
  kNotAllowed,  // tell the user camera use is off in the settings
  kUseSaved,    // start the saved default camera without asking
  kShowPicker,  // let the user pick
};

struct CameraDecision {
  CameraStep step = CameraStep::kShowPicker;
  int index = -1;  // the camera for kUseSaved
};

// open: camera use allowed (>= 1); skipSaved: "close" non-zero, ask this once; savedId: the default camera.
CameraDecision DecideCamera(const std::vector<CameraDevice>& cameras, int open, int skipSaved,
                            const std::string& savedId);

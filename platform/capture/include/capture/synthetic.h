// The synthetic devices: a camera showing a moving test pattern with coloured
// corner marks and a frame counter, and a microphone playing a tone. Tests
// plug and unplug them and read their pattern back from a decoded picture.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "capture/frames.h"

namespace zu::capture::synthetic {

// The synthetic camera's display name and friendly name.
extern const char* const kCameraPath;
extern const char* const kCameraName;
extern const char* const kMicrophoneName;

// Sizes the synthetic camera offers.
std::vector<FrameSize> CameraSizes();

// Attach or detach a synthetic device; an open device reports kGone once detached.
void SetCameraAttached(bool attached);
void SetMicrophoneAttached(bool attached);
// The tone's frequency in Hz (440 by default), for microphones opened afterwards.
void SetToneFrequency(double hz);
// Frames a second the camera delivers (25 by default); 0 delivers at once.
void SetCameraRate(int framesPerSecond);

struct Rgb {
  std::uint8_t r, g, b;
};
// The corner marks in the picture as shown: top left, top right, bottom left, bottom right.
inline constexpr Rgb kMarkTopLeft{255, 0, 0};
inline constexpr Rgb kMarkTopRight{0, 255, 0};
inline constexpr Rgb kMarkBottomLeft{0, 0, 255};
inline constexpr Rgb kMarkBottomRight{255, 255, 255};

// Side of a corner mark and of the counter's grid (4 x 4 cells, centred) in a w x h picture.
int MarkSide(int width, int height);
int CounterSide(int width, int height);

// Draws picture number `counter` (its low 16 bits in the grid) as the camera delivers it.
void DrawPattern(CameraFrame& frame, std::uint32_t counter);

// Reads the counter from a luma plane whose grid, of side `gridSide`, is centred and turned
// `quarterTurnsClockwise` from the camera's picture. -1 when the grid is not readable.
int ReadCounter(const std::uint8_t* luma, int stride, int width, int height, int gridSide, int quarterTurnsClockwise);

}  // namespace zu::capture::synthetic

// Held mapped keys become touches on the pad: each single key a pointer at its
// point, the cross key its centre plus the point of the held direction.
#pragma once

#include <map>

#include "playkit/KeySettings/key_data_manager.h"
#include "playkit/Play/VideoImage/video_host.h"

// What the touches need of the video control at the moment of the key.
struct MappedKeyView {
  RECT drawRect{};
  int drawRotation = 0;
  int frameWidth = 0;
  int frameHeight = 0;
  int orientation = 1;  // the window's: 0 portrait, 1 landscape
  double dpiScale = 1.0;
  bool noInput = false;
  bool mouseHeld = false;  // the left button takes part as one more pointer
  POINT cursor{};          // relative to the video
};

// A per-mille point of the landscape frame in pixels of a W x H video.
TouchPt ScaleKeyPoint(KeyPoint p, int W, int H, int orientation);
// The point of a cross direction code (1-8) around the centre, turned when
// the window's orientation differs from the one the cross was laid out in,
// kept inside the video. Other codes leave the centre.
TouchPt TransferWASDPoint(int code, const std::string& letter, TouchPt center, int radius, int entryOrientation,
                          int windowOrientation, int W, int H);

class MappedKeyTouches {
 public:
  // message: 256 key down, any other key up. A key without a mapping is not held and touches nothing.
  void HandleMappedKey(int vk, unsigned message, const KeyDataManager& keys, const MappedKeyView& view,
                       VideoHost& host);
  // Sends the touches of every held key again.
  void SendHeldKeyTouches(const KeyDataManager& keys, const MappedKeyView& view, VideoHost& host);
  // Lifts every held key's touch, one up each as its key-up sends, and forgets them.
  void ReleaseAll(const MappedKeyView& view, VideoHost& host);
  bool AnyHeld() const { return !heldKeys_.empty(); }

 private:
  std::map<int, KeyInfo> heldKeys_;  // in key-code order
};

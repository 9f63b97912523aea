/*
 * Turns held keyboard keys into touches on the video and sends them to the host. Each message of a
 * mapped key updates the held set, and then the touches of the whole set are sent again, with the
 * mouse added while it is held. Positions go from per-mille to pixels of the draw rectangle, and
 * the cross key then steps from its centre by its radius. While the view takes no input nothing is
 * sent, but the held set is still kept up to date.
 */
#include "playkit/KeySettings/mapped_key_touches.h"

#include <algorithm>
#include <vector>

#include "playkit/Util/play_services.h"
#include "duilib/UIlib.h"

namespace {

// Any other message value is handled as a release.
constexpr unsigned kKeyDownMessage = 256;

struct Step {
  int dx, dy;
};
// Per code 1-8: the step when the orientations match, in a portrait window
// with a landscape cross, and in a landscape window with a portrait cross.
struct DirectionSteps {
  Step same, portraitWindow, landscapeWindow;
};
const DirectionSteps kSteps[] = {
    {{-1, 0}, {0, -1}, {0, 1}},    // 1 A
    {{1, 0}, {0, 1}, {0, -1}},     // 2 D
    {{0, -1}, {1, 0}, {-1, 0}},    // 3 W
    {{0, 1}, {-1, 0}, {1, 0}},     // 4 S
    {{-1, -1}, {1, -1}, {-1, 1}},  // 5 W+A
    {{1, -1}, {1, 1}, {-1, -1}},   // 6 W+D
    {{-1, 1}, {-1, -1}, {1, 1}},   // 7 A+S
    {{1, 1}, {-1, 1}, {1, -1}},    // 8 S+D
};

// One point goes out as a mouse touch, two or more as one multi-touch, and an empty list sends
// nothing.
void Send(VideoHost& host, const MappedKeyView& view, int uiEvent, const std::vector<TouchPt>& points) {
  if (points.size() >= 2)
    host.SendMultiTouch(view.frameWidth, view.frameHeight, uiEvent, points, view.drawRotation, view.drawRect);
  else if (!points.empty())
    host.SendMouseTouch(view.frameWidth, view.frameHeight, uiEvent, view.drawRotation, view.drawRect, points[0].x,
                        points[0].y);
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// The up of a key's pointer, at the cross centre or the single key's point.
void SendKeyUp(const KeyInfo& info, const MappedKeyView& view, VideoHost& host) {
  if (view.noInput) return;
  const KeyPoint at = info.type == kCrossKeyType ? info.center : info.pos;
  const TouchPt p = ScaleKeyPoint(at, Width(view.drawRect), Height(view.drawRect), view.orientation);
  host.SendMouseTouch(view.frameWidth, view.frameHeight, DuiLib::UIEVENT_BUTTONUP, view.drawRotation, view.drawRect,
                      p.x, p.y);
}

}  // namespace

// In portrait the point is turned a quarter: the stored y runs from right to left and the stored x
// from top to bottom. For 1080 by 1920, (250, 500) gives x = 1080 - 540 = 540 and y = 480; in
// landscape at 1920 by 1080, (500, 250) gives (960, 270).
TouchPt ScaleKeyPoint(KeyPoint p, int W, int H, int orientation) {
  if (orientation == 1) return {W * p.x / 1000, H * p.y / 1000};
  return {W - W * p.y / 1000, H * p.x / 1000};
}

TouchPt TransferWASDPoint(int code, const std::string& letter, TouchPt center, int radius, int entryOrientation,
                          int windowOrientation, int W, int H) {
  PLOG_D("CVideoImageUI::TransferWASDPoint");
  TouchPt p = center;
  if (code >= 1 && code <= 8) {
    const DirectionSteps& s = kSteps[code - 1];
    const Step step = entryOrientation == windowOrientation ? s.same
                      : windowOrientation == 0              ? s.portraitWindow
                                                            : s.landscapeWindow;
    // A diagonal takes the full radius on both axes. From (300, 500) with radius 80 and equal
    // orientations, code 5 gives (220, 420). A code outside 1 to 8 leaves the point at the centre.
    p = {center.x + step.dx * radius, center.y + step.dy * radius};
  }
  const bool straight = code >= 1 && code <= 4;
  if (straight)
    PLOG_D("press:%s (%d %d)", letter.c_str(), p.x, p.y);
  else
    PLOG_D("Intersection45 press:%s (%d %d)", letter.c_str(), p.x, p.y);
  // The inner max keeps the limits in order when the rectangle has a negative size, since clamp
  // needs low <= high.
  p.x = std::clamp(p.x, 0, std::max(W, 0));
  p.y = std::clamp(p.y, 0, std::max(H, 0));
  if (straight)
    PLOG_D("fmtPt press:%s (%d %d)", letter.c_str(), p.x, p.y);
  else
    PLOG_D("Intersection45 fmtPt press:%s (%d %d)", letter.c_str(), p.x, p.y);
  return p;
}

void MappedKeyTouches::HandleMappedKey(int vk, unsigned message, const KeyDataManager& keys, const MappedKeyView& view,
                                       VideoHost& host) {
  KeyInfo info;
  keys.GetKeyInfo(vk, info);
  // Held keys take the mouse's press and keep back its release: an unmapped one must not.
  if (info.type == 0) return;
  if (message == kKeyDownMessage) {
    heldKeys_.emplace(vk, info);
  } else {
    // The key leaves the set before the touches are rebuilt, so the keys still held are pressed
    // again after this one's up.
    heldKeys_.erase(vk);
    SendKeyUp(info, view, host);
  }
  SendHeldKeyTouches(keys, view, host);
}

void MappedKeyTouches::ReleaseAll(const MappedKeyView& view, VideoHost& host) {
  for (const auto& [vk, info] : heldKeys_) SendKeyUp(info, view, host);
  // Emptied even when the view takes no input and no ups went out, so no key stays held.
  heldKeys_.clear();
}

void MappedKeyTouches::SendHeldKeyTouches(const KeyDataManager& keys, const MappedKeyView& view, VideoHost& host) {
  if (view.noInput) return;
  const int W = Width(view.drawRect), H = Height(view.drawRect);
  // Anchors are where pointers go down, movers where they are dragged to. The cross key adds its
  // centre to one and its direction point to the other; a single key adds only an anchor.
  std::vector<TouchPt> anchors, movers;
  bool crossDone = false;
  for (const auto& [vk, info] : heldKeys_) {
    if (info.type == kCrossKeyType) {
      // The letters of the cross share one pointer, so W and A held together give one diagonal
      // touch, not two. Code 0 gives no touch and does not count as done.
      if (crossDone) continue;
      const TouchPt centre = ScaleKeyPoint(info.center, W, H, view.orientation);
      std::string letter;
      const int code = keys.GetCrossKeyPt(letter);
      if (code == 0) continue;
      crossDone = true;
      // The stored radius is divided by the display scale, so 120 at 1.5 becomes 80; a scale of
      // zero or less counts as 1.
      const int radius = static_cast<int>(info.radius / (view.dpiScale > 0 ? view.dpiScale : 1.0));
      anchors.push_back(centre);
      movers.push_back(TransferWASDPoint(code, letter, centre, radius, info.orientation, view.orientation, W, H));
    } else if (info.type == kSingleKeyType) {
      const TouchPt p = ScaleKeyPoint(info.pos, W, H, view.orientation);
      anchors.push_back(p);
      // Lifts every pointer before the new set goes down.
      host.SendMouseTouch(view.frameWidth, view.frameHeight, DuiLib::UIEVENT_BUTTONUP, view.drawRotation, view.drawRect,
                          p.x, p.y);
    }
  }
  if (view.mouseHeld) {
    anchors.push_back({view.cursor.x, view.cursor.y});
    movers.push_back({view.cursor.x, view.cursor.y});
  }
  // The order makes the drag: with W held, down at the centre, move to the point above it, then
  // down there. Send chooses by the size of each list, so the cross with one single key presses
  // two anchors but moves one point. Single keys alone end after the first call.
  Send(host, view, DuiLib::UIEVENT_BUTTONDOWN, anchors);
  if (!movers.empty()) {
    Send(host, view, DuiLib::UIEVENT_MOUSEMOVE, movers);
    Send(host, view, DuiLib::UIEVENT_BUTTONDOWN, movers);
  }
}

#include "playkit/Play/pad_touches.h"

#include <algorithm>

#include "playkit/Play/group_control.h"
#include "playkit/PlayerManager/yun_player.h"
#include "duilib/UIlib.h"

namespace {

constexpr int kMaxTouchPoints = 10;
// Touch actions of the SDK.
constexpr int kTouchDown = 0, kTouchUp = 1, kTouchMove = 2;

}  // namespace

using namespace DuiLib;

void PadTouches::Mouse(int frameWidth, int frameHeight, int uiEvent, int drawRotation, const RECT& drawRect, int x,
                       int y) {
  group_.ForwardMouseTouch(frameWidth, frameHeight, uiEvent, drawRotation, drawRect, x, y);
  auto session = session_();
  if (!session || !session->connected.load()) return;
  int px[kMaxTouchPoints], py[kMaxTouchPoints];
  float pressure[kMaxTouchPoints] = {};
  for (int i = 0; i < kMaxTouchPoints; ++i) px[i] = py[i] = -1;
  const int width = drawRect.right - drawRect.left, height = drawRect.bottom - drawRect.top;
  const TouchPt p = MapVideoPoint(x, y, width, height, frameWidth, frameHeight, drawRotation);
  // A recorded macro replays on pads of any resolution: its points are kept on a 288 x 512 frame too.
  TouchPt ref{-1, -1};
  if (session->RecordsInput())
    ref = MapVideoPoint(x, y, width, height, kMacroFrameWidth, kMacroFrameHeight, drawRotation);
  switch (uiEvent) {
    case UIEVENT_MOUSEMOVE:
      if (!down_) return;
      px[0] = p.x, py[0] = p.y;
      session->view_sendTouchEvent(kTouchMove, 1, px, py, pressure, ref.x, ref.y);
      return;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      px[0] = p.x, py[0] = p.y;
      down_ = true;
      session->view_sendTouchEvent(kTouchDown, 1, px, py, pressure, ref.x, ref.y);
      return;
    case UIEVENT_BUTTONUP:
      down_ = false;
      session->view_sendTouchEvent(kTouchUp, 0, px, py, pressure);
      return;
    default: return;
  }
}

void PadTouches::Multi(int frameWidth, int frameHeight, int uiEvent, const std::vector<TouchPt>& points,
                       int drawRotation, const RECT& drawRect) {
  group_.ForwardMultiTouch(frameWidth, frameHeight, uiEvent, points, drawRotation, drawRect);
  auto session = session_();
  if (!session || !session->connected.load()) return;
  int action = -1;
  if (uiEvent == UIEVENT_MOUSEMOVE) action = kTouchMove;
  if (uiEvent == UIEVENT_BUTTONDOWN || uiEvent == UIEVENT_DBLCLICK) action = kTouchDown;
  if (uiEvent == UIEVENT_BUTTONUP) action = kTouchUp;
  if (action < 0) return;
  int px[kMaxTouchPoints] = {}, py[kMaxTouchPoints] = {};
  float pressure[kMaxTouchPoints] = {};
  const int count = static_cast<int>(std::min<size_t>(points.size(), kMaxTouchPoints));
  for (int i = 0; i < count; ++i) {
    const TouchPt p = MapVideoPoint(points[i].x, points[i].y, drawRect.right - drawRect.left,
                                    drawRect.bottom - drawRect.top, frameWidth, frameHeight, drawRotation);
    px[i] = p.x, py[i] = p.y;
  }
  session->view_sendTouchEvent(action, count, px, py, pressure);
}

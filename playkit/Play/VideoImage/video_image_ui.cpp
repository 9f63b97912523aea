/*
 * Takes video frames from SDK threads to the screen and mouse input back to the host as touches.
 * The SDK side marks a frame and posts one message to the window; DoPaint then copies the newest
 * frame into a cairo surface and draws it, turned if needed, into drawRect_. DoEvent makes mouse
 * positions relative to that same rectangle, so input follows what was last painted. Wheel notches
 * become a simulated finger drag that timers continue and close. The frame lock guards the SDK's
 * buffer and the sink, imageMutex_ the surface; where both are needed, the frame lock is taken
 * first.
 */
#include "playkit/Play/VideoImage/video_image_ui.h"

#include <cairo.h>

#include <chrono>
#include <cstring>
#include <cstdlib>

#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

constexpr DWORD kBackFirst = 0xFFF6FAFF;
constexpr DWORD kBackSecond = 0xFFFFF2F7;
constexpr DWORD kFullScreenBack = 0xFF000000;
constexpr DWORD kEditorDim = 0xB2000000;
constexpr UINT_PTR kScrollEndTimer = 21148;
constexpr UINT kScrollMoveMs = 10;
constexpr UINT kScrollEndMs = 200;

// Guards gPaintObserver, which is shared by all video controls.
std::mutex gObserverLock;
std::function<void(int64_t)> gPaintObserver;

// The largest box of the frame's shape inside `area`, centred.
RECT FitInside(const RECT& area, int width, int height) {
  // Tries the full width first and falls back to the full height. A 720 x 1280 frame in {0, 40,
  // 704, 464} would be 1251 high, so it becomes 424 high and 238 wide, at {233, 40, 471, 464}. The
  // products are 64-bit so that they cannot overflow.
  const int aw = area.right - area.left, ah = area.bottom - area.top;
  if (width <= 0 || height <= 0 || aw <= 0 || ah <= 0) return area;
  int w = aw, h = static_cast<int>(static_cast<int64_t>(aw) * height / width);
  if (h > ah) {
    h = ah;
    w = static_cast<int>(static_cast<int64_t>(ah) * width / height);
  }
  const int x = area.left + (aw - w) / 2, y = area.top + (ah - h) / 2;
  return RECT{x, y, x + w, y + h};
}

}  // namespace

TouchPt MapVideoPoint(int x, int y, int W, int H, int fw, int fh, int drawRotation) {
  if (W <= 0 || H <= 0) return {0, 0};
  // The point becomes a fraction of the shown rectangle, then a frame position. For 90, point
  // (320, 180) of a 1280 x 720 video on a 720 x 1280 frame has both fractions 0.25 and gives x =
  // 720 - 180 = 540, y = 320.
  const float sx = static_cast<float>(x) / static_cast<float>(W);
  const float sy = static_cast<float>(y) / static_cast<float>(H);
  const float w = static_cast<float>(fw), h = static_cast<float>(fh);
  switch (drawRotation) {
    case 90: return {static_cast<int>(w - sy * w), static_cast<int>(sx * h)};
    case 180: return {static_cast<int>(sx * w), static_cast<int>(h - sy * h)};
    case 270: return {static_cast<int>(sy * w), static_cast<int>(h - sx * h)};
    default: return {static_cast<int>(sx * w), static_cast<int>(sy * h)};
  }
}

void CVideoImageUI::SetPaintObserver(std::function<void(int64_t)> observer) {
  std::lock_guard<std::mutex> lock(gObserverLock);
  gPaintObserver = std::move(observer);
}

CVideoImageUI::CVideoImageUI(VideoHost* host, CPaintManagerUI* manager) : host_(host) {
  // Kept as a copy so that SDK threads can post to the window without asking the host.
  hwnd_ = host ? host->VideoHwnd() : nullptr;
  SetBkColor(kBackFirst);
  SetBkColor2(kBackSecond);
  if (manager) {
    RECT r = drawRect_;
    manager->GetDPIObj()->Scale(&r);
    drawRect_ = r;
  }
  // A centred logo until the first frame comes.
  auto* row = new CHorizontalLayoutUI();
  // The empty controls on both sides share the free space and so centre the logo.
  row->Add(new CControlUI());
  auto* column = new CVerticalLayoutUI();
  column->SetFixedWidth(368);
  column->Add(new CControlUI());
  auto* logo = new CLabelUI();
  logo->SetFixedWidth(368);
  logo->SetFixedHeight(123);
  logo->SetBkImage(_T("PlayUI/img/flash_logo.png"));
  column->Add(logo);
  column->Add(new CControlUI());
  row->Add(column);
  row->Add(new CControlUI());
  Add(row);
  // The control tree owns the row; this pointer just serves to hide it at the first frame.
  placeholder_ = row;
  SetName(_T("video_image"));
}

CVideoImageUI::~CVideoImageUI() { ClearImage(); }

LPVOID CVideoImageUI::GetInterface(LPCTSTR name) {
  // The result is a CVideoImageUI pointer turned into void. With two base classes, the caller must
  // cast it back to exactly this type.
  if (wcscmp(name, L"VideoImageUI") == 0) return this;
  return CHorizontalLayoutUI::GetInterface(name);
}

void CVideoImageUI::Detach() {
  // The sink goes first; taking the frame lock waits for a call in progress under it. Afterwards
  // the null host and window stop painting of frames, touches and posts.
  SetFrameSink(nullptr);
  host_ = nullptr;
  hwnd_ = nullptr;
}

void CVideoImageUI::ClearImage() {
  std::lock_guard<std::recursive_mutex> lock(imageMutex_);
  if (bitmap_) cairo_surface_destroy(bitmap_);
  bitmap_ = nullptr;
}

void CVideoImageUI::SetFrameSink(FrameSink sink) {
  lockFrameBuffer();
  // Swapping lets the old sink be destroyed with the parameter, after the lock is released.
  frameSink_.swap(sink);
  unlockFrameBuffer();
}

void CVideoImageUI::markNewFrame(int64_t captureTimeUs) {
  VideoDisplayWinBase::markNewFrame(captureTimeUs);
  // The sink sees each marked frame that has a buffer, even one that a newer frame replaces before
  // it is painted.
  if (frameSink_ && frameBuffer()) frameSink_(frameBuffer(), frameWidth(), frameHeight(), frameWidth() * 4);
  markedNs_ =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void CVideoImageUI::onFrameRendered() {
  // One pending repaint at a time: a burst of frames costs one paint.
  HWND hwnd = hwnd_;
  if (hwnd && !framePosted_.exchange(true)) ::PostMessageW(hwnd, kVideoFrameMessage, 0, 0);
}

void CVideoImageUI::onScreenRotation(int rotation) {
  PLOG_D("%s, rotation = %d", host_ ? host_->VideoPadCode().c_str() : "", rotation);
  // The full value is kept because DrawFrame treats 3 differently, while the message carries just
  // the parity: 1 and 3 are landscape, 0 and 2 portrait.
  sdkRotation_.store(rotation);
  if (HWND hwnd = hwnd_) ::PostMessageW(hwnd, kVideoRotationMessage, static_cast<WPARAM>(rotation % 2), 0);
}

void CVideoImageUI::TakeNewFrame() {
  // Cleared before the frame is read: a frame that comes during or after the copy can then post a
  // new message. Clearing it later could swallow that repaint.
  framePosted_.store(false);
  bool first = false, shown = false;
  lockFrameBuffer();
  if (hasNewFrame()) {
    const uint8_t* data = frameBuffer();
    const int w = frameWidth(), h = frameHeight();
    if (data && w > 0 && h > 0) {
      std::lock_guard<std::recursive_mutex> lock(imageMutex_);
      // The surface is reused until the frame size changes.
      if (!bitmap_ || cairo_image_surface_get_width(bitmap_) != w || cairo_image_surface_get_height(bitmap_) != h) {
        if (bitmap_) cairo_surface_destroy(bitmap_);
        bitmap_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
      }
      // The only copy of the frame: B, G, R, A bytes are cairo's native pixels.
      cairo_surface_flush(bitmap_);
      uint8_t* dst = cairo_image_surface_get_data(bitmap_);
      const int stride = cairo_image_surface_get_stride(bitmap_);
      if (stride == w * 4) {
        std::memcpy(dst, data, static_cast<size_t>(w) * h * 4);
      } else {
        for (int row = 0; row < h; ++row)
          std::memcpy(dst + row * stride, data + row * w * 4, static_cast<size_t>(w) * 4);
      }
      cairo_surface_mark_dirty(bitmap_);
      // Stored with the copy, so the observer gets the time of the painted frame even if a newer
      // one has been marked meanwhile.
      bitmapMarkedNs_ = markedNs_;
      newFramePainted_ = true;
      first = !firstFrameSeen_;
      firstFrameSeen_ = true;
      shown = true;
    }
    // Frames without data or size are dropped here too.
    clearNewFrame();
  }
  unlockFrameBuffer();
  // The host is called after the frame lock is released, so its work does not hold up the SDK
  // thread. OnFirstFrame comes once, OnVideoShown with every copied frame.
  if (first && placeholder_) placeholder_->SetVisible(false);
  if (first && host_) host_->OnFirstFrame();
  if (shown && host_) host_->OnVideoShown(true);
}

bool CVideoImageUI::DoPaint(HDC hdc, const RECT& rcPaint, CControlUI* stopControl) {
  const bool full = host_ && host_->IsFullScreen();
  SetBkColor(full ? kFullScreenBack : kBackFirst);
  SetBkColor2(full ? kFullScreenBack : kBackSecond);
  if (!CHorizontalLayoutUI::DoPaint(hdc, rcPaint, stopControl)) return false;
  if (!host_) return true;
  // Runs after the base class has painted the background, so the frame covers it and the editor's
  // dimming covers the frame.
  TakeNewFrame();
  DrawFrame(hdc);
  if (editorOpen) CRenderEngine::DrawColor(hdc, drawRect_, kEditorDim);
  return true;
}

void CVideoImageUI::DrawFrame(HDC hdc) {
  std::lock_guard<std::recursive_mutex> lock(imageMutex_);
  RECT area = GetPos();
  if (!bitmap_) {
    // Without a frame the whole control counts as the video area.
    drawRect_ = area;
    return;
  }
  const int fw = cairo_image_surface_get_width(bitmap_), fh = cairo_image_surface_get_height(bitmap_);
  // Frames come upright in the pad's current shape; a portrait-shaped frame in
  // a landscape window is turned to fill it.
  const bool landscape = host_->Orientation() == 1;
  int turn = 0;
  drawRotation_ = 0;
  if (landscape && fw < fh) {
    turn = sdkRotation_.load() == 3 ? 90 : 270;
    drawRotation_ = 90;
  }
  // A quarter turn swaps the sides: a 720 x 1280 frame is fitted as 1280 x 720.
  const int shownW = turn ? fh : fw, shownH = turn ? fw : fh;
  if (host_->IsFullScreen()) {
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    area = client;
  }
  const RECT before = drawRect_;
  // Stored before the host is told, so that its handler can read the new rectangle. The handler
  // runs with imageMutex_ held.
  drawRect_ = FitInside(area, shownW, shownH);
  if (before.left != drawRect_.left || before.top != drawRect_.top || before.right != drawRect_.right ||
      before.bottom != drawRect_.bottom)
    host_->OnVideoRectChanged();
  cairo_t* cr = CCanvas::FromHDC(hdc)->GetCairo();
  const double dw = drawRect_.right - drawRect_.left, dh = drawRect_.bottom - drawRect_.top;
  cairo_save(cr);
  cairo_rectangle(cr, drawRect_.left, drawRect_.top, dw, dh);
  cairo_clip(cr);
  // Cairo applies these steps to the frame in reverse order: its centre moves to the origin, it is
  // scaled, turned, and moved to the centre of drawRect_. Scaling precedes the turn, so a turned
  // frame's width is matched to the rectangle's height: 720 wide in a 640 x 360 rectangle gives
  // 360 / 720 = 0.5.
  cairo_translate(cr, drawRect_.left + dw / 2, drawRect_.top + dh / 2);
  if (turn) cairo_rotate(cr, turn * 3.14159265358979323846 / 180.0);
  cairo_scale(cr, (turn ? dh : dw) / fw, (turn ? dw : dh) / fh);
  cairo_translate(cr, -fw / 2.0, -fh / 2.0);
  cairo_set_source_surface(cr, bitmap_, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_paint(cr);
  cairo_restore(cr);
  std::function<void(int64_t)> observer;
  {
    std::lock_guard<std::mutex> olock(gObserverLock);
    observer = gPaintObserver;
  }
  // A repaint of the same frame is not reported again. The observer runs on a copy, outside
  // gObserverLock, and so may itself call SetPaintObserver.
  if (observer && newFramePainted_) observer(bitmapMarkedNs_);
  newFramePainted_ = false;
}

void CVideoImageUI::ComputeCursor(const TEventUI& event) {
  POINT p = event.ptMouse;
  // During a wheel drag the simulated finger, not the mouse, supplies the position.
  if (event.Type == UIEVENT_SCROLLWHEEL && scrollActive_) {
    AdvanceScrollPoint(scrollDown_);
    p = scrollPoint_;
  }
  cursorPoint_ = POINT{p.x - drawRect_.left, p.y - drawRect_.top};
  // Both sizes are read under one lock so that they belong to the same frame.
  lockFrameBuffer();
  frameWidth_ = frameWidth();
  frameHeight_ = frameHeight();
  unlockFrameBuffer();
}

void CVideoImageUI::AdvanceScrollPoint(bool down) {
  // scrollPoint_ is in window coordinates, and (0, 0) means that no drag has set it yet.
  if (scrollPoint_.x == 0 && scrollPoint_.y == 0)
    scrollPoint_ = POINT{cursorPoint_.x + drawRect_.left, cursorPoint_.y + drawRect_.top};
  const int steps = std::abs(scrollSteps_);
  // Longer runs move faster: 1 notch gives 30, 3 give 40, and 7 or more the limit of 60. The step
  // is for a video 720 high, so 40 becomes 20 pixels at a height of 360. Wheel down moves the
  // finger up, as in a swipe.
  const int step = std::min(25 + 5 * steps, 60);
  const int pixels = step * (drawRect_.bottom - drawRect_.top) / 720;
  scrollPoint_.y += down ? -pixels : pixels;
}

void CVideoImageUI::SendAt(int uiEvent, int x, int y) {
  if (host_) host_->SendMouseTouch(frameWidth_, frameHeight_, uiEvent, drawRotation_, drawRect_, x, y);
}

void CVideoImageUI::HandleWheel(const TEventUI& event) {
  if (!scrollTouchOn.load() || event.Type != UIEVENT_SCROLLWHEEL) return;
  if (scrollEndRequested_) {
    scrollEndRequested_ = false;
    // Outstanding moves are dropped and their timer stopped, so no move follows the touch's end.
    // The last move delivers the advance made after the previous one.
    pendingScrollMoves_ = 0;
    if (hwnd_) ::KillTimer(hwnd_, kScrollMoveTimer);
    const POINT p = ScrollTouchPoint();
    PLOG_D("touch move: %d,%d", p.x, p.y);
    SendAt(UIEVENT_MOUSEMOVE, p.x, p.y);
    PLOG_D("touch up: %d,%d", p.x, p.y);
    SendAt(UIEVENT_BUTTONUP, p.x, p.y);
    return;
  }
  if (!scrollActive_) {
    PLOG_D("touch down: %d,%d", cursorPoint_.x, cursorPoint_.y);
    scrollActive_ = true;
    SendAt(UIEVENT_BUTTONDOWN, cursorPoint_.x, cursorPoint_.y);
  }
  const bool down = LOWORD(event.wParam) != 0;
  const int delta = static_cast<short>(HIWORD(event.wParam));
  scrollDown_ = down;
  if (down) {
    // The sign holds the direction and the size the length of the run: three notches down give 3,
    // and one up then gives -1.
    scrollSteps_ = scrollSteps_ < 0 ? 1 : scrollSteps_ + 1;
  } else {
    scrollSteps_ = scrollSteps_ > 0 ? -1 : scrollSteps_ - 1;
  }
  if (scrollPoint_.x == 0 && scrollPoint_.y == 0)
    scrollPoint_ = POINT{cursorPoint_.x + drawRect_.left, cursorPoint_.y + drawRect_.top};
  // One move for each 120 of wheel delta, so 240 adds two.
  pendingScrollMoves_ += std::abs(delta / 120);
  StepScrollTouch();
  // Setting the same timer again restarts it, so the drag ends 200 ms after the last notch and not
  // after the first.
  if (hwnd_) ::SetTimer(hwnd_, kScrollEndTimer, kScrollEndMs, nullptr);
}

POINT CVideoImageUI::ScrollTouchPoint() const {
  return POINT{scrollPoint_.x - drawRect_.left, scrollPoint_.y - drawRect_.top};
}

void CVideoImageUI::StepScrollTouch() {
  // Sends one move, then advances the point for the next. A first notch down at (100, 300) in a
  // video 720 high presses and moves at y = 300 and leaves the point at 270, where EndScrollTouch
  // moves and lifts.
  if (pendingScrollMoves_ > 0 && scrollActive_) {
    --pendingScrollMoves_;
    const POINT p = ScrollTouchPoint();
    PLOG_D("touch move: %d,%d", p.x, p.y);
    SendAt(UIEVENT_MOUSEMOVE, p.x, p.y);
    AdvanceScrollPoint(scrollDown_);
  } else {
    pendingScrollMoves_ = 0;
  }
  if (!hwnd_) {
    if (pendingScrollMoves_ > 0) StepScrollTouch();  // no window to time them: all at once
    return;
  }
  if (pendingScrollMoves_ > 0)
    ::SetTimer(hwnd_, kScrollMoveTimer, kScrollMoveMs, nullptr);
  else
    ::KillTimer(hwnd_, kScrollMoveTimer);
}

void CVideoImageUI::EndScrollTouch() {
  // A further timer tick finds no open drag and does nothing.
  if (!scrollActive_) return;
  scrollEndRequested_ = true;
  TEventUI event;
  event.Type = UIEVENT_SCROLLWHEEL;
  event.pSender = this;
  event.ptMouse = scrollPoint_;
  scrollActive_ = false;  // the closing event must not move the point again
  // Called directly and not through DoEvent, so ComputeCursor does not run for this made-up event.
  HandleWheel(event);
  scrollPoint_ = POINT{};
  scrollActive_ = false;
  scrollEndRequested_ = false;
  scrollSteps_ = 0;
}

void CVideoImageUI::DoEvent(TEventUI& event) {
  if (!host_ || editorOpen) {
    // While the key editor is open no touches are sent; a right click is the one event passed to
    // the host.
    if (host_ && editorOpen && event.Type == UIEVENT_RBUTTONDOWN) host_->OnEditorRightClick();
    CHorizontalLayoutUI::DoEvent(event);
    return;
  }
  const bool mouse = event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND;
  if (mouse) {
    ComputeCursor(event);
    HandleWheel(event);
    // Other mouse events are held back while a wheel drag is open, so that they do not mix with
    // its touch. The host's key mapping is asked next, and what it does not take is sent as a
    // plain touch.
    if (!(scrollActive_ && scrollTouchOn.load()) && event.Type != UIEVENT_SCROLLWHEEL &&
        !host_->HandleMappedMouse(event.Type, cursorPoint_))
      SendAt(event.Type, cursorPoint_.x, cursorPoint_.y);
  }
  CHorizontalLayoutUI::DoEvent(event);
}

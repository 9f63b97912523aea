// The play window's video: paints the SDK's frames (the control is the
// SDK's render target) and turns mouse and wheel into touches on the pad.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>

#include "playkit/Play/VideoImage/video_host.h"
#include "duilib/UIlib.h"
#include "qvplay/video_display.h"

typedef struct _cairo_surface cairo_surface_t;

class CVideoImageUI : public DuiLib::CHorizontalLayoutUI, public VideoDisplayWinBase {
 public:
  // host and manager may be null (a control without a window draws nothing).
  CVideoImageUI(VideoHost* host, DuiLib::CPaintManagerUI* manager);
  ~CVideoImageUI() override;

  LPCTSTR GetClass() const override { return _T("VideoImageUI"); }
  LPVOID GetInterface(LPCTSTR name) override;
  void DoEvent(DuiLib::TEventUI& event) override;
  bool DoPaint(HDC hdc, const RECT& rcPaint, DuiLib::CControlUI* stopControl) override;

  // SDK threads.
  void markNewFrame(int64_t captureTimeUs) override;
  void onFrameRendered() override;
  void onScreenRotation(int rotation) override;

  void ClearImage();
  // The window's timer 200 ms after the last wheel notch.
  void EndScrollTouch();
  // The window's timer for the next move of a notch; moves are 10 ms apart, never waited for in place.
  static constexpr UINT_PTR kScrollMoveTimer = 21150;
  void StepScrollTouch();
  void Detach();  // the window no longer listens

  // Each new frame as the SDK wrote it (B, G, R, A bytes), on the SDK's thread
  // under the frame lock; the screen recorder takes them. Empty: none.
  using FrameSink = std::function<void(const uint8_t* bgra, int width, int height, int stride)>;
  void SetFrameSink(FrameSink sink);

  const RECT& DrawRect() const { return drawRect_; }
  int DrawRotation() const { return drawRotation_; }
  int SdkRotation() const { return sdkRotation_.load(); }
  bool FirstFrameShown() const { return firstFrameSeen_; }  // UI thread
  bool editorOpen = false;
  std::atomic<bool> scrollTouchOn{true};

  // Seam for the paint benchmark: called after each frame is painted with the
  // steady-clock time (ns) at which the SDK marked it new.
  static void SetPaintObserver(std::function<void(int64_t markedNs)> observer);

 private:
  void TakeNewFrame();
  void DrawFrame(HDC hdc);
  void ComputeCursor(const DuiLib::TEventUI& event);
  void HandleWheel(const DuiLib::TEventUI& event);
  void AdvanceScrollPoint(bool down);
  POINT ScrollTouchPoint() const;
  void SendAt(int uiEvent, int x, int y);

  VideoHost* host_;
  HWND hwnd_ = nullptr;
  std::atomic<bool> framePosted_{false};
  std::recursive_mutex imageMutex_;
  cairo_surface_t* bitmap_ = nullptr;
  int64_t markedNs_ = 0;        // under the frame lock
  int64_t bitmapMarkedNs_ = 0;  // of the frame in bitmap_
  bool newFramePainted_ = false;
  int frameWidth_ = 0;
  int frameHeight_ = 0;
  RECT drawRect_{0, 40, 704, 464};
  int drawRotation_ = 0;
  bool firstFrameSeen_ = false;
  std::atomic<int> sdkRotation_{0};
  POINT cursorPoint_{};
  bool scrollActive_ = false;
  bool scrollEndRequested_ = false;
  int scrollSteps_ = 0;
  int pendingScrollMoves_ = 0;
  POINT scrollPoint_{};
  bool scrollDown_ = true;
  DuiLib::CControlUI* placeholder_ = nullptr;
  FrameSink frameSink_;  // under the frame lock
};

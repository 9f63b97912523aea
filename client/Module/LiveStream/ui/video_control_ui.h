// The camera page's preview: the newest camera picture, stretched over the control. Pictures arrive on
// the capture thread; the control repaints on the UI thread.
#pragma once

#include <memory>
#include <mutex>

#include "capture/frames.h"
#include "duilib/UIlib.h"

typedef struct _cairo_surface cairo_surface_t;

class VideoControlUI : public DuiLib::CControlUI {
 public:
  VideoControlUI();
  ~VideoControlUI() override;  // clears

  LPCTSTR GetClass() const override { return _T("VideoControlUI"); }
  // Any thread. A picture without bytes or size leaves the stored one.
  void SetFrame(const zu::capture::CameraFrame& frame);
  // UI thread.
  void Clear();
  bool DoPaint(HDC hdc, const RECT& rcPaint, DuiLib::CControlUI* stopControl) override;

  int PictureWidth() const;
  int PictureHeight() const;

 private:
  void Repaint();            // on the UI thread, while the control lives
  mutable std::mutex lock_;  // the picture and its size
  cairo_surface_t* picture_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  // Gone with the control: a repaint queued from the capture thread finds it expired.
  std::shared_ptr<VideoControlUI*> alive_;
};

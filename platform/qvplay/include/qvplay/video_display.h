// Render targets. The SDK decodes each frame straight into the display's 32-bit buffer (bytes B, G, R, A
// per pixel, rows top down, no padding) while it holds the display's lock, sets the new-frame mark and
// then tells the display. Readers hold the same lock while they read the buffer.
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "qvplay/export.h"

class QVPLAY_API VideoDisplay {
 public:
  virtual ~VideoDisplay();

  virtual void lockFrameBuffer() = 0;
  virtual void unlockFrameBuffer() = 0;
  // Under the lock: the buffer for a frame of this size, resized when the size changed; null refuses.
  virtual uint8_t* prepareFrameBuffer(int width, int height) = 0;
  // Under the lock, after the pixels were written.
  virtual void markNewFrame(int64_t captureTimeUs) = 0;
  // After the lock was released: a new frame is ready. Runs on an SDK thread.
  virtual void onFrameRendered() {}
  // The pad turned its screen: 0..3 (even portrait, odd landscape). Runs on an SDK thread.
  virtual void onScreenRotation(int rotation);
};

class QVPLAY_API VideoDisplayWinBase : public VideoDisplay {
 public:
  VideoDisplayWinBase();
  ~VideoDisplayWinBase() override;

  void lockFrameBuffer() override;
  void unlockFrameBuffer() override;
  uint8_t* prepareFrameBuffer(int width, int height) override;
  void markNewFrame(int64_t captureTimeUs) override;

  // Read between lockFrameBuffer() and unlockFrameBuffer().
  uint8_t* frameBuffer() { return m_frameBuffer.empty() ? nullptr : m_frameBuffer.data(); }
  int frameWidth() const { return m_frameWidth; }
  int frameHeight() const { return m_frameHeight; }
  bool hasNewFrame() const { return m_newFrame; }
  void clearNewFrame() { m_newFrame = false; }
  // The pad's capture time of the frame in the buffer, µs since 1970.
  int64_t frameCaptureTimeUs() const { return m_captureTimeUs; }

 private:
  std::mutex m_lock;
  std::vector<uint8_t> m_frameBuffer;
  int m_frameWidth = 0;
  int m_frameHeight = 0;
  bool m_newFrame = false;
  int64_t m_captureTimeUs = 0;
};

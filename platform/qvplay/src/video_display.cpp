#include "qvplay/video_display.h"

VideoDisplay::~VideoDisplay() = default;
void VideoDisplay::onScreenRotation(int) {}

VideoDisplayWinBase::VideoDisplayWinBase() = default;
VideoDisplayWinBase::~VideoDisplayWinBase() = default;

void VideoDisplayWinBase::lockFrameBuffer() { m_lock.lock(); }
void VideoDisplayWinBase::unlockFrameBuffer() { m_lock.unlock(); }

uint8_t* VideoDisplayWinBase::prepareFrameBuffer(int width, int height) {
  if (width <= 0 || height <= 0 || width > 8192 || height > 8192) return nullptr;
  if (width != m_frameWidth || height != m_frameHeight) {
    m_frameBuffer.resize(static_cast<size_t>(width) * height * 4);
    m_frameWidth = width;
    m_frameHeight = height;
  }
  return m_frameBuffer.data();
}

void VideoDisplayWinBase::markNewFrame(int64_t captureTimeUs) {
  m_newFrame = true;
  m_captureTimeUs = captureTimeUs;
}

#include "play_wnd.h"

#include <cstdio>
#include <mutex>

#include "Play/basic_play_wnd.h"

namespace {

std::mutex gFactoryLock;
PlayWndFactory gFactory;

std::string Sum(const char* data, size_t length) {
  std::uint32_t sum = 0;
  for (size_t i = 0; i < length; ++i) sum += static_cast<unsigned char>(data[i]);
  return "len=" + std::to_string(length) + " sum=" + std::to_string(sum);
}

std::string Floats(std::initializer_list<float> values) {
  std::string out;
  for (float v : values) {
    char b[32];
    std::snprintf(b, sizeof(b), "%s%g", out.empty() ? "" : " ", static_cast<double>(v));
    out += b;
  }
  return out;
}

}  // namespace

void PlayWnd::TouchEvent(int a, int b, int c, int d, float e) {
  Unhandled("MainOnRecvSendTouchEvent", std::to_string(a) + " " + std::to_string(b) + " " + std::to_string(c) + " " +
                                            std::to_string(d) + " " + Floats({e}));
}

void PlayWnd::KeyEvent(int action, int keyCode) {
  Unhandled("MainOnRecvSendKeyEvent", std::to_string(action) + " " + std::to_string(keyCode));
}

void PlayWnd::Accelerometer(float x, float y, float z) {
  Unhandled("MainOnRecvSendInputAccelerometer", Floats({x, y, z}));
}

void PlayWnd::Location(float a, float b) { Unhandled("MainOnRecvSendInputLocation", Floats({a, b})); }

std::string PlayWnd::Text(const std::string& text) {
  std::string out = Sum(text.data(), text.size());
  if (text.size() <= 64) out += " " + text;
  return out;
}

std::string PlayWnd::Digest(const std::string& text) { return Sum(text.data(), text.size()); }

std::string PlayWnd::Frame(int type, const char* data, int length) {
  return "type=" + std::to_string(type) + " " + Sum(data, data && length > 0 ? static_cast<size_t>(length) : 0);
}

void SetPlayWndFactory(PlayWndFactory factory) {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  gFactory = std::move(factory);
}

PlayWnd* MakePlayWnd() {
  std::lock_guard<std::mutex> lock(gFactoryLock);
  return gFactory ? gFactory() : new BasicPlayWnd();
}

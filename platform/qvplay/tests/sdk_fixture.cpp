#include "sdk_fixture.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace qvplay::test {

void RecordingListener::onDelayInfo(const char* json) {
  const std::string text(json);
  const auto colon = text.find(':');
  const int ms = colon == std::string::npos ? -1 : std::atoi(text.c_str() + colon + 1);
  Add([&] { seen.delays.push_back(ms); });
}

void RecordingListener::Pad(const std::string& name, std::vector<int> values) {
  std::string line = name + ":";
  for (size_t i = 0; i < values.size(); ++i) line += (i ? "," : "") + std::to_string(values[i]);
  Add([&] { seen.fromPad.push_back(line); });
}

void RecordingDisplay::onFrameRendered() {
  lockFrameBuffer();
  const int w = frameWidth(), h = frameHeight();
  uint32_t rgb = 0;
  if (const uint8_t* p = frameBuffer()) {
    // Left end of the status bar, below any text: B, G, R, A in memory.
    const uint8_t* px = p + (static_cast<size_t>(h / 80) * w + 2) * 4;
    rgb = (uint32_t{px[2]} << 16) | (uint32_t{px[1]} << 8) | px[0];
  }
  clearNewFrame();
  unlockFrameBuffer();
  events_.Record([&] {
    ++frames;
    width = w;
    height = h;
    topLeftArea = rgb;
  });
}

void Client::Configure(const padsim::PadPorts& ports, int kind, const std::string& padCode, const std::string& session,
                       const std::vector<VideoLevel>& levels) {
  const int port = kind == 1 ? ports.oldTcp : kind == 2 ? ports.newTcp : ports.webSocket;
  source.setBusinessType(1);
  source.setPlayParams("", 2, 720, 1280, 20, 10, 4096, 60, 1, -1, 3, kind, kind == 3);
  if (!levels.empty()) source.setVideoLevels(levels.data(), static_cast<int>(levels.size()));
  source.setVideoLevel(1);
  source.setLoginParams("127.0.0.1", static_cast<unsigned short>(port), 42, session.c_str(), padCode.c_str(), 1);
  if (kind == 3) source.setWebRTCP2PInfo("127.0.0.1", ports.udp);
}

void SdkTest::SetUp() {
  logFolder_ = std::filesystem::temp_directory_path() / ("qvplay_test_" + std::to_string(getpid()));
  QvRuntime::getInstance()->init(4, logFolder_.c_str());
  ASSERT_TRUE(sim_.Start());
  auto ports = sim_.AddPad({.padCode = kPad, .sessionIds = {kSession}, .ports = {}});
  ASSERT_TRUE(ports);
  ports_ = *ports;
}

void SdkTest::TearDown() {
  sim_.Stop();
  QvRuntime::getInstance()->deinit();
  std::error_code ec;
  std::filesystem::remove_all(logFolder_, ec);
}

std::string SdkTest::LogText() const {
  std::string all;
  for (const auto& entry : std::filesystem::directory_iterator(logFolder_)) {
    std::ifstream in(entry.path());
    std::stringstream s;
    s << in.rdbuf();
    all += s.str();
  }
  return all;
}

}  // namespace qvplay::test

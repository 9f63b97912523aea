// What the SDK tests share: a simulator with one pad, a client built the way the play window builds
// its session, and a listener and display that record what reached them.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "padsim/simulator.h"
#include "qvplay/data_source.h"
#include "qvplay/listener.h"
#include "qvplay/player.h"
#include "qvplay/runtime.h"
#include "qvplay/video_display.h"
#include "wait_until.h"

namespace qvplay::test {

using namespace std::chrono_literals;
namespace padsim = zu::padsim;

// Waits on a condition that SDK threads make true.
class Events {
 public:
  template <class F>
  void Record(F&& change) {
    {
      std::lock_guard lock(mutex_);
      change();
    }
    changed_.notify_all();
  }
  // The timeout stretched by the build's deadline factor (the sanitizer builds are slower).
  bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s) {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, zu::testkit::Deadline(timeout), done);
  }
  std::mutex& Mutex() { return mutex_; }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

struct SeenEvents {
  int connected = 0;
  std::vector<int> reconnecting;
  std::vector<int> disconnected;
  std::vector<int> delays;
  std::vector<std::string> fromPad;  // "name:values" for each pad event
  std::string clipboardJson;
  bool onCallerThread = false;
};

class RecordingListener : public QvDataSourceListener {
 public:
  explicit RecordingListener(Events& events) : events_(events) {}
  SeenEvents seen;  // read under events.Mutex()
  std::thread::id callerThread = std::this_thread::get_id();

  void onReconnecting(int n) override {
    Add([&] { seen.reconnecting.push_back(n); });
  }
  void onConnected() override {
    Add([&] { ++seen.connected; });
  }
  void onDisconnected(int code) override {
    Add([&] { seen.disconnected.push_back(code); });
  }
  void onSensorInput(int type, int state, int w, int h) override { Pad("camera", {type, state, w, h}); }
  void onSensorInput(int type, int state) override { Pad("sensor", {type, state}); }
  void onDelayInfo(const char* json) override;
  void onControlRequest(int v) override { Pad("controlRequest", {v}); }
  void onControlAuthChange(int v) override { Pad("controlAuth", {v}); }
  void onControlTime(int v) override { Pad("controlTime", {v}); }
  void onCopyToRemoteRes(int v) override { Pad("copyResult", {v}); }
  void onTransparentMsgReq(int type, const char* data, const char* binder) override {
    Add([&] { seen.fromPad.push_back("transparent:" + std::to_string(type) + "," + data + "," + binder); });
  }
  void onOutputCursor(int v) override { Pad("cursor", {v}); }
  void onCopyFromRemote(const char* text, int length) override {
    Add([&] { seen.clipboardJson.assign(text, static_cast<size_t>(length)); });
  }

 protected:
  template <class F>
  void Add(F&& change) {
    events_.Record([&] {
      if (std::this_thread::get_id() == callerThread) seen.onCallerThread = true;
      change();
    });
  }
  void Pad(const std::string& name, std::vector<int> values);
  Events& events_;
};

class RecordingDisplay : public VideoDisplayWinBase {
 public:
  explicit RecordingDisplay(Events& events) : events_(events) {}
  int frames = 0;              // under events.Mutex()
  std::vector<int> rotations;  // under events.Mutex()
  int width = 0, height = 0;   // of the last frame
  uint32_t topLeftArea = 0;    // 0xRRGGBB of a pixel inside the status bar

  void onFrameRendered() override;
  void onScreenRotation(int rotation) override {
    events_.Record([&] { rotations.push_back(rotation); });
  }

 private:
  Events& events_;
};

// A session set up as the play window sets up its own.
struct Client {
  Events events;
  RecordingListener listener{events};
  RecordingDisplay display{events};
  QvPlayer player;
  QvDataSourceWebrtc source{player.getId(), &listener};

  Client() {
    player.setDataSource(&source);
    player.setDisplay(&display);
  }
  ~Client() { player.stop(); }
  // Connect type 1, 2 or 3; for 3 the UDP peer comes from the ports as well.
  void Configure(const padsim::PadPorts& ports, int kind, const std::string& padCode, const std::string& session,
                 const std::vector<VideoLevel>& levels = {});
  bool WaitConnected(int count = 1) {
    return events.WaitFor([&] { return listener.seen.connected >= count; });
  }
  bool WaitFrames(int count) {
    return events.WaitFor([&] { return display.frames >= count; });
  }
  bool WaitDisconnected(std::chrono::milliseconds timeout = 10s) {
    return events.WaitFor([&] { return !listener.seen.disconnected.empty(); }, timeout);
  }
  int FirstDisconnect() {
    std::lock_guard lock(events.Mutex());
    return listener.seen.disconnected.empty() ? 0 : listener.seen.disconnected.front();
  }
};

class SdkTest : public ::testing::Test {
 protected:
  static constexpr const char* kPad = "ZU0001";
  static constexpr const char* kSession = "session-ok";

  void SetUp() override;
  void TearDown() override;
  std::string LogText() const;

  std::filesystem::path logFolder_;
  padsim::Simulator sim_;
  padsim::PadPorts ports_;
};

}  // namespace qvplay::test

// Keys translated for the pad reach a simulated pad through the streaming SDK
// with the codes the pad expects.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "playkit/KeyInput/key_code_table.h"
#include "playkit/KeyInput/key_translation.h"
#include "padsim/simulator.h"
#include "qvplay/data_source.h"
#include "qvplay/listener.h"
#include "qvplay/player.h"
#include "qvplay/runtime.h"
#include "qvplay/video_display.h"
#include "wait_until.h"
#include "win/types.h"

namespace {

using namespace std::chrono_literals;
using PlayKeys::KeyContext;
using PlayKeys::KeyOutputKind;
namespace padsim = zu::padsim;

constexpr const char* kPad = "ZUKEY01";
constexpr const char* kSession = "key-session";
constexpr const char* kEndMark = "end of keys";

// Tells when the session is online: only then does it take input.
class ConnectListener : public QvDataSourceListener {
 public:
  void onConnected() override {
    {
      std::lock_guard lock(mutex_);
      connected_ = true;
    }
    changed_.notify_all();
  }
  bool WaitConnected() {
    std::unique_lock lock(mutex_);
    return changed_.wait_for(lock, zu::testkit::Deadline(10s), [&] { return connected_; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool connected_ = false;
};

// The SDK's runtime, a simulated pad and a connected session, stopped in reverse order.
class KeysToPad : public ::testing::Test {
 protected:
  void SetUp() override {
    logFolder_ = std::filesystem::temp_directory_path() / ("zu_keys_" + std::to_string(getpid()));
    QvRuntime::getInstance()->init(4, logFolder_.c_str());
    ASSERT_TRUE(sim_.Start());
    auto ports = sim_.AddPad({.padCode = kPad, .sessionIds = {kSession}, .ports = {}});
    ASSERT_TRUE(ports);
    player_.setDataSource(&source_);
    player_.setDisplay(&display_);
    source_.setBusinessType(1);
    source_.setPlayParams("", 2, 720, 1280, 20, 10, 4096, 60, 1, -1, 3, 1, false);
    source_.setLoginParams("127.0.0.1", static_cast<unsigned short>(ports->oldTcp), 42, kSession, kPad, 1);
    ASSERT_EQ(player_.start(), 0);
    ASSERT_TRUE(listener_.WaitConnected());
  }
  void TearDown() override {
    player_.stop();
    sim_.Stop();
    QvRuntime::getInstance()->deinit();
    std::error_code ec;
    std::filesystem::remove_all(logFolder_, ec);
  }

  // Does what the play window does with a translation: keys and text to the session.
  void Press(unsigned message, int vk, const KeyContext& context = {}) {
    for (const auto& out : PlayKeys::TranslateKey(message, vk, context).outputs) {
      if (out.kind == KeyOutputKind::Key) {
        ASSERT_EQ(source_.sendKeyEvent(out.action, out.code), 0);
      } else if (out.kind == KeyOutputKind::Text) {
        ASSERT_EQ(source_.sendInputString(out.text.c_str(), static_cast<int>(out.text.size())), 0);
      }
    }
  }
  void Type(int vk, const KeyContext& context = {}) {
    Press(WM_KEYDOWN, vk, context);
    Press(WM_KEYUP, vk, context);
  }

  // Everything the pad recorded up to the end mark: "1:30" for a key, "text:a" for text.
  std::vector<std::string> PadInputs() {
    source_.sendInputString(kEndMark, -1);
    const bool ended =
        sim_.WaitForInput(
                kPad, [](const padsim::Input& in) { return in.kind == padsim::InputKind::Text && in.text == kEndMark; },
                10s)
            .has_value();
    EXPECT_TRUE(ended);
    std::vector<std::string> seen;
    for (const auto& in : sim_.Inputs(kPad)) {
      if (in.kind == padsim::InputKind::Key) seen.push_back(std::to_string(in.action) + ":" + std::to_string(in.code));
      if (in.kind == padsim::InputKind::Text && in.text != kEndMark) seen.push_back("text:" + in.text);
    }
    return seen;
  }

  std::filesystem::path logFolder_;
  padsim::Simulator sim_;
  VideoDisplayWinBase display_;
  ConnectListener listener_;
  QvPlayer player_;
  QvDataSourceWebrtc source_{player_.getId(), &listener_};
};

TEST_F(KeysToPad, EveryTableKeyArrivesWithItsLinuxCode) {
  std::vector<std::string> expected;
  auto expect = [&](int action, int code) { expected.push_back(std::to_string(action) + ":" + std::to_string(code)); };
  for (const auto& [vk, code] : PlayKeys::VkToLinuxKeyMap()) {
    Type(vk);
    if (vk == 16) continue;  // shift alone is never sent
    if (vk == 107) {         // numeric-pad "+": shift and "=" first
      for (int action : {1, 2}) {
        expect(action, 42);
        expect(action, 13);
        expect(action, 78);
      }
      continue;
    }
    // Numeric-pad "-", "." and "/" are the main keyboard's without shift.
    const int sent = vk == 109 ? 12 : vk == 110 ? 52 : vk == 111 ? 53 : code;
    expect(1, sent);
    expect(2, sent);
  }
  EXPECT_EQ(PadInputs(), expected);
}

TEST_F(KeysToPad, ShiftShortcutsUnmappedKeysAndTextReachThePadAsTheRulesSay) {
  KeyContext shift, control, input;
  shift.modifiers.shift = true;
  control.modifiers.control = true;
  input.padInputActive = true;
  Type('C', control);  // copy: not a key
  Type('V', control);  // paste: not a key
  Type('A', shift);
  Type(27);   // escape
  Type(112);  // F1
  Type(101);  // numeric-pad 5
  Type('Q', input);
  Type(40, input);  // arrow down stays a key with a text field active
  EXPECT_EQ(PadInputs(), (std::vector<std::string>{"1:42", "1:30", "2:30", "2:42", "1:-1", "2:-1", "1:-1", "2:-1",
                                                   "1:6", "2:6", "text:q", "2:16", "1:108", "2:108"}));
}

}  // namespace

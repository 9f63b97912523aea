// The live-stream window's microphone: the level of a buffer, the recording's levels, and AAC only
// while pushing.
#include "Module/LiveStream/microphone_manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include "Module/LiveStream/test_decoders.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "wait_until.h"

namespace live {
namespace {

namespace syn = zu::capture::synthetic;
using zu::testkit::WaitUntil;

std::vector<std::uint8_t> Samples16(const std::vector<int>& values) {
  std::vector<std::uint8_t> bytes;
  for (int v : values) {
    const auto s = static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
    bytes.push_back(static_cast<std::uint8_t>(s & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(s >> 8));
  }
  return bytes;
}

TEST(MicrophoneLevel, IsTheMeanAbsoluteSampleAgainstFullScale) {
  const std::vector<std::uint8_t> odd = [] {
    auto b = Samples16({16384, -16384});
    b.push_back(0x7F);  // half a sample: not counted
    return b;
  }();
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    int bits;
    int level;
  } cases[] = {
      {"silence", Samples16({0, 0, 0, 0}), 16, 0},
      {"full-scale square", Samples16({32767, -32768, 32767, -32768}), 16, 100},
      {"mean 16384", Samples16({16384, -16384, 16384, -16384}), 16, 50},
      {"odd byte count", odd, 16, 50},
      {"8-bit silence", {128, 128, 128}, 8, 0},
      {"8-bit full scale", {255, 1, 255, 1}, 8, 100},
      {"8-bit half", {192, 64}, 8, 50},
      {"unsupported bits", Samples16({32767}), 24, 0},
      {"one byte of 16 bits", {0x7F}, 16, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MicrophoneManager::CalculateMicrophoneLevel(c.bytes.data(), c.bytes.size(), c.bits), c.level) << c.what;
  EXPECT_EQ(MicrophoneManager::CalculateMicrophoneLevel(nullptr, 4, 16), 0);
}

class Levels : public AudioEvent {
 public:
  void OnAudioLevel(int level) override {
    last.store(level);
    ++count;
  }
  std::atomic<int> last{-1};
  std::atomic<int> count{0};
};

// The manager with its frame hook decoded, as a pad would.
class HeardMicrophone : public MicrophoneManager {
 public:
  using MicrophoneManager::MicrophoneManager;
  ~HeardMicrophone() override { Stop(); }
  std::size_t Frames() {
    std::lock_guard guard(lock);
    return frames;
  }
  std::mutex lock;
  std::size_t frames = 0;
  testing::AacDecoder decoder;

 protected:
  void OnAudioFrame(int type, const std::uint8_t* data, int length) override {
    std::lock_guard guard(lock);
    EXPECT_EQ(type, 1);
    if (decoder.Decode(data, length)) ++frames;
  }
};

class MicrophoneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic); }
  void TearDown() override {
    syn::SetMicrophoneAttached(true);
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  }
};

TEST_F(MicrophoneManagerTest, LevelsComeWhileRecordingAndSoundOnlyWhilePushing) {
  const auto microphones = MicrophoneManager::EnumMicrophones();
  ASSERT_EQ(microphones.size(), 1u);
  EXPECT_EQ(microphones[0].name, syn::kMicrophoneName);
  Levels levels;
  HeardMicrophone mic(&levels);
  mic.Stop();  // without a start: nothing
  mic.Start(microphones[0].number);
  mic.Start(microphones[0].number);  // while recording: nothing
  ASSERT_TRUE(WaitUntil([&] { return levels.count.load() >= 2; }));
  EXPECT_TRUE(mic.Recording());
  EXPECT_GT(levels.last.load(), 0);  // the tone
  EXPECT_EQ(mic.Frames(), 0u);

  mic.StartPush();
  ASSERT_TRUE(WaitUntil([&] { return mic.Frames() >= 3; }));
  {
    std::lock_guard guard(mic.lock);
    EXPECT_EQ(mic.decoder.SampleRate(), MicrophoneManager::kSampleRate);
    EXPECT_EQ(mic.decoder.Channels(), MicrophoneManager::kChannels);
  }
  mic.StopPush();
  // A buffer read before the switch may still be on its way.
  const int switched = levels.count.load();
  ASSERT_TRUE(WaitUntil([&] { return levels.count.load() >= switched + 2; }));
  const std::size_t frames = mic.Frames();
  const int heard = levels.count.load();
  ASSERT_TRUE(WaitUntil([&] { return levels.count.load() >= heard + 2; }));
  EXPECT_EQ(mic.Frames(), frames);

  mic.Stop();
  EXPECT_FALSE(mic.Recording());
  const int stopped = levels.count.load();
  mic.Start(microphones[0].number);  // a new recording after a stop
  EXPECT_TRUE(WaitUntil([&] { return levels.count.load() > stopped; }));
}

TEST_F(MicrophoneManagerTest, AMissingOrUnpluggedMicrophoneEndsTheRecordingAndAStartAfterItWorks) {
  Levels levels;
  MicrophoneManager mic(&levels);
  mic.Start(7);  // no such device
  // A start while the failing one still opens does nothing; once it has ended, the next one records.
  ASSERT_TRUE(WaitUntil([&] {
    mic.Start(0);
    return levels.count.load() >= 1;
  }));
  syn::SetMicrophoneAttached(false);
  EXPECT_TRUE(WaitUntil([&] { return !mic.Recording(); }, 5));
  syn::SetMicrophoneAttached(true);
  const int before = levels.count.load();
  mic.Start(0);
  EXPECT_TRUE(WaitUntil([&] { return levels.count.load() > before; }));
}

}  // namespace
}  // namespace live

#include "PlayerManager/SoundRecord/sound_record.h"

#include <gtest/gtest.h>

#include <map>

#include "capture/devices.h"
#include "capture/synthetic.h"
#include "wait_until.h"

namespace {

namespace syn = zu::capture::synthetic;

// Frames each pad received, in order of arrival.
struct Received {
  std::mutex lock;
  std::vector<std::string> pads;
  std::map<std::string, int> counts;
  bool allAdts = true;
  int Count(const std::string& pad) {
    std::lock_guard l(lock);
    return counts[pad];
  }
};

class SoundRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
    rec->SetSender([this](const std::string& pad, int kind, const char* data, int length) {
      std::lock_guard l(got.lock);
      got.pads.push_back(pad);
      ++got.counts[pad];
      got.allAdts = got.allAdts && kind == 1 && length > 7 && static_cast<unsigned char>(data[0]) == 0xFF;
    });
  }
  void TearDown() override {
    for (const std::string& pad : rec->Subscribers()) rec->StopRecord(pad);
    rec->SetSender(nullptr);
    syn::SetMicrophoneAttached(true);
    zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  }
  CSoundRecord* rec = CSoundRecord::Instance();
  Received got;
};

TEST_F(SoundRecordTest, OneRecordingServesEverySubscriberInOrder) {
  ASSERT_EQ(rec->StartRecord("A"), 0);
  ASSERT_EQ(rec->StartRecord("B"), 0);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return got.Count("B") >= 3; }, 5));
  {
    std::lock_guard l(got.lock);
    EXPECT_TRUE(got.allAdts);
    // Frames reach A before B, frame by frame (B may have joined after A's first frames).
    const std::size_t firstB = std::find(got.pads.begin(), got.pads.end(), "B") - got.pads.begin();
    ASSERT_GT(firstB, 0u);
    for (std::size_t i = firstB; i < got.pads.size(); i += 2) {
      ASSERT_EQ(got.pads[i], "B");
      ASSERT_EQ(got.pads[i - 1], "A");
    }
  }
  rec->StopRecord("A");
  EXPECT_TRUE(rec->Recording());
  const int b = got.Count("B");
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return got.Count("B") >= b + 2; }, 5));
  rec->StopRecord("B");
  EXPECT_FALSE(rec->Recording());
  EXPECT_TRUE(rec->Subscribers().empty());
}

TEST_F(SoundRecordTest, APadListedTwiceGetsEachFrameTwiceAndNeedsTwoStops) {
  ASSERT_EQ(rec->StartRecord("A"), 0);
  ASSERT_EQ(rec->StartRecord("A"), 0);
  rec->StopRecord("never-subscribed");
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return got.Count("A") >= 4; }, 5));
  rec->StopRecord("A");
  EXPECT_TRUE(rec->Recording());
  rec->StopRecord("A");
  EXPECT_FALSE(rec->Recording());
}

TEST_F(SoundRecordTest, NoMicrophoneAndUnplugEndTheRecording) {
  syn::SetMicrophoneAttached(false);
  EXPECT_EQ(rec->StartRecord("A"), CSoundRecord::kNoDevice);
  EXPECT_EQ(rec->Subscribers(), std::vector<std::string>{"A"});
  EXPECT_FALSE(rec->Recording());
  syn::SetMicrophoneAttached(true);
  ASSERT_EQ(rec->StartRecord("B"), 0);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return got.Count("B") >= 1; }, 5));
  syn::SetMicrophoneAttached(false);  // the recording ends by itself, soon
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return !rec->Recording(); }, 5));
  syn::SetMicrophoneAttached(true);
  ASSERT_EQ(rec->StartRecord("C"), 0);  // plugged in again: the next start records again
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return got.Count("C") >= 1; }, 5));
}

}  // namespace

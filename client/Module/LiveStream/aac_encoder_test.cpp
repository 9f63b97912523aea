#include "Module/LiveStream/aac_encoder.h"

#include <gtest/gtest.h>

#include "Module/LiveStream/test_decoders.h"
#include "capture/devices.h"
#include "capture/synthetic.h"
#include "win/clock.h"

namespace live {
namespace {

namespace syn = zu::capture::synthetic;

TEST(AdtsHeader, DescribesTheFrame) {
  std::uint8_t h[7];
  AacEncoder::WriteAdtsHeader(h, 8000, 2, 100);
  EXPECT_EQ(h[0], 0xFF);
  EXPECT_EQ(h[1] & 0xF6, 0xF0);                   // sync word, MPEG-4, layer 0
  EXPECT_EQ((h[2] >> 6) & 3, 1);                  // low complexity
  EXPECT_EQ((h[2] >> 2) & 15, 11);                // 8000 Hz
  EXPECT_EQ(((h[2] & 1) << 2) | (h[3] >> 6), 2);  // two channels
  EXPECT_EQ(((h[3] & 3) << 11) | (h[4] << 3) | (h[5] >> 5), 107);
}

TEST(AacEncoder, EncodesEverySampleOfTheMicrophoneAndTheToneSurvives) {
  zu::capture::SetDeviceSource(zu::capture::DeviceSource::kSynthetic);
  zu::win::clock::UseManualClock();
  syn::SetToneFrequency(440);
  auto mic = zu::capture::OpenMicrophone(0, {8000, 2});
  ASSERT_TRUE(mic);
  AacEncoder encoder;
  ASSERT_TRUE(encoder.Open(8000, 2, 48000));
  ASSERT_EQ(encoder.FrameSamples(), 1024);
  testing::AacDecoder decoder;
  int frames = 0;
  std::vector<std::uint8_t> buffer(5120);  // 1280 samples a channel: more than one frame
  for (int i = 0; i < 20; ++i) {
    zu::win::clock::Advance(160);
    ASSERT_EQ(mic->Read(buffer, 0), zu::capture::ReadResult::kOk);
    encoder.Encode(buffer.data(), buffer.size(), [&](const std::uint8_t* adts, int length) {
      ++frames;
      ASSERT_TRUE(decoder.Decode(adts, length));
    });
  }
  zu::win::clock::UseRealClock();
  zu::capture::SetDeviceSource(zu::capture::DeviceSource::kAuto);
  // 20 x 1280 samples make 25 frames; the encoder holds one back as its delay.
  EXPECT_GE(frames, 24);
  EXPECT_EQ(decoder.SampleRate(), 8000);
  EXPECT_EQ(decoder.Channels(), 2);
  ASSERT_GT(decoder.Left().size(), 8000u);
  const std::vector<float> steady(decoder.Left().begin() + 2048, decoder.Left().end());
  EXPECT_NEAR(testing::DominantFrequency(steady, 8000, 300, 600), 440, 440 * 0.02);
}

}  // namespace
}  // namespace live

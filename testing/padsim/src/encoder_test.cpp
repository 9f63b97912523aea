/*
 * Checks the encoders end to end by decoding what they produce and comparing size, key frame flags
 * and colours. The first test drives an encoder directly with a drawn Screen; the second goes
 * through VideoPipe and tells a fresh encoder by its key frame. Colours are compared with a
 * tolerance, as lossy coding shifts them.
 */
#include "encoder.h"

#include <gtest/gtest.h>

#include "padsim/simulator.h"
#include "screen.h"
#include "test_client.h"
#include "video_pipe.h"

namespace zu::padsim {
namespace {

TEST(Encoder, ScreenDecodesAtItsSizeWithTheStatusBarColour) {
  const struct {
    int codec, width, height;
  } cases[] = {{kCodecH264, 720, 1280}, {kCodecH264, 144, 256}, {kCodecH264, 1280, 720}, {kCodecH265, 288, 512}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.codec << " " << c.width << "x" << c.height);
    // H.265 is passed over in a build without x265.
    if (!CanEncode(c.codec)) continue;
    Screen screen(c.width, c.height);
    ScreenState state;
    state.padCode = "ZU01";
    state.lastText = "你好 typed";
    state.AddTouch({0.5, 0.5, true});
    screen.Draw(state);
    auto encoder = MakeEncoder({c.codec, c.width, c.height, 20, 1024});
    ASSERT_TRUE(encoder);
    test::TestDecoder decoder(c.codec);
    AccessUnit unit;
    for (int i = 0; i < 3; ++i) {
      ASSERT_TRUE(encoder->Encode(screen.Pixels(), screen.Stride(), i == 2, unit));
      // Frame 0 is key because it opens the stream and frame 2 because it is forced; frame 1 is
      // far short of the 60-frame key interval at 20 fps.
      EXPECT_EQ(unit.keyFrame, i != 1) << "frame " << i;
      ASSERT_TRUE(decoder.Decode(unit.data.data(), unit.data.size()));
    }
    EXPECT_EQ(decoder.Width(), c.width);
    EXPECT_EQ(decoder.Height(), c.height);
    const int barHeight = c.height / kStatusBarHeightDivisor;
    EXPECT_TRUE(test::Near(decoder.Pixel(c.width - 2, barHeight / 2 + 1), kStatusBarColour))
        << std::hex << decoder.Pixel(c.width - 2, barHeight / 2 + 1);
    // A touch at 0.5, 0.5 lands on the middle pixel, (360, 640) at 720x1280.
    EXPECT_TRUE(test::Near(decoder.Pixel(c.width / 2, c.height / 2), 0xFF4081, 40)) << "touch mark";
  }
}

TEST(Encoder, PipeRemakesTheEncoderWhenTheLevelChanges) {
  VideoPipe pipe;
  ScreenState state;
  AccessUnit unit;
  EncoderSettings used;
  ASSERT_TRUE(pipe.Produce({kCodecH264, 720, 1280, 20, 2048}, state, false, unit, used));
  EXPECT_TRUE(unit.keyFrame);
  ASSERT_TRUE(pipe.Produce({kCodecH264, 720, 1280, 20, 2048}, state, false, unit, used));
  EXPECT_FALSE(unit.keyFrame);
  // No key frame is asked for, so the flag here shows that a new encoder began.
  ASSERT_TRUE(pipe.Produce({kCodecH264, 288, 512, 3, 512}, state, false, unit, used));
  EXPECT_TRUE(unit.keyFrame);
  test::TestDecoder decoder(kCodecH264);
  ASSERT_TRUE(decoder.Decode(unit.data.data(), unit.data.size()));
  EXPECT_EQ(decoder.Width(), 288);
  EXPECT_EQ(decoder.Height(), 512);
  EXPECT_FALSE(MakeEncoder({kCodecH264, 15, 64, 20, 100})) << "odd width";
  EXPECT_FALSE(MakeEncoder({7, 64, 64, 20, 100})) << "unknown codec";
}

}  // namespace
}  // namespace zu::padsim

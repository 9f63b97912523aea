/*
 * Builds packages with PlayPackage, reads them back through ReceivedPackage::Parse, and then
 * damages good bytes to see which fault each damage brings. Two short tests at the end cover the
 * mapping names and the member order of OrderedJson.
 */
#include "play_package.h"

#include <gtest/gtest.h>

#include <cstring>

#include "channel_names.h"
#include "ordered_json.h"

namespace play {
namespace {

std::vector<std::uint8_t> Bytes(const PlayPackage& p) { return {p.Bytes(), p.Bytes() + p.TotalLength()}; }

// Overwrites just the total length, so the header can be made to disagree with the bytes or to
// agree again after a resize.
void SetTotal(std::vector<std::uint8_t>& b, std::int32_t total) {
  std::memcpy(b.data() + kTotalLengthOffset, &total, 4);
}

TEST(PlayPackage, LayoutOfEachPayloadForm) {
  const PlayPackage none(kHostWndDestroyed, "AC123");
  EXPECT_EQ(none.TotalLength(), 36u);
  EXPECT_EQ(none.Bytes()[kFlagOffset], 1);
  EXPECT_EQ(none.PadCode(), "AC123");
  auto parsed = ReceivedPackage::Parse(none.Bytes(), none.TotalLength());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Text(), "");

  const PlayPackage text(kMainPadInfo, "AC123", "hello");
  EXPECT_EQ(text.TotalLength(), 36u + 5 + 1);
  parsed = ReceivedPackage::Parse(text.Bytes(), text.TotalLength());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->Id(), kMainPadInfo);
  EXPECT_EQ(parsed->Text(), "hello");

  const std::string data = "frame-bytes";
  const PlayPackage frame = PlayPackage::Frame(kMainVideo, "AC123", 7, data.data(), static_cast<int>(data.size()));
  // 49 is the 36-byte header, the 12-byte frame prefix and the closing NUL.
  EXPECT_EQ(frame.TotalLength(), data.size() + 49);
  std::int32_t reserved = -1;
  std::memcpy(&reserved, frame.Bytes() + kHeaderSize + 8, 4);
  EXPECT_EQ(reserved, 0);
  std::memcpy(&reserved, frame.Bytes() + kReservedOffset, 4);
  EXPECT_EQ(reserved, 0);
  parsed = ReceivedPackage::Parse(frame.Bytes(), frame.TotalLength());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->FrameKind(), 7);
  EXPECT_EQ(parsed->FrameData(), data);

  std::int32_t record[4] = {1, -2, 3, 4};
  float pressure = 0.5f;
  // The size is given because the record holds zero bytes, at which a plain C string would end.
  std::string binary(reinterpret_cast<const char*>(record), 16);
  binary.append(reinterpret_cast<const char*>(&pressure), 4);
  const PlayPackage touch(kMainTouchEvent, "AC123", binary);
  parsed = ReceivedPackage::Parse(touch.Bytes(), touch.TotalLength());
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->IntAt(1), -2);
  EXPECT_FLOAT_EQ(parsed->FloatAt(4), 0.5f);
}

TEST(PlayPackage, ALongPadCodeKeepsItsFieldTerminated) {
  const PlayPackage p(kMainWndCnt, "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "1");
  // The 26 letters are cut to the first 19, A to S, and the 20th byte of the field stays NUL.
  EXPECT_EQ(p.PadCode(), "ABCDEFGHIJKLMNOPQRS");
  EXPECT_TRUE(ReceivedPackage::Parse(p.Bytes(), p.TotalLength()));
}

TEST(PlayPackage, WhatThePeerWroteIsCheckedBeforeUse) {
  const PlayPackage text(kMainPadInfo, "AC123", "hello");
  struct Case {
    const char* name;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    PackageFault fault;
  };
  // Parse reports the first fault it meets, so each damage must pass the checks before the one it
  // aims at. A total of 100, for instance, lies within both limits and fails only against the 42
  // bytes present.
  const Case cases[] = {
      {"total below the header", [](auto& b) { SetTotal(b, 35); }, PackageFault::kTooShort},
      {"negative total", [](auto& b) { SetTotal(b, -1); }, PackageFault::kTooShort},
      {"total past the slot", [](auto& b) { SetTotal(b, static_cast<std::int32_t>(kSlotSize) + 1); },
       PackageFault::kTooLong},
      {"total past the bytes", [](auto& b) { SetTotal(b, 100); }, PackageFault::kLengthMismatch},
      {"pad code without end", [](auto& b) { std::memset(b.data() + kPadCodeOffset, 'A', kPadCodeField); },
       PackageFault::kPadCodeOpen},
      {"frame data past the payload",
       [](auto& b) {
         const std::int32_t id = kMainVideo, length = 100;
         std::memcpy(b.data(), &id, 4);
         // Leaves one byte after the prefix, far fewer than the 100 claimed.
         b.resize(kHeaderSize + kFramePrefixSize + 1);
         // The total has to follow the new size, or the length mismatch would be reported instead.
         SetTotal(b, static_cast<std::int32_t>(b.size()));
         std::memcpy(b.data() + kHeaderSize + 4, &length, 4);
       },
       PackageFault::kFrameTooShort},
      {"frame without its prefix",
       [](auto& b) {
         // Only the id changes: the 6 payload bytes of "hello" and its NUL cannot hold a 12-byte
         // prefix.
         const std::int32_t id = kMainAudio;
         std::memcpy(b.data(), &id, 4);
       },
       PackageFault::kFrameTooShort},
      {"touch record cut short",
       [](auto& b) {
         // The same 6 bytes fall short of the 20 a touch record needs.
         const std::int32_t id = kMainTouchEvent;
         std::memcpy(b.data(), &id, 4);
       },
       PackageFault::kRecordTooShort},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy for each case, so no damage carries over to the next.
    auto bytes = Bytes(text);
    c.damage(bytes);
    PackageFault fault = PackageFault::kNone;
    EXPECT_FALSE(ReceivedPackage::Parse(bytes.data(), bytes.size(), &fault));
    EXPECT_EQ(fault, c.fault);
  }
  // Null data is refused before anything is read, and leaving out the fault pointer is allowed.
  EXPECT_FALSE(ReceivedPackage::Parse(nullptr, 0));
}

TEST(ChannelNames, PadCodesBecomeSafeMappingNames) {
  EXPECT_EQ(MainToHostSlotName("AC-12_x"), "AC-12_x_w");
  // Dots, slashes and the space each become one underscore, so the name can hold no path.
  EXPECT_EQ(HostToMainSlotName("../a b/c"), "___a_b_c_r");
  EXPECT_TRUE(IsChannelMappingName("AC1_w"));
  EXPECT_TRUE(IsChannelMappingName(HostWakeName("AC1")));
  EXPECT_TRUE(IsChannelMappingName(MainWakeName()));
  EXPECT_FALSE(IsChannelMappingName("clipboard"));
}

TEST(OrderedJson, MembersKeepTheirOrder) {
  // "z" stays ahead of "a", and the quote inside the value comes out escaped.
  EXPECT_EQ(OrderedJson().Add("z", 1).Add("a", "t\"x").Add("m", true).Text(),
            "{\"z\":1,\"a\":\"t\\\"x\",\"m\":true}\n");
}

}  // namespace
}  // namespace play

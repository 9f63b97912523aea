#include "Module/LiveStream/h264_packets.h"

#include <gtest/gtest.h>

namespace live {
namespace {

struct Packet {
  int type;
  long offset;
  int length;
  bool operator==(const Packet&) const = default;
};

TEST(SendH264Frame, TagsThePacketsOfAPicture) {
  const struct {
    const char* name;
    std::vector<int> types;
    std::vector<Packet> packets;  // offsets into the picture's buffer
  } cases[] = {
      {"other picture", {1, 1, 1}, {{3, 0, 30}}},
      {"key picture with SEI", {7, 8, 6, 5}, {{0, 0, 10}, {1, 10, 10}, {2, 0, 40}}},
      {"key picture without SEI", {7, 8, 5}, {{0, 0, 10}, {1, 10, 10}, {2, 0, 30}}},
  };
  for (const auto& c : cases) {
    std::vector<std::uint8_t> buffer(c.types.size() * 10);
    std::vector<NalUnit> units;
    for (std::size_t i = 0; i < c.types.size(); ++i) units.push_back({c.types[i], buffer.data() + i * 10, 10});
    std::vector<Packet> got;
    SendH264Frame(units, static_cast<int>(buffer.size()), [&](int type, const std::uint8_t* data, int length) {
      got.push_back({type, data - buffer.data(), length});
    });
    EXPECT_EQ(got, c.packets) << c.name;
  }
  EXPECT_EQ(SendH264Frame({}, 0, [](int, const std::uint8_t*, int) { FAIL(); }), 0);
}

}  // namespace
}  // namespace live

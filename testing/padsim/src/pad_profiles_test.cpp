// The settings the demo service gave a pad, read from its file and shown on the pad's screen.
#include "pad_profiles.h"

#include <json/json.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>

#include "padsim/simulator.h"
#include "screen.h"
#include "test_client.h"
#include "wait_until.h"

namespace zu::padsim {
namespace {

int CardPixels(const test::TestDecoder& decoder) {
  int count = 0;
  for (int y = 0; y < decoder.Height(); y += 2)
    for (int x = 0; x < decoder.Width(); x += 2) count += test::Near(decoder.Pixel(x, y), kProfileCardColour, 10);
  return count;
}

TEST(PadProfiles, TheFilesLinesBecomeTheScreensLinesAndBadOnesAreSkipped) {
  const std::string path = testing::TempDir() + "pad_profiles_" + std::to_string(getpid());
  {
    std::ofstream out(path);
    out << R"({"padCode":"ZU01","padName":"Jr-01","brand":"Pixel","identities":2,"root":1,"lat":-33.8568,)"
        << R"("lon":151.2153,"timeZone":"Australia/Sydney","language":"en_AU","apps":["start com.a","stop com.b"]})"
        << "\n"
        << "not json\n[1,2]\n{\"padName\":\"no code\"}\n"
        << R"({"padCode":"ZU02","padName":7,"brand":"Demo","lat":"north","timeZone":"UTC","language":"en_US"})"
        << "\n";
  }
  const auto profiles = ReadPadProfiles(path);
  std::remove(path.c_str());
  ASSERT_EQ(profiles.size(), 2u);
  EXPECT_EQ(profiles.at("ZU01"),
            (std::vector<std::string>{"名称 Jr-01", "机型 Pixel · 新机 ×2 · Root", "定位 -33.8568, 151.2153",
                                      "时区 Australia/Sydney · 语言 en_AU", "应用 start com.a, stop com.b"}));
  // A name of another type shows empty and a place that is no number is left out.
  EXPECT_EQ(profiles.at("ZU02"), (std::vector<std::string>{"名称 ", "机型 Demo", "时区 UTC · 语言 en_US"}));
  EXPECT_TRUE(ReadPadProfiles(path).empty());
}

// The watch hands the file's lines to the pad, whose stream then shows them on a card, and takes them
// away when the file no longer names the pad.
TEST(PadProfiles, TheWatchedFileShowsItsCardOnThePadsStream) {
  const std::string path = testing::TempDir() + "pad_profiles_watch_" + std::to_string(getpid());
  std::remove(path.c_str());
  Simulator sim;
  ASSERT_TRUE(sim.Start());
  auto ports = sim.AddPad({"ZU01", {"s1"}, {}});
  ASSERT_TRUE(ports);
  ProfileWatch watch(sim, {"ZU01"}, path);
  auto client = test::TestClient::Connect(sim.Host(), *ports, ConnectKind::OldTcp, "ZU01");
  ASSERT_TRUE(client);
  ASSERT_EQ(client->Login("s1", "ZU01", test::Level(2, 288, 512, 20, 1024)), 0);
  test::TestDecoder decoder(2);
  const auto wait = zu::testkit::Deadline(std::chrono::milliseconds(5000));
  // Decodes the stream until the card's pixels pass (or stay under) the mark.
  auto cardShown = [&](bool shown) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (std::chrono::steady_clock::now() < deadline) {
      auto frame = client->NextOf(wire::kVideoFrame, wait);
      if (!frame) return false;
      const auto video = test::ParseVideoFrame(*frame);
      if (!decoder.Decode(video.data, video.size)) continue;
      if ((CardPixels(decoder) > 400) == shown) return true;
    }
    return false;
  };
  ASSERT_TRUE(cardShown(false));
  {
    std::ofstream out(path + ".new");
    out << R"({"padCode":"ZU01","padName":"Jr-01","brand":"Pixel","timeZone":"UTC","language":"en_US"})"
        << "\n";
  }
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  EXPECT_TRUE(cardShown(true));
  { std::ofstream out(path + ".new"); }
  ASSERT_EQ(std::rename((path + ".new").c_str(), path.c_str()), 0);
  EXPECT_TRUE(cardShown(false));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace zu::padsim

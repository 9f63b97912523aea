// Connection nodes and the preview frame store.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/video_stream_manager.h"
#include "Util/json_text.h"
#include "win/clock.h"

namespace {

// Three remote and three control nodes, of which two and one are valid, so a filter that is too
// strict or too loose changes the counts.
ConnectionRecord Record(const std::string& pad) {
  ConnectionRecord r;
  r.padCode = pad;
  r.sessionId = "s1";
  r.priority = "1";
  r.remoteNodes.push_back({{"10.0.0.1", 9000}, {}, {}});                  // TCP
  r.remoteNodes.push_back({{}, {"10.0.0.2", 9001}, {"10.0.0.2", 9002}});  // WS + UDP
  r.remoteNodes.push_back({{}, {"10.0.0.3", 9003}, {}});                  // WS alone: left out
  r.controlNodes.push_back({{"10.0.1.1", 7000}});
  r.controlNodes.push_back({{"10.0.1.2", 0}});  // no port: left out
  r.controlNodes.push_back({{"", 7002}});       // no IP: left out
  return r;
}

TEST(NodesManager, ControlListKeepsOnlyValidNodes) {
  auto* nodes = NodesManager::Instance();
  // The instance is shared by the whole process, so the test empties it before and after.
  nodes->Clear();
  // An unknown pad gives an empty text, not an empty JSON object.
  EXPECT_EQ(nodes->GetControlListJson("AC1"), "");
  nodes->SetNode(ConnectionRecord{});  // no pad code: ignored
  nodes->SetNode(Record("AC1"));
  Json::Value v;
  ASSERT_TRUE(util::ParseJson(nodes->GetControlListJson("AC1"), v));
  EXPECT_EQ(v["padCode"], "AC1");
  EXPECT_EQ(v["sessionId"], "s1");
  ASSERT_EQ(v["remoteNodes"].size(), 2u);
  EXPECT_EQ(v["remoteNodes"][0]["tcpPort"], 9000);
  // Ports must be JSON numbers; a quoted "9000" would fail here.
  EXPECT_TRUE(v["remoteNodes"][0]["tcpPort"].isInt());
  EXPECT_EQ(v["remoteNodes"][1]["udpIp"], "10.0.0.2");
  ASSERT_EQ(v["controlNodes"].size(), 1u);
  EXPECT_EQ(v["controlNodes"][0]["tcpIp"], "10.0.1.1");
  EXPECT_EQ(v["controlNodes"][0]["tcpPort"], 7000);
  nodes->Clear();
}

TEST(NodesManager, ScreenNodeValidity) {
  net::ScreenNode good{{"1.2.3.4", 1}, 30, 60, "2048", "720p"};
  EXPECT_TRUE(nodes::ValidScreen(good));
  // The plus turns each lambda into a plain function pointer, giving the list one element type.
  // Each change spoils one field of a fresh copy, so every condition of ValidScreen is tested
  // alone.
  for (auto change :
       {+[](net::ScreenNode& n) { n.fps = 0; }, +[](net::ScreenNode& n) { n.gop = 0; },
        +[](net::ScreenNode& n) { n.bitrate.clear(); }, +[](net::ScreenNode& n) { n.resolution.clear(); }}) {
    net::ScreenNode n = good;
    change(n);
    EXPECT_FALSE(nodes::ValidScreen(n));
  }
}

TEST(VideoStreamManager, EachFrameIsHandedOutOnce) {
  auto* store = VideoStreamManager::Instance();
  store->Clear();
  PreviewFrame f;
  // The output frame is not looked at when nothing was taken.
  EXPECT_FALSE(store->TakeFrame("P1", f));
  const std::uint8_t first[] = {1, 2, 3, 4};
  // One pixel of four bytes, matching the 1 by 1 size.
  store->StoreFrame("P1", first, 4, 1, 1);
  store->StoreFrame("P1", nullptr, 4, 1, 1);  // nothing delivered: the frame stays
  // A length of 0 must not replace the stored frame either, even with a valid pointer.
  store->StoreFrame("P1", first, 0, 1, 1);
  ASSERT_TRUE(store->TakeFrame("P1", f));
  EXPECT_EQ(f.buffer, std::vector<std::uint8_t>(first, first + 4));
  EXPECT_EQ(f.width, 1);
  // Taking the frame used it up, so a second take finds nothing until another is stored.
  EXPECT_FALSE(store->TakeFrame("P1", f));
  EXPECT_FALSE(store->TakeFrame("P2", f));
  store->Clear();
}

// One thread keeps storing frames filled with a single value while this one takes them. A frame
// holding two values would mean that a store and a take had overlapped.
TEST(VideoStreamManager, FramesStoredWhileTakenStayWhole) {
  auto* store = VideoStreamManager::Instance();
  store->Clear();
  std::atomic<bool> stop{false};
  std::thread writer([&] {
    std::vector<std::uint8_t> frame(64 * 64 * 4);
    // The counter wraps from 255 to 0, which does no harm: only equality within a frame matters.
    for (std::uint8_t n = 0; !stop.load(); ++n) {
      std::fill(frame.begin(), frame.end(), n);
      store->StoreFrame("P1", frame.data(), static_cast<int>(frame.size()), 64, 64);
    }
  });
  int taken = 0;
  // The time limit ends the loop if frames stop coming; the count of 200 checked at the end then
  // fails.
  const std::uint64_t end = zu::win::clock::NowMs() + 10000;
  while (taken < 200 && zu::win::clock::NowMs() < end) {
    PreviewFrame f;
    if (!store->TakeFrame("P1", f)) {
      std::this_thread::yield();  // the writer gets the store's lock on a loaded machine too
      continue;
    }
    ++taken;
    ASSERT_EQ(f.buffer.size(), 64u * 64u * 4u);
    // One frame's bytes, never two frames mixed.
    EXPECT_EQ(std::count(f.buffer.begin(), f.buffer.end(), f.buffer[0]), static_cast<long>(f.buffer.size()));
  }
  stop.store(true);
  // The writer uses the local stop flag and the store, so it is joined before the store is cleared
  // and the flag goes away.
  writer.join();
  EXPECT_EQ(taken, 200);
  store->Clear();
}

}  // namespace

// The main client's side of the play channel against hand-written host packages.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "SharedMemory/msg_mgr.h"
#include "PlaySlot/channel_names.h"
#include "wait_until.h"

namespace {

// What the dispatcher handed on; the receiver can be held to fill the queue.
class Inbox {
 public:
  void Push(const play::ReceivedPackage& p) {
    std::unique_lock<std::mutex> lock(lock_);
    held_.wait(lock, [this] { return !holding_; });
    got_.push_back(p.PadCode() + " " + std::to_string(p.Id()) + " " + std::string(p.Text()));
  }
  void Hold(bool hold) {
    std::lock_guard<std::mutex> lock(lock_);
    holding_ = hold;
    held_.notify_all();
  }
  std::vector<std::string> Got() {
    std::lock_guard<std::mutex> lock(lock_);
    return got_;
  }

 private:
  std::mutex lock_;
  std::condition_variable held_;
  bool holding_ = false;
  std::vector<std::string> got_;
};

class MsgMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    channel_.SetReceiver([this](const play::ReceivedPackage& p) { inbox_.Push(p); });
    channel_.Start();
    ASSERT_TRUE(channel_.MapDevMemory("PADA"));
    ASSERT_TRUE(channel_.MapDevMemory("PADB"));
  }
  void TearDown() override {
    inbox_.Hold(false);
    channel_.Stop();
    channel_.RemoveAll();
  }
  // Writes as pad A's host does, once the main side took the last package; false when it never did.
  bool HostWrites(play::ShmSlot& slot, const play::PlayPackage& package, double seconds = 10) {
    if (!zu::testkit::WaitUntil([&] { return slot.IsFree(); }, seconds)) return false;
    return slot.Write(package) == play::WriteResult::kWritten;
  }

  Inbox inbox_;
  MsgMgr channel_;
};

TEST_F(MsgMgrTest, AHostActsOnlyForThePadOfItsSlot) {
  play::ShmSlot hostA(play::HostToMainSlotName("PADA"), play::MainWakeName());
  ASSERT_TRUE(hostA.HasView());
  // Pad A's host names pad B: closing B's mappings (26), B's window gone (3), B's reset (13), B's window made (2).
  for (std::int32_t id : {play::kHostRemoveMap, play::kHostWndDestroyed, play::kHostReset, play::kHostWndCreated})
    ASSERT_TRUE(HostWrites(hostA, play::PlayPackage(id, "PADB", "{\"value\":1}")));
  ASSERT_TRUE(HostWrites(hostA, play::PlayPackage(play::kHostText, "PADA", "own")));
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return !inbox_.Got().empty(); }));
  EXPECT_EQ(inbox_.Got(), std::vector<std::string>{"PADA 16 own"});
  EXPECT_TRUE(channel_.HasMap("PADB"));
}

TEST_F(MsgMgrTest, AHostOutrunningTheDispatcherWaitsInsteadOfGrowingTheQueue) {
  play::ShmSlot hostA(play::HostToMainSlotName("PADA"), play::MainWakeName());
  ASSERT_TRUE(hostA.HasView());
  inbox_.Hold(true);
  const size_t sent = MsgMgr::kMaxQueuedPackages + 40;
  size_t written = 0;
  // Writes until one is not taken within 2 s; a loaded machine may pause the reader that long, so the host tries
  // again a few times until the main side holds: one package in the held receiver, a full queue, one in the slot.
  const size_t held = MsgMgr::kMaxQueuedPackages + 2;
  for (int attempt = 0; attempt < 5 && written < held; ++attempt)
    while (written < sent && HostWrites(hostA, play::PlayPackage(play::kHostText, "PADA", std::to_string(written)), 2))
      ++written;
  EXPECT_EQ(written, held);
  EXPECT_FALSE(hostA.IsFree());

  // Once the dispatcher goes on, everything the host wrote arrives, in order.
  inbox_.Hold(false);
  while (written < sent && HostWrites(hostA, play::PlayPackage(play::kHostText, "PADA", std::to_string(written))))
    ++written;
  ASSERT_EQ(written, sent);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return inbox_.Got().size() == sent; }));
  const auto got = inbox_.Got();
  for (size_t i = 0; i < sent; ++i) ASSERT_EQ(got[i], "PADA 16 " + std::to_string(i));
}

}  // namespace

/*
 * Plays both sides of the channel in one process: two ShmSlot objects opened under the same names
 * share the memory, so what one writes the other reads. The slot tests follow a package from Write
 * to Read, including a damaged and an oversized one. The wake tests need threads, because a lost
 * notify shows only as a wait that lasts its full timeout.
 */
#include "shm_slot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "channel_names.h"
#include "win/clock.h"
#include "win/process.h"

namespace play {
namespace {

// Declared first in a test, so it is destroyed last and the names go only after the slots have
// closed. A name left behind could carry a waiting package into the next test.
struct Unlinker {
  ~Unlinker() {
    zu::win::RemoveFileMapping("P1_w");
    zu::win::RemoveFileMapping(HostWakeName("P1"));
  }
};

TEST(ShmSlot, TheFlagHandsTheSlotOverAndTheLaterSideKeepsAWaitingPackage) {
  Unlinker unlink;
  ShmSlot writer("P1_w", HostWakeName("P1"));
  ASSERT_TRUE(writer.HasView());
  EXPECT_TRUE(writer.IsFree());
  EXPECT_EQ(writer.Write(PlayPackage(kMainWndCnt, "P1", "12")), WriteResult::kWritten);
  EXPECT_EQ(writer.Write(PlayPackage(kMainWndCnt, "P1", "13")), WriteResult::kBusy);

  // Opening an existing mapping must leave the flag at 0, or the waiting package would be lost.
  ShmSlot reader("P1_w", HostWakeName("P1"));  // opened after the package was written
  ReadResult r = reader.Read();
  ASSERT_TRUE(r.taken);
  ASSERT_TRUE(r.package);
  EXPECT_EQ(r.package->Text(), "12");
  EXPECT_FALSE(reader.Read().taken);
  EXPECT_TRUE(writer.IsFree());
}

TEST(ShmSlot, ACorruptPackageIsDroppedAndTheSlotFreed) {
  Unlinker unlink;
  ShmSlot writer("P1_w", HostWakeName("P1"));
  ShmSlot reader("P1_w", HostWakeName("P1"));
  ASSERT_EQ(writer.Write(PlayPackage(kMainPadInfo, "P1", "x")), WriteResult::kWritten);
  const std::int32_t huge = 0x7fffffff;
  // Only the length is damaged; the flag still says a package waits.
  std::memcpy(writer.View() + kTotalLengthOffset, &huge, 4);
  ReadResult r = reader.Read();
  EXPECT_TRUE(r.taken);
  EXPECT_FALSE(r.package);
  EXPECT_EQ(r.fault, PackageFault::kTooLong);
  EXPECT_TRUE(writer.IsFree());
  EXPECT_EQ(writer.Write(PlayPackage(kMainPadInfo, "P1", "y")), WriteResult::kWritten);
  EXPECT_EQ(reader.Read().package->Text(), "y");
}

TEST(ShmSlot, AWaitingReaderWakesOnTheWrite) {
  Unlinker unlink;
  ShmSlot writer("P1_w", HostWakeName("P1"));
  ShmSlot reader("P1_w", HostWakeName("P1"));
  // Taken before the thread starts: if the write beats the wait, the sequence has already moved
  // past this value and Wait returns at once.
  const std::uint32_t seen = reader.Wake().Sequence();
  std::thread t([&] { writer.Write(PlayPackage(kMainScreenshotClick, "P1")); });
  const std::uint64_t start = zu::win::clock::NowMs();
  reader.Wake().Wait(seen, 5000);
  t.join();
  EXPECT_LT(zu::win::clock::NowMs() - start, 4000u);
  EXPECT_TRUE(reader.Read().package);
}

// Two threads hand a turn back and forth through two wake words: a notify that
// missed a reader just going to sleep leaves that reader waiting out its whole
// timeout, which ends the exchange as stalled.
TEST(WakeWord, NoNotifyIsLostWhileTheReaderGoesToSleep) {
  struct Unlink {
    ~Unlink() {
      zu::win::RemoveFileMapping(HostWakeName("P1"));
      zu::win::RemoveFileMapping(HostWakeName("P2"));
    }
  } unlink;
  WakeWord ping(HostWakeName("P1")), pong(HostWakeName("P2"));
  ASSERT_TRUE(ping.Valid() && pong.Valid());
  constexpr int kTurns = 2000;
  constexpr std::uint32_t kTimeoutMs = 2000;
  std::atomic<int> turn{0};
  std::atomic<bool> stalled{false};
  // False when the turn never came.
  auto await = [&](WakeWord& word, int want) {
    while (turn.load() < want) {
      if (stalled.load()) return false;
      // Read before the turn is checked again: a turn stored after that check is followed by a
      // notify that moves the word past `seen`, so the wait ends.
      const std::uint32_t seen = word.Sequence();
      if (turn.load() >= want) break;
      const std::uint64_t start = zu::win::clock::NowMs();
      word.Wait(seen, kTimeoutMs, (want % 3) ? 0 : 20);  // some turns watch first, most sleep at once
      if (zu::win::clock::NowMs() - start >= kTimeoutMs && turn.load() < want) {
        stalled.store(true);
        // Wakes both sides so that the other thread sees `stalled` instead of waiting out its own
        // timeout.
        ping.Notify();
        pong.Notify();
        return false;
      }
    }
    return true;
  };
  std::thread other([&] {
    for (int i = 1; i < kTurns; i += 2) {
      if (!await(ping, i)) return;
      turn.store(i + 1);
      pong.Notify();
    }
  });
  for (int i = 0; i < kTurns; i += 2) {
    turn.store(i + 1);
    ping.Notify();
    if (!await(pong, i + 2)) break;
  }
  other.join();
  EXPECT_FALSE(stalled.load());
}

TEST(ShmSlot, APackageLongerThanTheSlotIsRefused) {
  Unlinker unlink;
  ShmSlot writer("P1_w", HostWakeName("P1"));
  // The total counts one byte beyond header and text, so this text fills the slot exactly and one
  // more character exceeds it.
  const PlayPackage most(kMainPadInfo, "P1", std::string(kSlotSize - kHeaderSize - 1, 'a'));
  EXPECT_EQ(most.TotalLength(), kSlotSize);
  const PlayPackage tooLong(kMainPadInfo, "P1", std::string(kSlotSize - kHeaderSize, 'a'));
  EXPECT_EQ(tooLong.TotalLength(), kSlotSize + 1);
  EXPECT_EQ(writer.Write(tooLong), WriteResult::kTooLong);
  EXPECT_EQ(writer.Write(most), WriteResult::kWritten);
}

}  // namespace
}  // namespace play

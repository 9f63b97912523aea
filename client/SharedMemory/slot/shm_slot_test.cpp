/*
 * Checks the slot's hand-over between a writer and a reader that open the same named mapping
 * within one process. A write takes effect only while the slot is free, and a read empties it
 * again, even when the package in it is refused. Further cases cover the wake word that ends a
 * reader's wait and the largest package that still fits. The tests share the same mapping names,
 * so each starts by declaring the guard that removes them.
 */
#include "shm_slot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "channel_names.h"
#include "win/clock.h"
#include "win/process.h"

namespace play {
namespace {

// Declared first in each test, so it is destroyed last: the names go only after the test's slots
// have closed, also when an ASSERT returns early.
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
  // Overwrites the length field after a valid write, so the reader meets a length that Write
  // itself would have refused.
  const std::int32_t huge = 0x7fffffff;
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
  // Taken before the thread starts: if the write lands before Wait is entered, the sequence has
  // already moved past this value and Wait still returns.
  const std::uint32_t seen = reader.Wake().Sequence();
  std::thread t([&] { writer.Write(PlayPackage(kMainScreenshotClick, "P1")); });
  const std::uint64_t start = zu::win::clock::NowMs();
  reader.Wake().Wait(seen, 5000);
  t.join();
  // Staying below 4000 ms shows that the write ended the wait, since the timeout alone would take
  // 5000 ms.
  EXPECT_LT(zu::win::clock::NowMs() - start, 4000u);
  EXPECT_TRUE(reader.Read().package);
}

TEST(ShmSlot, APackageLongerThanTheSlotIsRefused) {
  Unlinker unlink;
  ShmSlot writer("P1_w", HostWakeName("P1"));
  // The total counts one byte beyond header and text, so a text of kSlotSize - kHeaderSize - 1
  // fills the slot exactly.
  const PlayPackage most(kMainPadInfo, "P1", std::string(kSlotSize - kHeaderSize - 1, 'a'));
  EXPECT_EQ(most.TotalLength(), kSlotSize);
  const PlayPackage tooLong(kMainPadInfo, "P1", std::string(kSlotSize - kHeaderSize, 'a'));
  EXPECT_EQ(tooLong.TotalLength(), kSlotSize + 1);
  // The refused write must leave the slot free, or the next one would report kBusy.
  EXPECT_EQ(writer.Write(tooLong), WriteResult::kTooLong);
  EXPECT_EQ(writer.Write(most), WriteResult::kWritten);
}

}  // namespace
}  // namespace play

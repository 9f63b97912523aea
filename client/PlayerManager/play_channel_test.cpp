// The main client's channel with a real play host process.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "NetCore/record/window_hooks.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/stand_in_main_window.h"
#include "SharedMemory/msg_mgr.h"
#include "SharedMemory/slot/channel_names.h"
#include "Util/algorithm.h"
#include "Util/json_text.h"
#include "devicelist/store/pad_data_manager.h"
#include "win/clock.h"
#include "win/process.h"
#include "win/window.h"
#include "wait_until.h"

namespace {

constexpr std::uint64_t kDeadlineMs = 10000;
const char* kPad = "AC0001";
const char* kNextPad = "AC0002";

struct Received {
  std::int32_t id;
  std::string padCode;
  std::string text;
};

// Everything the main side receives, in order.
class Inbox {
 public:
  void Push(const play::ReceivedPackage& p) {
    std::lock_guard<std::mutex> lock(lock_);
    items_.push_back({p.Id(), p.PadCode(), std::string(p.Text())});
    wake_.notify_all();
  }
  // The first package from `from` on with this id; empty after the deadline.
  std::optional<Received> WaitFor(std::int32_t id, size_t* from = nullptr) {
    std::unique_lock<std::mutex> lock(lock_);
    size_t start = from ? *from : 0;
    std::optional<Received> found;
    zu::win::clock::WaitFor(lock, wake_, kDeadlineMs, [&] {
      for (size_t i = start; i < items_.size(); ++i) {
        if (items_[i].id == id) {
          found = items_[i];
          if (from) *from = i + 1;
          return true;
        }
      }
      return false;
    });
    return found;
  }
  // The next text echo of the host's window.
  std::string NextEcho() {
    auto r = WaitFor(play::kHostText, &echoes_);
    return r ? r->text : "(no answer)";
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<Received> items_;
  size_t echoes_ = 0;
};

// The host process, ended when the test is.
struct Host {
  explicit Host(const std::vector<std::string>& args) { process = zu::win::SpawnProcess(ZU_PLAY_HOST, args); }
  ~Host() {
    if (process && WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
    if (process) {
      WaitForSingleObject(process, kDeadlineMs);
      CloseHandle(process);
    }
  }
  // Exit code, or -1 while it runs after the deadline.
  long WaitExit(std::uint64_t ms = kDeadlineMs) {
    if (WaitForSingleObject(process, static_cast<DWORD>(ms)) != WAIT_OBJECT_0) return -1;
    DWORD code = 0;
    GetExitCodeProcess(process, &code);
    return static_cast<long>(code);
  }
  HANDLE process = nullptr;
};

bool AnyChannelMapping() {
  for (const auto& name : zu::win::ListFileMappings())
    if (name.rfind(kPad, 0) == 0) return true;
  return false;
}

class PlayChannelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PadDataManager::Instance()->Clear();
    PadInfo pad;
    pad.padCode = kPad;
    pad.padId = 4242;
    pad.padName = "Pad one";
    pad.padGrade = "7";
    PadDataManager::Instance()->AddPad(1, pad);
    MsgMgr::Instance()->SetReceiver([this](const play::ReceivedPackage& p) { inbox_.Push(p); });
    MsgMgr::Instance()->Start();
  }
  void TearDown() override {
    MsgMgr::Instance()->RemoveAll();
    MsgMgr::Instance()->SetReceiver(nullptr);
    PadDataManager::Instance()->Clear();
  }
  // Starts a host on the pad's launch text and waits for its window.
  std::unique_ptr<Host> StartHost() {
    const std::string text = play::BuildLaunchParams({kPad}, records_);
    EXPECT_TRUE(MsgMgr::Instance()->MapDevMemory(kPad));
    auto host = std::make_unique<Host>(std::vector<std::string>{text});
    created_ = inbox_.WaitFor(play::kHostWndCreated);
    return host;
  }
  MsgMgr* Channel() { return MsgMgr::Instance(); }

  playtest::StandInMainWindow main_;
  Inbox inbox_;
  PlayRecordTable records_;
  std::optional<Received> created_;
};

std::string Sum(const std::string& bytes) {
  std::uint32_t sum = 0;
  for (unsigned char c : bytes) sum += c;
  return "len=" + std::to_string(bytes.size()) + " sum=" + std::to_string(sum);
}

template <typename... T>
std::string Record(T... fields) {
  std::string out;
  (out.append(reinterpret_cast<const char*>(&fields), sizeof(fields)), ...);
  return out;
}

TEST_F(PlayChannelTest, PackagesOfEveryFormTravelBothWays) {
  auto host = StartHost();
  ASSERT_TRUE(created_) << "the host's window did not report";
  EXPECT_EQ(created_->padCode, kPad);
  Json::Value value;
  ASSERT_TRUE(util::ParseJson(created_->text, value));
  const HWND playWnd = reinterpret_cast<HWND>(static_cast<std::intptr_t>(value["value"].asInt64()));
  EXPECT_TRUE(IsWindow(playWnd));

  // Numbers pass the decimal check or are dropped.
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainWndCnt, "1x"));
  EXPECT_TRUE(Channel()->SendNumber(kPad, play::kMainWndCnt, 12));
  EXPECT_EQ(inbox_.NextEcho(), "MainSetWndCnt 12");
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainMacroMode, "5"));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvSetMacroMode 1");
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainMacroMode, "0"));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvSetMacroMode 0");

  // No payload, short and longest texts.
  EXPECT_TRUE(Channel()->SendId(kPad, play::kMainShowShotWaiting));
  EXPECT_EQ(inbox_.NextEcho(), "MainSendShowShutcutWaiting");
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainPadInfo, "{\"a\":1}"));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvPadInfo len=7 sum=" + Sum("{\"a\":1}").substr(10) + " {\"a\":1}");
  const std::string longest(play::kSlotSize - play::kHeaderSize - 1, 'z');
  EXPECT_TRUE(Channel()->SendClipboardText(kPad, longest));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvClipBoardText " + Sum(longest));

  // Frames: a 720p camera frame, and an empty one.
  std::string frame(1382400, '\0');
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 7);
  EXPECT_TRUE(Channel()->SendVideo(kPad, 3, frame.data(), static_cast<int>(frame.size())));
  EXPECT_EQ(inbox_.NextEcho(), "MainSendVideo type=3 " + Sum(frame));
  EXPECT_TRUE(Channel()->SendAudio(kPad, 1, nullptr, 0));
  EXPECT_EQ(inbox_.NextEcho(), "MainSendAudio type=1 len=0 sum=0");

  // Fixed binary records.
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainTouchEvent, Record(1, 2, 3, 4, 0.5f)));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvSendTouchEvent 1 2 3 4 0.5");
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainKeyEvent, Record(3, 158)));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvSendKeyEvent 3 158");
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainAccelerometer, Record(0.25f, -1.5f, 9.75f)));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvSendInputAccelerometer 0.25 -1.5 9.75");
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainLocation, Record(113.5f, 22.25f)));
  EXPECT_EQ(inbox_.NextEcho(), "MainOnRecvSendInputLocation 113.5 22.25");

  // A switch to the next pad answers 26 on the old pad's slots, so its mappings go; the window then plays
  // the new pad, and the host talks on the slots the main side made for it.
  PadInfo next;
  next.padCode = kNextPad;
  next.padId = 4243;
  next.padName = "Pad two";
  PadDataManager::Instance()->AddPad(1, next);
  ASSERT_TRUE(Channel()->MapDevMemory(kNextPad));
  size_t from = 0;
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainSwitchDev, play::BuildLaunchParams({kNextPad}, records_)));
  const auto removed = inbox_.WaitFor(play::kHostRemoveMap, &from);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->padCode, kPad);
  Channel()->RemoveMemoryMap(kPad);
  // Without a session for the new pad the window asks for one, on the new pad's slots.
  const auto asked = inbox_.WaitFor(play::kHostNeedSession, &from);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->padCode, kNextPad);
  EXPECT_TRUE(Channel()->SendNumber(kNextPad, play::kMainWndCnt, 3));
  const auto count = inbox_.WaitFor(play::kHostText, &from);
  ASSERT_TRUE(count);
  EXPECT_EQ(count->padCode, kNextPad);
  EXPECT_EQ(count->text, "MainSetWndCnt 3");

  // The main window goes (another process may not close the play window by
  // message): 3 arrives and the host ends cleanly.
  DestroyWindow(main_.hwnd);
  EXPECT_TRUE(inbox_.WaitFor(play::kHostWndDestroyed));
  EXPECT_EQ(host->WaitExit(), 0);
}

TEST_F(PlayChannelTest, ACorruptPackageIsDroppedOnBothSides) {
  auto host = StartHost();
  ASSERT_TRUE(created_);
  // A test peer writes a package with a bad total length into each slot.
  auto forge = [](play::ShmSlot& slot, std::int32_t id, std::int32_t badTotal) {
    const auto slotFree = [&] { return slot.IsFree(); };
    zu::testkit::WaitUntil(slotFree, kDeadlineMs / 1000.0);
    const play::PlayPackage p(id, kPad, "forged");
    std::memcpy(slot.View(), p.Bytes(), play::kFlagOffset);
    std::memcpy(slot.View() + play::kFlagOffset + 1, p.Bytes() + play::kFlagOffset + 1,
                p.TotalLength() - play::kFlagOffset - 1);
    std::memcpy(slot.View() + play::kTotalLengthOffset, &badTotal, 4);
    std::atomic_ref<std::uint8_t>(slot.View()[play::kFlagOffset]).store(0);
    slot.Wake().Notify();
    // Taken (and dropped) by the reader: the slot is free again.
    EXPECT_TRUE(zu::testkit::WaitUntil(slotFree, kDeadlineMs / 1000.0));
  };
  {
    play::ShmSlot toMain(play::HostToMainSlotName(kPad), play::MainWakeName());
    forge(toMain, play::kHostText, -5);
  }
  {
    play::ShmSlot toHost(play::MainToHostSlotName(kPad), play::HostWakeName(kPad));
    forge(toHost, play::kMainPadInfo, 0x40000000);
  }
  // Both go on: the next command is answered, and nothing forged arrived.
  EXPECT_TRUE(Channel()->SendNumber(kPad, play::kMainWndCnt, 3));
  EXPECT_EQ(inbox_.NextEcho(), "MainSetWndCnt 3");
  EXPECT_EQ(host->WaitExit(0), -1);
}

TEST_F(PlayChannelTest, TheHostEndsWithTheMainWindow) {
  auto host = StartHost();
  ASSERT_TRUE(created_);
  DestroyWindow(main_.hwnd);
  const std::uint64_t start = zu::win::clock::NowMs();
  EXPECT_TRUE(inbox_.WaitFor(play::kHostWndDestroyed));
  EXPECT_EQ(host->WaitExit(), 0);
  // Timer 21094 looks every 100 ms; the rest is the process ending.
  EXPECT_LT(zu::win::clock::NowMs() - start, 2000u);
}

TEST_F(PlayChannelTest, AFullSlotFailsTheSendAndRemovesTheMappings) {
  ASSERT_TRUE(Channel()->MapDevMemory(kPad));  // no host reads this pad
  EXPECT_TRUE(AnyChannelMapping());
  EXPECT_TRUE(Channel()->SendNumber(kPad, play::kMainWndCnt, 1));
  const std::uint64_t start = zu::win::clock::NowMs();
  EXPECT_FALSE(Channel()->SendNumber(kPad, play::kMainWndCnt, 2));
  EXPECT_GE(zu::win::clock::NowMs() - start, 200u);
  EXPECT_FALSE(Channel()->HasMap(kPad));
  EXPECT_FALSE(AnyChannelMapping());
}

TEST_F(PlayChannelTest, APackageLongerThanTheSlotIsRefused) {
  ASSERT_TRUE(Channel()->MapDevMemory(kPad));
  const std::string tooLong(play::kSlotSize - play::kHeaderSize, 'a');  // total 4,194,305
  EXPECT_FALSE(Channel()->SendText(kPad, play::kMainPadInfo, tooLong));
  EXPECT_FALSE(Channel()->HasMap(kPad));
}

TEST_F(PlayChannelTest, ALaunchTextWithoutAPadStillOpensTheWindowAndTheHostEndsWithIt) {
  // Valid JSON the host cannot play (no pad code), long enough to be the launch text.
  const std::string json = "{\"padName\":\"" + std::string(100, 'n') +
                           "\",\"mainWnd\":" + std::to_string(reinterpret_cast<std::intptr_t>(main_.hwnd)) + "}";
  Host host({util::algorithm::Instance()->Base64Encode(json)});
  // Its window is open and watches the main window.
  EXPECT_EQ(host.WaitExit(300), -1);
  DestroyWindow(main_.hwnd);
  EXPECT_EQ(host.WaitExit(), 0);
  // A window without a pad opens no slots.
  const auto names = zu::win::ListFileMappings();
  EXPECT_EQ(std::count(names.begin(), names.end(), play::MainToHostSlotName("")), 0);
}

TEST_F(PlayChannelTest, ShortArgumentsAreNoLaunchText) {
  Host host({std::string(99, 'A')});
  EXPECT_EQ(host.WaitExit(), 0);
  EXPECT_FALSE(AnyChannelMapping());
}

}  // namespace

namespace {

TEST(PlayChannelStart, MappingsLeftByAnEarlierRunAreRemoved) {
  auto make = [](const char* name) {
    HANDLE h = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4096, name);
    if (h) CloseHandle(h);
  };
  make("OLD1_w");
  make("OLD1_r");
  make("OLD1_w_wake");
  make("kept_mapping");
  MsgMgr::RemoveStaleMappings();
  const auto names = zu::win::ListFileMappings();
  EXPECT_EQ(std::count(names.begin(), names.end(), "kept_mapping"), 1);
  for (const auto& n : names) EXPECT_NE(n.rfind("OLD1", 0), 0u) << n;
  zu::win::RemoveFileMapping("kept_mapping");
}

}  // namespace

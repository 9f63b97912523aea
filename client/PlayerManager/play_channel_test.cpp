// The main client's channel with a real play host process.
#include <gtest/gtest.h>
#include <json/json.h>

#include <algorithm>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "RequestRecord/window_hooks.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/stand_in_main_window.h"
#include "SharedMemory/msg_mgr.h"
#include "PlaySlot/channel_names.h"
#include "Util/algorithm.h"
#include "Util/json_text.h"
#include "PadStore/pad_data_manager.h"
#include "padsim/simulator.h"
#include "win/clock.h"
#include "win/process.h"
#include "win/window.h"
#include "wait_until.h"

namespace {

// Waits on the host and the pads: kWait as WaitUntil and the test peers take it (they stretch it by the
// build's deadline factor), kDeadlineMs stretched for the layer's own waits.
constexpr std::chrono::seconds kWait{10};
constexpr std::uint64_t kDeadlineMs = std::chrono::milliseconds(zu::testkit::Deadline(kWait)).count();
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
  bool Has(std::int32_t id) {
    std::lock_guard<std::mutex> lock(lock_);
    return std::any_of(items_.begin(), items_.end(), [id](const Received& r) { return r.id == id; });
  }

 private:
  std::mutex lock_;
  std::condition_variable wake_;
  std::vector<Received> items_;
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

template <typename... T>
std::string Record(T... fields) {
  std::string out;
  (out.append(reinterpret_cast<const char*>(&fields), sizeof(fields)), ...);
  return out;
}

TEST_F(PlayChannelTest, PackagesOfEveryFormReachThePadThroughTheHostsWindow) {
  zu::padsim::Simulator sim;
  ASSERT_TRUE(sim.Start());
  const auto ports = sim.AddPad({.padCode = kPad, .sessionIds = {}, .ports = {}});
  ASSERT_TRUE(ports);
  ConnectionRecord node;
  node.padCode = kPad;
  node.sessionId = std::string("s-") + kPad;
  node.priority = "1,0";
  node.controlNodes.push_back({{sim.Host(), ports->oldTcp}});
  NodesManager::Instance()->SetNode(node);
  play::SetLaunchSources(
      {[] { return false; },
       [](const std::string& padCode) { return NodesManager::Instance()->GetControlListJson(padCode); }});
  struct ForgetNodes {
    ~ForgetNodes() {
      play::SetLaunchSources({});
      NodesManager::Instance()->Clear();
    }
  } forgetNodes;

  auto host = StartHost();
  ASSERT_TRUE(created_) << "the host's window did not report";
  EXPECT_EQ(created_->padCode, kPad);
  Json::Value value;
  ASSERT_TRUE(util::ParseJson(created_->text, value));
  const HWND playWnd = reinterpret_cast<HWND>(static_cast<std::intptr_t>(value["value"].asInt64()));
  EXPECT_TRUE(IsWindow(playWnd));
  ASSERT_TRUE(sim.WaitForSession(kPad, true, kWait));
  // What the pad received; a command is sent again until it did (the window takes frames only once its
  // session is connected).
  auto padGets = [&](const std::function<void()>& send, const std::function<bool(const zu::padsim::Input&)>& match) {
    return zu::testkit::WaitUntil(
        [&] {
          send();
          return sim.WaitForInput(kPad, match, std::chrono::milliseconds(100)).has_value();
        },
        static_cast<double>(kWait.count()));
  };
  using zu::padsim::Input;
  using zu::padsim::InputKind;

  // No payload: the window's screenshot action answers with its rotation.
  size_t from = 0;
  EXPECT_TRUE(Channel()->SendId(kPad, play::kMainScreenshotClick));
  const auto shot = inbox_.WaitFor(play::kHostScreenshot, &from);
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->text, "{\"value\":0}\n");

  // Texts, frames and fixed binary records.
  const std::string clip = "copied 你好";
  EXPECT_TRUE(padGets([&] { Channel()->SendClipboardText(kPad, clip); },
                      [&](const Input& in) { return in.kind == InputKind::Clipboard && in.text == clip; }));
  std::string frame(1382400, '\0');  // a 720p camera frame
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<char>(i * 7);
  EXPECT_TRUE(padGets(
      [&] { Channel()->SendVideo(kPad, 3, frame.data(), static_cast<int>(frame.size())); },
      [&](const Input& in) { return in.kind == InputKind::Video && in.code == 3 && in.dataSize == frame.size(); }));
  const std::string sound(3200, '\x11');
  EXPECT_TRUE(padGets(
      [&] { Channel()->SendAudio(kPad, 1, sound.data(), static_cast<int>(sound.size())); },
      [&](const Input& in) { return in.kind == InputKind::Audio && in.code == 1 && in.dataSize == sound.size(); }));
  EXPECT_TRUE(padGets([&] { Channel()->SendText(kPad, play::kMainTouchEvent, Record(0, 100, 200, 0, 0.5f)); },
                      [](const Input& in) {
                        return in.kind == InputKind::Touch && in.action == 0 && in.points.size() == 1 &&
                               in.points[0].x == 100 && in.points[0].y == 200;
                      }));
  EXPECT_TRUE(padGets([&] { Channel()->SendText(kPad, play::kMainKeyEvent, Record(0, 158)); },
                      [](const Input& in) { return in.kind == InputKind::Key && in.action == 0 && in.code == 158; }));
  EXPECT_TRUE(padGets([&] { Channel()->SendText(kPad, play::kMainAccelerometer, Record(0.25f, -1.5f, 9.75f)); },
                      [](const Input& in) {
                        return in.kind == InputKind::Accelerometer && in.values.size() == 3 && in.values[0] == 0.25 &&
                               in.values[1] == -1.5 && in.values[2] == 9.75;
                      }));
  EXPECT_TRUE(padGets([&] { Channel()->SendText(kPad, play::kMainLocation, Record(113.5f, 22.25f)); },
                      [](const Input& in) {
                        return in.kind == InputKind::Location && in.values.size() >= 2 && in.values[0] == 113.5 &&
                               in.values[1] == 22.25;
                      }));

  // A switch to the next pad answers 26 on the old pad's slots, so its mappings go; the window then plays
  // the new pad, and the host talks on the slots the main side made for it.
  PadInfo next;
  next.padCode = kNextPad;
  next.padId = 4243;
  next.padName = "Pad two";
  PadDataManager::Instance()->AddPad(1, next);
  ASSERT_TRUE(Channel()->MapDevMemory(kNextPad));
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainSwitchDev, play::BuildLaunchParams({kNextPad}, records_)));
  const auto removed = inbox_.WaitFor(play::kHostRemoveMap, &from);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->padCode, kPad);
  Channel()->RemoveMemoryMap(kPad);
  // Without a session for the new pad the window asks for one, on the new pad's slots.
  const auto asked = inbox_.WaitFor(play::kHostNeedSession, &from);
  ASSERT_TRUE(asked);
  EXPECT_EQ(asked->padCode, kNextPad);
  EXPECT_TRUE(Channel()->SendId(kNextPad, play::kMainScreenshotClick));
  const auto nextShot = inbox_.WaitFor(play::kHostScreenshot, &from);
  ASSERT_TRUE(nextShot);
  EXPECT_EQ(nextShot->padCode, kNextPad);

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
    zu::testkit::WaitUntil(slotFree, static_cast<double>(kWait.count()));
    const play::PlayPackage p(id, kPad, "forged");
    std::memcpy(slot.View(), p.Bytes(), play::kFlagOffset);
    std::memcpy(slot.View() + play::kFlagOffset + 1, p.Bytes() + play::kFlagOffset + 1,
                p.TotalLength() - play::kFlagOffset - 1);
    std::memcpy(slot.View() + play::kTotalLengthOffset, &badTotal, 4);
    std::atomic_ref<std::uint8_t>(slot.View()[play::kFlagOffset]).store(0);
    slot.Wake().Notify();
    // Taken (and dropped) by the reader: the slot is free again.
    EXPECT_TRUE(zu::testkit::WaitUntil(slotFree, static_cast<double>(kWait.count())));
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
  EXPECT_TRUE(Channel()->SendId(kPad, play::kMainScreenshotClick));
  EXPECT_TRUE(inbox_.WaitFor(play::kHostScreenshot));
  EXPECT_FALSE(inbox_.Has(play::kHostText));
  EXPECT_EQ(host->WaitExit(0), -1);
}

TEST_F(PlayChannelTest, TheHostEndsWithTheMainWindow) {
  auto host = StartHost();
  ASSERT_TRUE(created_);
  DestroyWindow(main_.hwnd);
  const std::uint64_t start = zu::win::clock::NowMs();
  EXPECT_TRUE(inbox_.WaitFor(play::kHostWndDestroyed));
  EXPECT_EQ(host->WaitExit(), 0);
  // Timer 21094 looks every 100 ms; the rest is the process ending, slower in an instrumented build.
  EXPECT_LT(zu::win::clock::NowMs() - start, 2000u * zu::testkit::kDeadlineFactor);
}

// The host's window from its creation report.
HWND PlayWindowOf(const std::optional<Received>& created) {
  Json::Value value;
  if (!created || !util::ParseJson(created->text, value)) return nullptr;
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(value["value"].asInt64()));
}

TEST_F(PlayChannelTest, TheHostsWindowTakesTheRunTimeCommandsAndAnswersThroughItsSlots) {
  // An iOS pad of grade 1: the window asks for its advert once its pad information names the system.
  PadInfo ios;
  ios.padCode = kPad;
  ios.padId = 4242;
  ios.padGrade = "1";
  PadDataManager::Instance()->Clear();
  PadDataManager::Instance()->AddPad(1, ios);
  auto host = StartHost();
  ASSERT_TRUE(created_);
  size_t from = 0;
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainPadInfo, "{\"padType\":\"IOS\"}"));
  const auto askedAd = inbox_.WaitFor(play::kHostIosAd, &from);
  ASSERT_TRUE(askedAd);
  EXPECT_TRUE(askedAd->text == "{\"value\":0}\n" || askedAd->text == "{\"value\":1}\n") << askedAd->text;

  // The deep-reboot answer comes back as the window's result, as it was sent.
  const std::string answer = "{\"depthInfoIds\":\"d7\",\"migrationReceipt\":\"\"}";
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainDeepReboot, answer));
  const auto result = inbox_.WaitFor(play::kHostDeepRebootResult, &from);
  ASSERT_TRUE(result);
  EXPECT_EQ(result->text, answer);

  // Advert answers and hot keys, readable or not, leave the host answering in order.
  for (const char* text : {"{\"text\":\"ad\"}", "{\"text\":", ""})
    EXPECT_TRUE(Channel()->SendText(kPad, play::kMainIosAdAnswer, text));
  for (const char* text : {"{\"hotkeyDevFront\":\"Alt+1\",\"hotKeyDevNext\":\"Alt+2\"}", "[", ""})
    EXPECT_TRUE(Channel()->SendText(kPad, play::kMainHotKeyInfo, text));
  EXPECT_TRUE(Channel()->SendId(kPad, play::kMainScreenshotClick));
  EXPECT_TRUE(inbox_.WaitFor(play::kHostScreenshot, &from));

  // Macro mode on ("5") and off ("0") again: the window closes when asked.
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainMacroMode, "5"));
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainMacroMode, "0"));
  EXPECT_TRUE(Channel()->SendId(kPad, play::kMainScreenshotClick));  // both taken before the close
  EXPECT_TRUE(inbox_.WaitFor(play::kHostScreenshot, &from));
  PostMessageW(PlayWindowOf(created_), WM_CLOSE, 0, 0);
  EXPECT_TRUE(inbox_.WaitFor(play::kHostWndDestroyed, &from));
  EXPECT_EQ(host->WaitExit(), 0);
}

TEST_F(PlayChannelTest, AHostWhosePadRunsAMacroKeepsItsWindowWhenAskedToClose) {
  auto host = StartHost();
  ASSERT_TRUE(created_);
  const HWND playWnd = PlayWindowOf(created_);
  size_t from = 0;
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainMacroMode, "1x"));  // no number: dropped
  EXPECT_TRUE(Channel()->SendText(kPad, play::kMainMacroMode, "1"));
  EXPECT_TRUE(Channel()->SendId(kPad, play::kMainScreenshotClick));
  ASSERT_TRUE(inbox_.WaitFor(play::kHostScreenshot, &from));
  PostMessageW(playWnd, WM_CLOSE, 0, 0);
  // The window tells the user and stays; the host runs on.
  EXPECT_EQ(host->WaitExit(1000), -1);
  EXPECT_TRUE(IsWindow(playWnd));
  EXPECT_FALSE(inbox_.Has(play::kHostWndDestroyed));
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

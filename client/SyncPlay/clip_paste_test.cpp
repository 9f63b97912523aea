// Pastes from the clipboard windows reaching simulated pads: through real
// play hosts over the play channel, and in group control through the
// master's in-process window and the group's sessions, with the paste note.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>

#include "SyncPlay/simulated_pad_nodes.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/window_hooks.h"
#include "PlayerManager/ClipBoard/clip_texts.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "PlayerManager/launch_params.h"
#include "PlayerManager/nodes_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "PlayerManager/stand_in_main_window.h"
#include "SharedMemory/msg_mgr.h"
#include "SyncPlay/clip_paste_to_pads.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "controls/control_factory.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UIList.h"
#include "duilib/UIlib.h"
#include "padsim/simulator.h"
#include "wait_until.h"
#include "win/window.h"

namespace {

using namespace std::chrono_literals;
using zu::padsim::InputKind;
using zu::testkit::PumpUntil;

// The device list as group control sees it: every pad online once its session is.
class DeviceList : public PlayConnectListener {
 public:
  bool QualityFlag() override { return false; }
  std::vector<std::string> VisiblePads() override { return {}; }
  void OnConnectState(const std::string& padCode, int state, int) override {
    std::lock_guard<std::mutex> lock(lock_);
    online[padCode] = state == 0;
  }
  void OnSyncStopped() override {}
  std::string MainPadCode() override { return main; }
  bool Online(const std::string& pad) {
    std::lock_guard<std::mutex> lock(lock_);
    return online[pad];
  }
  std::string main;

 private:
  std::mutex lock_;
  std::map<std::string, bool> online;
};

class ClipPasteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMessageWindow::Instance();
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(::Utf8ToWide(ZU_SKIN_SOURCE_DIR).c_str());
    RegisterCustomControls();
    ASSERT_TRUE(sim_.Start());
    UserRecord u;
    u.userId = 778;
    CDataManager::Instance()->SetUserRecord(u);
    mainWindow_.emplace();
    main_ = mainWindow_->hwnd;
    play::PlayWndHooks hooks;
    hooks.gatherPlayInfo = [this](const std::string& pad, const std::string& status, const std::string&) {
      std::lock_guard<std::mutex> lock(statusLock_);
      playStatus_[pad] = status;
    };
    PlayShowWnd::Instance()->Install(hooks);
    PlayWndMgr::Instance()->SetHooks(hooks);
    SetClipPasteTarget(&target_);
  }
  void TearDown() override {
    SetClipPasteTarget(nullptr);
    auto* mgr = PlayWndMgr::Instance();
    for (const auto& pad : pads_)
      if (DWORD pid = mgr->HostProcessId(pad)) ::kill(static_cast<pid_t>(pid), SIGKILL);
    EXPECT_TRUE(PumpUntil(
        [&] {
          for (const auto& pad : pads_)
            if (mgr->HostProcessId(pad)) return false;
          return true;
        },
        20));
    mgr->Deactivate();
    MsgMgr::Instance()->RemoveAll();
    for (const auto& pad : pads_) {
      mgr->RemoveWnd(pad);
      mgr->Records().Remove(pad);
    }
    zu::testkit::PumpUntil([] { return false; }, 0.2);  // the play show windows' closing tasks
    mgr->SetHooks({});
    play::SetLaunchSources({});
    mainWindow_.reset();
    NodesManager::Instance()->Clear();
    PadDataManager::Instance()->Clear();
    sim_.Stop();
  }

  // Simulated pads with their connection records, in the pad store.
  void AddPads(int count) {
    for (int i = 0; i < count; ++i) {
      const std::string code = "CP" + std::to_string(next_);
      ASSERT_TRUE(grouptest::AddSimulatedPadNode(sim_, code));
      PadInfo pad;
      pad.padCode = code;
      pad.padName = "Pad " + code;
      pad.padId = 6000000000 + next_++;
      PadDataManager::Instance()->AddPad(1, pad);
      pads_.push_back(code);
    }
  }
  static PadInfo Pad(const std::string& code) {
    PadInfo pad;
    PadDataManager::Instance()->GetPadByCode(pad, code);
    return pad;
  }
  // The first text the pad got on its clipboard; in-process windows run on this thread meanwhile.
  std::optional<std::string> ClipboardOf(const std::string& pad, double seconds = 20) {
    std::optional<std::string> text;
    PumpUntil(
        [&] {
          for (const auto& in : sim_.Inputs(pad))
            if (in.kind == InputKind::Clipboard) text = in.text;
          return text.has_value();
        },
        seconds);
    return text;
  }
  // What the paste note shows per pad code.
  static std::map<std::string, std::wstring> NoteResults() {
    std::map<std::string, std::wstring> out;
    HWND note = PlayShowWnd::Instance()->NoteWindow();
    auto* pm = note ? DuiLib::CPaintManagerUI::FromWindow(note) : nullptr;
    auto* list = pm ? dynamic_cast<DuiLib::CListUI*>(pm->FindControl(_T("list_result"))) : nullptr;
    for (int i = 0; list && i < list->GetCount(); ++i) {
      auto* row = dynamic_cast<DuiLib::CContainerUI*>(list->GetItemAt(i));
      DuiLib::CControlUI* result = row ? row->FindSubControl(_T("lab_result")) : nullptr;
      if (result) out[::W2U(row->GetUserData().GetData())] = result->GetText().GetData();
    }
    return out;
  }

  // A host's window has its session once it reports play status "2".
  bool HostPlaying(const std::string& pad) {
    std::lock_guard<std::mutex> lock(statusLock_);
    return playStatus_[pad] == "2";
  }

  zu::padsim::Simulator sim_;
  std::mutex statusLock_;
  std::map<std::string, std::string> playStatus_;
  std::set<std::int64_t> checked_;
  ClipPasteToPads target_{[this](std::int64_t padId) { return checked_.count(padId) > 0; }};
  std::vector<std::string> pads_;
  std::optional<playtest::StandInMainWindow> mainWindow_;
  HWND main_ = nullptr;
  int next_ = 1;
};

TEST_F(ClipPasteTest, APasteReachesThePadThroughItsPlayHost) {
  AddPads(2);
  play::SetLaunchSources({[] { return false; },
                          [](const std::string& code) { return NodesManager::Instance()->GetControlListJson(code); }});
  auto* mgr = PlayWndMgr::Instance();
  mgr->SetHostProgram(ZU_PLAY_HOST);
  mgr->Activate();
  for (const auto& pad : pads_) {
    mgr->Play(Pad(pad));
    // The window has its session, and the session is online: the pad heard from it. A host process starts
    // slowly on a loaded machine; the waits end as soon as it plays.
    ASSERT_TRUE(PumpUntil([&] { return HostPlaying(pad); }, 40)) << pad;
    ASSERT_TRUE(sim_.WaitForInput(pad, InputKind::SdkInformation, 40s)) << pad;
  }
  ClipPasteTarget* target = GetClipPasteTarget();
  ASSERT_EQ(target, &target_);
  EXPECT_FALSE(target->IsSyncPlaying());

  // One pad; then line by line outside group control, which is that pad's first line.
  EXPECT_TRUE(target->SendClipBoardText(pads_[0], "剪贴板里的一段话"));
  EXPECT_EQ(ClipboardOf(pads_[0]), "剪贴板里的一段话");
  sim_.ClearInputs(pads_[0]);
  EXPECT_TRUE(target->SendClipBoardTextOrder({{pads_[1], "第一行"}}));
  EXPECT_EQ(ClipboardOf(pads_[1]), "第一行");
  EXPECT_FALSE(ClipboardOf(pads_[0], 0));

  // A pad without a host cannot be reached, and says so.
  EXPECT_FALSE(target->SendClipBoardText("NOHOST", "x"));
}

// Group control with the master's window in this process, ended even when a check fails.
class InProcessGroup {
 public:
  explicit InProcessGroup(DeviceList& list) {
    auto* group = YunPlayManager::Instance();
    group->SetListener(&list);
    group->SetSyncMode(true);
    play::SetLaunchSources(
        {[] { return true; },
         [](const std::string& code) { return NodesManager::Instance()->GetControlListJson(code); }});
    group->SetInProcessHandler(&wnds, ZU_SKIN_SOURCE_DIR, nullptr);
    group->Attach();
  }
  ~InProcessGroup() {
    for (const auto& [code, hwnd] : PlayWndMgr::Instance()->GetWnds())
      if (IsWindow(hwnd)) DestroyWindow(hwnd);
    EXPECT_TRUE(PumpUntil([&] { return wnds.GetAmount() == 0; }));
    auto* group = YunPlayManager::Instance();
    group->StopAll();
    group->WaitStopped();
    group->SetInProcessHandler(nullptr, "", nullptr);
    group->SetListener(nullptr);
    group->SetSyncMode(false);
  }
  SyncPlayWndMgr wnds;
};

TEST_F(ClipPasteTest, LineByLineInGroupControlReachesEachCheckedPadAndTheNoteShowsIt) {
  auto* group = YunPlayManager::Instance();
  DeviceList list;
  AddPads(4);
  const std::string master = pads_[0];
  list.main = master;
  InProcessGroup inProcess(list);
  SyncPlayWndMgr& wnds = inProcess.wnds;
  group->StartGroup(master, pads_);
  for (size_t i = 1; i < pads_.size(); ++i) ASSERT_TRUE(PumpUntil([&] { return list.Online(pads_[i]); }, 20));
  PlayWndMgr::Instance()->Play(Pad(master));
  ASSERT_TRUE(PumpUntil([&] { return wnds.IsDevConnected(Pad(master).padId); }, 20));
  // The master's window brings the paste note, made hidden.
  ASSERT_TRUE(PumpUntil([] { return PlayShowWnd::Instance()->NoteWindow() != nullptr; }));
  PlayShowWnd::Instance()->NoteInit();
  ASSERT_TRUE(PumpUntil([&] { return NoteResults().size() == pads_.size(); }));
  EXPECT_FALSE(IsWindowVisible(PlayShowWnd::Instance()->NoteWindow()));

  // The third pad is not checked: it gets no line.
  for (const std::string& pad : {pads_[0], pads_[1], pads_[3]}) checked_.insert(Pad(pad).padId);
  EXPECT_TRUE(target_.IsSyncPlaying());
  EXPECT_EQ(target_.CheckedPadCodes(), (std::vector<std::string>{pads_[0], pads_[1], pads_[3]}));
  EXPECT_TRUE(target_.SendClipBoardTextOrder({{pads_[0], "一"}, {pads_[1], "二"}, {pads_[3], "三"}}));
  EXPECT_EQ(ClipboardOf(pads_[0]), "一");
  EXPECT_EQ(ClipboardOf(pads_[1]), "二");
  EXPECT_EQ(ClipboardOf(pads_[3]), "三");
  EXPECT_FALSE(ClipboardOf(pads_[2], 0));

  const std::wstring ok = clip_texts::Text("id_text_paste_successful");
  const std::wstring none = clip_texts::Text("id_text_no_content");
  const std::wstring failed = clip_texts::Text("id_text_paste_failed");
  ASSERT_TRUE(PumpUntil([&] { return NoteResults()[pads_[3]] == ok; }));
  EXPECT_TRUE(IsWindowVisible(PlayShowWnd::Instance()->NoteWindow()));
  auto shown = NoteResults();
  EXPECT_EQ(shown[pads_[0]], ok);
  EXPECT_EQ(shown[pads_[1]], ok);
  EXPECT_EQ(shown[pads_[2]], none);

  // A copy the pad refused afterwards turns its row to failed.
  ASSERT_TRUE(sim_.SendCopyResult(pads_[1], 1));
  EXPECT_TRUE(PumpUntil([&] { return NoteResults()[pads_[1]] == failed; }));
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdio>
#include <vector>
#include <functional>
#include <fstream>
#include <string>

#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_settings.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/player_data_helper.h"
#include "playkit/Play/play_test_support.h"
#include "playkit/PlayerManager/yun_player.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "playkit/VideoRecorder/mp4_probe.h"
#include "duilib/testing/Driver.h"
#include "win/paths.h"

namespace {

using namespace playtest;
namespace fs = std::filesystem;
namespace padsim = zu::padsim;
using DuiLib::testing::Driver;

// Also notes the tool-bar callbacks with their arguments.
class ToolHandler : public RecordingHandler {
 public:
  void OnSendScreenshot(int rotation) override { calls.push_back("screenshot " + std::to_string(rotation)); }
  void OnSendOnClipBoardClick(std::int64_t padId, int direction) override {
    calls.push_back("clipboard " + std::to_string(padId) + " " + std::to_string(direction));
  }
  void OnSendGetNextPadInfo(bool next) override { calls.push_back(next ? "next pad" : "previous pad"); }
  void OnSendDeepReboot(std::int64_t padId) override { calls.push_back("restart " + std::to_string(padId)); }
  void OnSendPadIds(std::int64_t padId) override { calls.push_back("gps " + std::to_string(padId)); }
  void OnReqSSHInfo() override { calls.push_back("ssh"); }
  void OnSendReset() override { calls.push_back("reset"); }
  void OnSendListKeyMapping(int) override { calls.push_back("OnSendListKeyMapping"); }
  bool Reported(const std::string& line) const {
    return std::find(reports.begin(), reports.end(), line) != reports.end();
  }
};

class PlayButtons : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(sim_.Start()); }

  std::string Pad(const std::string& extra = "") {
    auto ports = sim_.AddPad({.padCode = code_, .sessionIds = {"sess-" + code_}, .ports = {}});
    EXPECT_TRUE(ports);
    return LaunchText(code_, ControlList(ports.value_or(padsim::PadPorts{}), code_, "sess-" + code_, "1"), extra);
  }
  bool Connected(OpenWindow& w) {
    return PumpUntil([&] { return w->Session() && w->Session()->connected.load(); });
  }
  bool PadGotKey(int action, int code) {
    return sim_
        .WaitForInput(
            code_,
            [&](const padsim::Input& in) {
              return in.kind == padsim::InputKind::Key && in.action == action && in.code == code;
            },
            5s)
        .has_value();
  }

  padsim::Simulator sim_;
  ToolHandler handler_;
  std::string code_;
};

TEST_F(PlayButtons, ToolBarAndMoreBarItemsDoTheirJob) {
  code_ = "WB1";
  OpenWindow w(handler_, Pad());
  ASSERT_TRUE(Connected(w));
  w->ShowRightBar(true);
  w->RelayoutBars();
  Driver d(w.Hwnd());
  ASSERT_TRUE(w->ToolBar());
  // 704 high: ten items fit, the other five wait in the more bar.
  ASSERT_EQ(w->ToolBar()->ShownNames().size(), 11u);
  ASSERT_EQ(w->MoreBar()->Names().size(), 5u);

  ASSERT_TRUE(d.Click(L"btn_vol_add"));
  EXPECT_TRUE(PadGotKey(3, 115));
  ASSERT_TRUE(d.Click(L"btn_vol_sub"));
  EXPECT_TRUE(PadGotKey(3, 114));
  ASSERT_TRUE(d.Click(L"btn_req_screenshot"));
  ASSERT_TRUE(d.Click(L"btn_open_clipboard"));
  ASSERT_TRUE(d.Click(L"btn_req_restart"));
  ASSERT_TRUE(d.Click(L"btn_req_gps"));
  EXPECT_TRUE(handler_.Saw("screenshot 0"));
  EXPECT_TRUE(handler_.Saw("clipboard 7001 0"));
  EXPECT_TRUE(handler_.Saw("restart 7001"));
  EXPECT_TRUE(handler_.Saw("gps 7001"));
  // A factory reset goes only once confirmed.
  DuiLib::testing::AnswerNextModal(L"btn_cancer");
  ASSERT_TRUE(d.Click(L"btn_req_recovery"));
  EXPECT_FALSE(handler_.Saw("reset"));
  DuiLib::testing::AnswerNextModal(L"btn_ok");
  ASSERT_TRUE(d.Click(L"btn_req_recovery"));
  EXPECT_TRUE(handler_.Saw("reset"));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  ASSERT_TRUE(d.Click(L"btn_dev_shake"));
  EXPECT_TRUE(sim_.WaitForInput(code_, padsim::InputKind::Accelerometer, 5s));

  // The hovered button's text beside it.
  ASSERT_TRUE(d.Hover(L"btn_req_screenshot"));
  ASSERT_TRUE(w->ToolTips());
  EXPECT_TRUE(IsWindowVisible(w->ToolTips()->GetHWND()));
  EXPECT_EQ(w->ToolTips()->Text(), DuiLib::CDuiString(L"截图"));

  // The more bar opens from the last button; its rows act like the bar's buttons.
  const HWND more = w->MoreBar()->GetHWND();
  ASSERT_TRUE(d.Click(L"btn_open_more"));
  ASSERT_TRUE(IsWindowVisible(more));
  std::filesystem::create_directories(ZU_PNG_DIR);
  EXPECT_TRUE(d.SavePng(std::string(ZU_PNG_DIR) + "/play_toolbar.png"));
  EXPECT_TRUE(Driver(more).SavePng(std::string(ZU_PNG_DIR) + "/play_more_bar.png"));
  ASSERT_TRUE(Driver(more).Click(L"btn_play_next_dev"));
  EXPECT_FALSE(IsWindowVisible(more));
  EXPECT_TRUE(handler_.Saw("next pad"));
  ASSERT_TRUE(d.Click(L"btn_open_more"));
  ASSERT_TRUE(Driver(more).Click(L"btn_req_ssh"));
  EXPECT_TRUE(handler_.Saw("ssh"));

  // The right bar's navigation keys are complete presses with their reports.
  const std::string state = "{\"fullScreen\":0,\"padCode\":\"WB1\",\"padType\":\"Android\"}";
  ASSERT_TRUE(d.Click(L"home"));
  EXPECT_TRUE(PadGotKey(3, 172));
  ASSERT_TRUE(d.Click(L"back_btn"));
  EXPECT_TRUE(PadGotKey(3, 158));
  ASSERT_TRUE(d.Click(L"task_btn"));
  EXPECT_TRUE(PadGotKey(3, 122));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_home_click " + state));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_back_click " + state));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_task_click " + state));

  ASSERT_TRUE(d.Click(L"top_btn"));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_fix_click {\"result\":\"on\"}"));
  EXPECT_EQ(d.Find(L"top_btn")->GetBkImage(), DuiLib::CDuiString(L"PlayUI/img/zd-sel.png"));
  ASSERT_TRUE(d.Click(L"top_btn"));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_fix_click {\"result\":\"off\"}"));
  ASSERT_TRUE(d.Click(L"btn_extend"));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_fold_click {\"result\":\"off\"}"));
  EXPECT_FALSE(d.Find(L"vlay_right_bar")->IsVisible());

  ASSERT_TRUE(d.Click(L"lab_padCode"));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_num_click "));
  EXPECT_EQ(Tool::ClipBoard::Instance()->GetClipboardText(), L"WB1");
  ASSERT_TRUE(d.Click(L"close_btn"));
  EXPECT_TRUE(handler_.Reported("padxfcdialog_close_click "));
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));
}

TEST_F(PlayButtons, RecordingStartedPausedAndKeptIsAnMp4) {
  code_ = "WR1";
  const fs::path videos = zu::win::paths::ToLinux(Tool::Path::Instance()->GetVideoPath());
  for (const auto& e : fs::directory_iterator(videos))
    if (e.path().filename().string().rfind(code_ + "_", 0) == 0) fs::remove(e.path());
  OpenWindow w(handler_, Pad("\"bShowRecord\":1"));
  ASSERT_TRUE(Connected(w));
  Driver d(w.Hwnd());
  auto clock = [&] { return std::wstring(d.Find(L"lab_time")->GetText().GetData()); };

  ASSERT_TRUE(d.Click(L"btn_start_record"));
  EXPECT_TRUE(handler_.Reported("padscreenpage_record_click "));
  EXPECT_TRUE(w->IsRecording());
  EXPECT_FALSE(d.Find(L"hlay_record_start")->IsVisible());
  ASSERT_TRUE(PumpUntil([&] { return clock() == L"00:00:01"; }, 5s));

  ASSERT_TRUE(d.Click(L"btn_pause_record"));
  EXPECT_EQ(d.Find(L"btn_pause_record")->GetBkImage(), DuiLib::CDuiString(L"PlayUI/start_record.png"));
  const std::wstring paused = clock();
  PumpUntil([] { return false; }, 600ms);  // a stretch that the file leaves out
  EXPECT_EQ(clock(), paused);
  ASSERT_TRUE(d.Click(L"btn_pause_record"));
  EXPECT_EQ(d.Find(L"btn_pause_record")->GetBkImage(), DuiLib::CDuiString(L"PlayUI/pause_record.png"));
  ASSERT_TRUE(PumpUntil([&] { return clock() == L"00:00:02"; }, 5s));

  // Stop asks for the name; the suggested one is kept and the window closes.
  DuiLib::testing::AnswerNextModal(L"btn_save");
  ASSERT_TRUE(d.Click(L"btn_stop_record"));
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));

  fs::path kept;
  for (const auto& e : fs::directory_iterator(videos))
    if (e.path().filename().string().rfind(code_ + "_", 0) == 0) kept = e.path();
  ASSERT_FALSE(kept.empty());
  EXPECT_EQ(kept.extension(), ".mp4");
  auto probe = recorder::Probe(kept);
  ASSERT_EQ(probe["error"], "") << "is ffprobe (package ffmpeg) installed?";
  EXPECT_EQ(probe["codec_name"], "h264");
  EXPECT_EQ(probe["width"], "720");
  EXPECT_EQ(probe["height"], "1280");
  const double seconds = std::stod(probe["duration"]);
  EXPECT_GE(seconds, 1.9);  // two seconds shown on the clock, the pause left out
  EXPECT_LT(seconds, 3.0);
  fs::remove(kept);
  // The macro's input entry beside it.
  const fs::path records = zu::win::paths::ToLinux(Tool::Path::Instance()->GetPlayRecordPath());
  for (const auto& e : fs::directory_iterator(records))
    if (e.path().filename().string().rfind(code_ + "_", 0) == 0) fs::remove(e.path());
}

TEST_F(PlayButtons, RecordingIsRefusedWhileTheHostRecordsAndDiscardedWithoutAName) {
  code_ = "WR2";
  OpenWindow w(handler_, Pad("\"bShowRecord\":1"));
  ASSERT_TRUE(Connected(w));
  Driver d(w.Hwnd());
  DataManager::Instance()->recordCount = 1;
  DuiLib::testing::AnswerNextModal(L"btn_close1");
  ASSERT_TRUE(d.Click(L"btn_start_record"));
  EXPECT_FALSE(w->IsRecording());
  EXPECT_FALSE(handler_.Reported("padscreenpage_record_click "));
  DataManager::Instance()->recordCount = 0;

  ASSERT_TRUE(d.Click(L"btn_start_record"));
  ASSERT_TRUE(PumpUntil([&] { return w->Recorder()->ElapsedMs() > 300; }, 5s));
  const std::string temporary = w->Recorder()->TemporaryPath();
  ASSERT_TRUE(fs::exists(temporary));
  DuiLib::testing::AnswerNextModal(L"btn_cancel");
  ASSERT_TRUE(d.Click(L"btn_stop_record"));
  EXPECT_FALSE(fs::exists(temporary));
  EXPECT_TRUE(w.Alive());
  EXPECT_FALSE(w->IsRecording());
  EXPECT_TRUE(d.Find(L"hlay_record_start")->IsVisible());
  EXPECT_EQ(d.Find(L"lab_time")->GetText(), DuiLib::CDuiString(L"00:00:00"));
  EXPECT_EQ(w->Recorder()->State(), recorder::RecorderState::Idle);
  EXPECT_TRUE(w->Recorder()->TemporaryPath().empty());
}

TEST_F(PlayButtons, TheFullScreenTopBarNamesThePadPinsTheWindowAndLeavesFullScreen) {
  code_ = "WF1";
  OpenWindow w(handler_, LaunchText(code_, "", "\"padName\":\"Pad F\""));
  Driver d(w.Hwnd());
  ASSERT_TRUE(d.DoubleClick(L"title_min"));
  ASSERT_TRUE(w->IsFullScreen());
  DuiLib::testing::RunUntilIdle();
  for (auto [label, text] : {std::pair{L"lab_full_padName", L"Pad F"}, {L"lab_full_padCode", L"WF1"}}) {
    DuiLib::CControlUI* c = d.Find(label);
    ASSERT_TRUE(c) << label;
    EXPECT_TRUE(c->IsVisible());
    EXPECT_EQ(std::wstring(c->GetText().GetData()), text);
  }
  ASSERT_TRUE(d.Click(L"top_btn2"));
  EXPECT_TRUE(GetWindowLongW(w.Hwnd(), GWL_EXSTYLE) & WS_EX_TOPMOST);
  for (const wchar_t* pin : {L"top_btn", L"top_btn2"})
    EXPECT_EQ(std::wstring(d.Find(pin)->GetBkImage().GetData()), L"PlayUI/img/zd-sel.png") << pin;
  EXPECT_TRUE(handler_.Reported("padxfcdialog_fix_click {\"result\":\"on\"}"));
  ASSERT_TRUE(d.Click(L"max_btn2"));
  EXPECT_FALSE(w->IsFullScreen());
  EXPECT_TRUE(d.Find(L"title_min")->IsVisible());
}

// A window opened to record a macro keeps its input beside the video: the entry "<name>_<seconds>" of
// the record folder, a line an input, touches also on the 288 x 512 frame.
TEST_F(PlayButtons, AMacroRecordingKeepsItsInputLinesBesideTheVideo) {
  code_ = "WM1";
  const fs::path videos = zu::win::paths::ToLinux(Tool::Path::Instance()->GetVideoPath());
  const fs::path records = zu::win::paths::ToLinux(Tool::Path::Instance()->GetPlayRecordPath());
  auto ofPad = [&](const fs::path& folder) {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(folder))
      if (e.path().filename().string().rfind(code_ + "_", 0) == 0) found.push_back(e.path());
    return found;
  };
  struct RemoveAfter {
    std::function<void()> clean;
    ~RemoveAfter() { clean(); }
  } removeAfter{[&] {
    for (const auto& folder : {videos, records})
      for (const auto& p : ofPad(folder)) fs::remove(p);
  }};
  removeAfter.clean();
  OpenWindow w(handler_, Pad("\"bShowRecord\":1"));
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  Driver d(w.Hwnd());
  ASSERT_TRUE(d.Click(L"btn_start_record"));
  ASSERT_TRUE(w->IsRecording());
  ASSERT_TRUE(d.ClickAt(Driver::CenterOf(w->Video())));
  ASSERT_TRUE(d.Click(L"back_btn"));
  ASSERT_TRUE(PadGotKey(3, 158));
  // A second of video at least.
  ASSERT_TRUE(PumpUntil([&] { return d.Find(L"lab_time")->GetText() == DuiLib::CDuiString(L"00:00:01"); }, 5s));
  DuiLib::testing::AnswerNextModal(L"btn_save");
  ASSERT_TRUE(d.Click(L"btn_stop_record"));
  EXPECT_TRUE(PumpUntil([&] { return !w.Alive(); }, 5s));

  ASSERT_EQ(ofPad(videos).size(), 1u);
  const auto entries = ofPad(records);
  ASSERT_EQ(entries.size(), 1u);
  // The entry is named after the video, with the recording's whole seconds behind the last "_".
  const std::string entry = entries[0].filename().string();
  EXPECT_EQ(entry.substr(0, entry.rfind('_')) + ".mp4", ofPad(videos)[0].filename().string());
  std::ifstream in(entries[0]);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), 3u);
  // Down at the video's centre (the pad's 720 x 1280 frame and the 288 x 512 one), up, then the back key.
  int action = -1, count = -1, x = -1, y = -1, refX = -1, refY = -1;
  ASSERT_EQ(std::sscanf(lines[0].c_str(), "0,%d,%d,%d,%d,%d,%d", &action, &count, &x, &y, &refX, &refY), 6);
  EXPECT_EQ(action, 0);
  EXPECT_EQ(count, 1);
  EXPECT_NEAR(x, 360, 8);
  EXPECT_NEAR(y, 640, 8);
  EXPECT_NEAR(refX, 144, 4);
  EXPECT_NEAR(refY, 256, 4);
  EXPECT_EQ(lines[1].rfind("0,1,0,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2], "1,3,158");
}

TEST_F(PlayButtons, TheModeButtonSwitchesGameKeysAndShowsWhichWayTheyAre) {
  code_ = "WB6";
  OpenWindow w(handler_, Pad());
  ASSERT_TRUE(Connected(w));
  Driver d(w.Hwnd());
  DuiLib::CControlUI* mode = d.Find(L"btn_mode");
  ASSERT_NE(mode, nullptr);
  ASSERT_FALSE(w->KeyMappingOn());
  EXPECT_EQ(mode->GetBkImage(), DuiLib::CDuiString(L"file='PlayUI/img/keySetting/keysingle-d.png' dest='4,4,28,28'"));
  ASSERT_TRUE(d.Click(L"btn_mode"));
  EXPECT_TRUE(w->KeyMappingOn());
  EXPECT_TRUE(handler_.Reported("padkeyboard_report {\"keyboard\":\"on\"}"));
  EXPECT_EQ(mode->GetBkImage(), DuiLib::CDuiString(L"file='PlayUI/img/keySetting/keysingle.png' dest='4,4,28,28'"));
  EXPECT_EQ(mode->GetToolTip(), DuiLib::CDuiString(playkit::PlayText(L"id_text_key_mode_on").c_str()));
  // Game keys on without a mapping held: the pad's mapping is asked for.
  EXPECT_TRUE(handler_.Saw("OnSendListKeyMapping"));
  ASSERT_TRUE(d.Click(L"btn_mode"));
  EXPECT_FALSE(w->KeyMappingOn());
  EXPECT_TRUE(handler_.Reported("padkeyboard_report {\"keyboard\":\"off\"}"));
  EXPECT_EQ(mode->GetBkImage(), DuiLib::CDuiString(L"file='PlayUI/img/keySetting/keysingle-d.png' dest='4,4,28,28'"));
}

TEST_F(PlayButtons, AMoreBarLeftOpenOpensInTheNextWindowAndOneClosedDoesNot) {
  code_ = "WB7";
  PlayerDataHelper settings;
  struct Forget {
    PlayerDataHelper& settings;
    ~Forget() { settings.SaveMoreBarState(-1); }
  } forget{settings};
  {
    OpenWindow w(handler_, Pad());
    ASSERT_TRUE(Connected(w));
    ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
    DuiLib::testing::RunUntilIdle();
    EXPECT_FALSE(IsWindowVisible(w->MoreBar()->GetHWND()));
    ASSERT_TRUE(Driver(w.Hwnd()).Click(L"btn_open_more"));
    ASSERT_TRUE(IsWindowVisible(w->MoreBar()->GetHWND()));
    PostMessageW(w.Hwnd(), WM_CLOSE, 0, 0);  // closed with the list open
    DuiLib::testing::RunUntilIdle();
  }
  EXPECT_EQ(settings.ReadMoreBarState(), 1);
  code_ = "WB8";
  {
    OpenWindow w(handler_, Pad());
    ASSERT_TRUE(Connected(w));
    ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
    const HWND more = w->MoreBar()->GetHWND();
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(more); }));
    // An item chosen closes the list; the window ends without it.
    ASSERT_TRUE(Driver(more).Click(L"btn_req_ssh"));
    EXPECT_FALSE(IsWindowVisible(more));
    PostMessageW(w.Hwnd(), WM_CLOSE, 0, 0);
    DuiLib::testing::RunUntilIdle();
  }
  EXPECT_EQ(settings.ReadMoreBarState(), 0);
  code_ = "WB9";
  OpenWindow w(handler_, Pad());
  ASSERT_TRUE(Connected(w));
  ASSERT_TRUE(WaitForVideo(sim_, code_, w, false));
  DuiLib::testing::RunUntilIdle();
  EXPECT_FALSE(IsWindowVisible(w->MoreBar()->GetHWND()));
}
}  // namespace

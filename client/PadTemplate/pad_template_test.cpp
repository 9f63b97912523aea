// Templates against the demo service: the progress rows a poll turns into records, a template made of a
// pad, and a copy onto 30 pads with two failures and their retry, as the windows show them.
#include <gtest/gtest.h>

#include <json/json.h>

#include <chrono>
#include <list>
#include <memory>
#include <vector>

#include "NetCore/data_manager.h"
#include "NetCore/service_data_manage.h"
#include "PadStore/pad_data_manager.h"
#include "PadTemplate/batch_copy_ui.h"
#include "PadTemplate/copy_dialogs.h"
#include "PadTemplate/make_template_ui.h"
#include "PadTemplate/pad_task_ui.h"
#include "PadTemplate/pad_template_manager.h"
#include "PadTemplate/template_records.h"
#include "RequestRecord/window_hooks.h"
#include "Util/message_window.h"
#include "Util/ui/ui_helpers.h"
#include "Util/window_messages.h"
#include "app/shell_test_env.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using zu::testkit::PumpUntil;

namespace {

// The main window as the template windows see it: it takes the records they post.
struct MainWindow : CWindowWnd {
  LPCTSTR GetWindowClassName() const override { return _T("ZuTemplateTestMain"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kMsgTemplateProgress) {
      progress.emplace_back(reinterpret_cast<TemplateProgressRecord*>(wParam));
      return 0;
    }
    if (msg == kMsgCopyTaskFound) {
      tasks.emplace_back(reinterpret_cast<CopyTaskRecord*>(wParam));
      return 0;
    }
    if (msg == kMsgCopyProgress) {
      notices.emplace_back(reinterpret_cast<CopyProgressNotice*>(wParam));
      return 0;
    }
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
  }
  std::vector<std::unique_ptr<TemplateProgressRecord>> progress;
  std::vector<std::unique_ptr<CopyTaskRecord>> tasks;
  std::vector<std::unique_ptr<CopyProgressNotice>> notices;
};

std::wstring Text(CControlUI* c) { return c ? std::wstring(c->GetText().GetData()) : L"(none)"; }

class PadTemplateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    InstallUiKitLanguageBridge();
    zu::win::clock::UseManualClock();
    session = peer.SignInDemoUser();
    main.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 800, 600);
    net::SetMainWindow(main.GetHWND());
  }
  void TearDown() override {
    PadTemplateManager::Instance()->Shutdown();
    PadTemplateManager::Instance()->SetPollInterval(5);
    for (int64_t id : PadTemplateManager::Instance()->WatchedPads()) PadTemplateManager::Instance()->UnwatchPad(id);
    if (PadBatchCopyUI* w = PadTemplateManager::Instance()->CopyWindow()) ::DestroyWindow(w->GetHWND());
    ui_test::RunUntilIdle();
    net::SetMainWindow(nullptr);
    if (::IsWindow(main.GetHWND())) ::DestroyWindow(main.GetHWND());
    CDataManager::Instance()->Reset();
    zu::win::clock::UseRealClock();
  }
  std::vector<PadInfo> Pads(size_t count) {
    std::vector<PadInfo> out;
    for (const auto& p : peer.Service().Model().Pads(peer.DemoUserId())) {
      if (out.size() == count) break;
      PadInfo pad;
      pad.padId = p.padId;
      pad.padCode = p.padCode;
      pad.padName = p.padName;
      pad.padType = p.padType;
      pad.romVersion = p.romVersion;
      out.push_back(pad);
    }
    return out;
  }
  // Advances the layer's clock (the window's timer) and waits for the service's answer to reach it.
  void Tick(const std::function<bool()>& done) {
    ui_test::AdvanceClock(5000, 1000);
    ASSERT_TRUE(PumpUntil(done));
  }

  shelltest::ServicePeer peer;
  zu::demo::Session session;
  MainWindow main;
};

TEST(TemplateProgressRows, EndAtOneHundredOrAFailureStateAndSkipRowsWithoutAPad) {
  struct Case {
    const char* row;
    bool read, ended;
    int progress;
    const char* failReason;
  } cases[] = {
      {R"({"userPadId":7,"state":100,"progress":40})", true, true, 100, ""},
      {R"({"userPadId":7,"state":10,"progress":100})", true, true, 100, ""},
      {R"({"userPadId":7,"state":10,"progress":-5})", true, false, 0, ""},
      {R"({"userPadId":7,"state":31,"progress":60})", true, true, 60, "制作失败（31）"},
      {R"({"userPadId":7,"state":90,"progress":60})", true, true, 60, "制作失败（90）"},
      {R"({"userPadId":7,"state":91,"progress":3,"failReason":"磁盘满"})", true, true, 3, "磁盘满"},
      {R"({"userPadId":7,"state":12,"progress":"50"})", true, false, 0, ""},  // a text is no number
      {R"({"userPadId":0,"state":100})", false, false, 0, ""},
      {R"({"state":100})", false, false, 0, ""},
      {R"([7])", false, false, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    Json::Value row;
    ASSERT_TRUE(Json::Reader().parse(c.row, row));
    TemplateProgressRecord record;
    ASSERT_EQ(padtemplate::ReadProgressRow(row, record), c.read);
    if (!c.read) continue;
    EXPECT_EQ(padtemplate::SettleProgress(record), c.ended);
    EXPECT_EQ(record.progress, c.progress);
    EXPECT_EQ(record.failReason, c.failReason);
  }
  EXPECT_EQ(padtemplate::JoinIds({7, -1, 12}), "7,12");
  EXPECT_EQ(padtemplate::JoinIds({}), "");
}

TEST_F(PadTemplateTest, TheCopyConfirmationCountsDownAndTheErrorBoxNamesTheCode) {
  PadCopyConfirmUI confirm(main.GetHWND(), 1, "VM1");
  ::ShowWindow(confirm.GetHWND(), SW_SHOW);
  ui_test::Driver d(confirm.GetHWND());
  auto* button = d.Find(L"confirm_btn");
  ASSERT_NE(button, nullptr);
  EXPECT_FALSE(button->IsEnabled());
  ui_test::AdvanceClock(1000, 100);
  EXPECT_EQ(Text(button), L"确定(4)");
  EXPECT_FALSE(button->IsEnabled());
  ui_test::AdvanceClock(4000, 100);
  EXPECT_EQ(Text(button), L"确定");
  EXPECT_TRUE(button->IsEnabled());
  ::DestroyWindow(confirm.GetHWND());

  PadTemplateErrorUI error(main.GetHWND(), L"暂无可用复制模板", -1, L"此设备无法用于制作复制模板");
  ui_test::Driver e(error.GetHWND());
  EXPECT_EQ(Text(e.Find(L"title_label")), L"暂无可用复制模板");
  EXPECT_EQ(Text(e.Find(L"content_eidt")), L"此设备无法用于制作复制模板（error -1）");
  ::DestroyWindow(error.GetHWND());
}

TEST_F(PadTemplateTest, ACopyFromOnePadRefusedByItsCheckShowsWhyAndTheLastRowRemovedClosesTheCopy) {
  PadTemplateManager* manager = PadTemplateManager::Instance();
  std::vector<std::pair<std::wstring, std::wstring>> boxes;
  ui_test::WatchModals([&](CWindowWnd* w) {
    ui_test::Driver d(w->GetHWND());
    boxes.emplace_back(Text(d.Find(L"title_label")), Text(d.Find(L"content_eidt")));
  });
  std::list<PadCopyCheckData> checks;
  ui_test::AnswerNextModal(L"confirm_btn");
  manager->StartCopyFromTemplate("VM1", 1, 7001, &checks);
  PadCopyCheckData refused;
  refused.padCode = "VM1";
  refused.code = 1106232;
  refused.errorMsg = "系统版本不一致";
  checks.push_back(refused);
  ui_test::AnswerNextModal(L"confirm_btn");
  manager->StartCopyFromTemplate("VM1", 1, 7001, &checks);
  checks.front().padCode = "VM2";  // an answer for another pad opens nothing
  manager->StartCopyFromTemplate("VM1", 1, 7001, &checks);
  ui_test::WatchModals(nullptr);
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].first, L"暂无可用复制模板");
  EXPECT_EQ(boxes[0].second, L"此设备无法用于制作复制模板（error 0）");
  EXPECT_EQ(boxes[1].first, L"系统版本不一致");
  EXPECT_EQ(boxes[1].second, L"此设备无法用于制作复制模板（error 1106232）");
  EXPECT_EQ(manager->CopyWindow(), nullptr);

  // The last pad row deleted: the copy window hides and starts over.
  manager->ShowCopyWindow();
  PadBatchCopyUI* copy = manager->CopyWindow();
  copy->ChoosePads(Pads(1));
  ASSERT_TRUE(PumpUntil([&] { return copy->CurrentMode() == PadBatchCopyUI::kReady; }));
  ui_test::Driver d(copy->GetHWND());
  ASSERT_TRUE(d.Click(L"pad_delete_btn"));
  EXPECT_FALSE(::IsWindowVisible(copy->GetHWND()));
  EXPECT_EQ(copy->CurrentMode(), PadBatchCopyUI::kIdle);
  EXPECT_EQ(copy->CopyCodes(), "");
  EXPECT_TRUE(::IsWindowEnabled(main.GetHWND()));
}

TEST_F(PadTemplateTest, TheTaskListStopsAMakingAndFitsItsRows) {
  struct Case {
    int rows, height;
  } heights[] = {{0, 64}, {1, 64}, {4, 184}, {5, 184}, {7, 184}};
  for (const Case& c : heights) EXPECT_EQ(PadTaskUI::HeightFor(c.rows), c.height) << c.rows;

  const std::vector<PadInfo> pads = Pads(1);
  zu::demo::DemoService& svc = peer.Service();
  PadTemplateManager* manager = PadTemplateManager::Instance();
  manager->SetPollInterval(3600);
  // The poller's own first look at the template list is over before the making starts: a list read
  // while the template was being made would watch its pad again after the stop.
  ASSERT_TRUE(manager->ReqPadTemplateList(nullptr, true));
  ASSERT_TRUE(PumpUntil([&] { return !svc.Requests("/qtx/pad/post/padTemplateList").empty(); }));
  PadTaskUI list(main.GetHWND(), nullptr);
  // A template of the pad being made, as the service holds it.
  {
    PadMakeTemplateUI make(main.GetHWND(), pads[0]);
    ui_test::Driver m(make.GetHWND());
    ui_test::AnswerNextModal(L"confirm_btn");
    ASSERT_TRUE(m.Click(L"template_make_btn"));
    ASSERT_TRUE(PumpUntil([&] { return make.TemplateId() > 0; }));
    list.SetTasks({{make.TemplateId(), pads[0].padId, -1, L"模板 制作中"}, {-1, -1, 3001, L"复制中"}});
    ::DestroyWindow(make.GetHWND());
  }
  list.ShowAt(POINT{400, 100});
  ui_test::Driver d(list.GetHWND());
  EXPECT_EQ(list.RowCount(), 2);
  RECT rc{};
  ::GetWindowRect(list.GetHWND(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 104);
  EXPECT_EQ(rc.right - rc.left, 312);
  EXPECT_EQ(rc.top, 108);
  EXPECT_FALSE(d.Find(L"empty_layout")->IsVisible());
  ASSERT_TRUE(d.Click(L"task_btn"));  // the first row: stop making
  ASSERT_TRUE(PumpUntil([&] { return list.RowCount() == 1; }));
  EXPECT_TRUE(manager->WatchedPads().empty());
  ::GetWindowRect(list.GetHWND(), &rc);
  EXPECT_EQ(rc.bottom - rc.top, 64);
  EXPECT_EQ(svc.Requests("/qtx/pad/post/stopMakePadTemplate").size(), 1u);
  // The pad is let go: a strip near the top of the screen says so and goes by itself.
  HWND notice = ::FindWindowW(L"PadCancelMsgBox", nullptr);
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(::IsWindowVisible(notice));
  EXPECT_EQ(Text(ui_test::Driver(notice).Find(L"text_label")), L"已取消制作模板");
  ::GetWindowRect(notice, &rc);
  EXPECT_EQ(rc.top, 60);
  EXPECT_EQ(rc.bottom - rc.top, 48);
  EXPECT_EQ(rc.right - rc.left, 180);
  ui_test::AdvanceClock(1500);
  EXPECT_TRUE(::IsWindow(notice));
  ui_test::AdvanceClock(600);
  EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(notice); }));
  ::DestroyWindow(list.GetHWND());
}

TEST_F(PadTemplateTest, ATemplateIsMadeThenCopiedToThirtyPadsWithTwoFailuresAndARetry) {
  zu::demo::TaskDesk& desk = peer.Service().Tasks();
  const std::vector<PadInfo> pads = Pads(31);
  ASSERT_EQ(pads.size(), 31u);

  // Making: confirmed in its box, the pad is watched and its rows reach the main window.
  {
    PadMakeTemplateUI make(main.GetHWND(), pads[0]);
    ::ShowWindow(make.GetHWND(), SW_SHOW);
    ui_test::Driver d(make.GetHWND());
    ui_test::AnswerNextModal(L"confirm_btn");
    ASSERT_TRUE(d.Click(L"template_make_btn"));
    ASSERT_TRUE(PumpUntil([&] { return d.Find(L"template_cancel_btn")->IsVisible(); }));
    EXPECT_TRUE(d.Find(L"make_title")->IsVisible());
    EXPECT_FALSE(d.Find(L"template_make_btn")->IsVisible());
    ::DestroyWindow(make.GetHWND());
  }
  PadTemplateManager* manager = PadTemplateManager::Instance();
  EXPECT_EQ(manager->WatchedPads(), std::vector<int64_t>{pads[0].padId});
  manager->PollOnce();
  desk.Advance(zu::demo::TaskDesk::kMakeMs);
  manager->PollOnce();
  ASSERT_TRUE(PumpUntil([&] { return !main.progress.empty() && main.progress.back()->progress == 100; }));
  EXPECT_EQ(main.progress.back()->userPadId, pads[0].padId);
  EXPECT_TRUE(manager->WatchedPads().empty());

  // Copying: the made template is the first that can be copied from; one pad cannot take it.
  desk.SetUncopyable(pads[30].padCode, "系统版本不一致");
  desk.FailCopyOnce(pads[0].padCode, "磁盘空间不足");
  desk.FailCopyOnce(pads[1].padCode, "网络异常");
  manager->ShowCopyWindow();
  PadBatchCopyUI* copy = manager->CopyWindow();
  ASSERT_NE(copy, nullptr);
  copy->ChoosePads(pads);
  ui_test::Driver d(copy->GetHWND());
  ASSERT_TRUE(PumpUntil([&] { return copy->CurrentMode() == PadBatchCopyUI::kReady; }));
  EXPECT_EQ(Text(d.Find(L"enable_copy_opt")), L"可复制(30/31)");
  EXPECT_EQ(Text(d.Find(L"unable_copy_opt")), L"不可复制(1/31)");
  EXPECT_EQ(Text(d.Find(L"copy_btn")), L"开始复制");
  EXPECT_TRUE(d.Find(L"copy_btn")->IsEnabled());

  peer.Service().ClearRequests();
  ui_test::DriveNextModal([](HWND box) {
    ui_test::AdvanceClock(5000, 1000);
    ASSERT_TRUE(ui_test::Driver(box).Click(L"confirm_btn"));
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(box); }));
  });
  ASSERT_TRUE(d.Click(L"copy_btn"));
  ASSERT_EQ(copy->CurrentMode(), PadBatchCopyUI::kCopying);
  // Only the pads that can take the copy are sent.
  const auto started = peer.Service().Requests("/qtx/pad/post/copyPadTemplate");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0].params.at("padCodes").find(pads[30].padCode), std::string::npos);
  EXPECT_NE(started[0].params.at("padCodes").find(pads[29].padCode), std::string::npos);
  ASSERT_TRUE(PumpUntil([&] { return !main.tasks.empty(); }));
  EXPECT_EQ(main.tasks.back()->taskId, copy->TaskId());
  EXPECT_EQ(main.tasks.back()->userPadIds.size(), 30u);
  EXPECT_EQ(Text(d.Find(L"cancel_btn")), L"后台运行");

  // Half way both failed pads are done; every tick names each of them once.
  desk.Advance(zu::demo::TaskDesk::kCopyMs / 2);
  const std::string failed = std::to_string(pads[0].padId) + "," + std::to_string(pads[1].padId);
  for (int tick = 0; tick < 2; ++tick) {
    const size_t seen = main.notices.size();
    Tick([&] { return main.notices.size() > seen; });
    EXPECT_EQ(copy->FailedIds(), failed);
    EXPECT_EQ(copy->Failures(), 2);
  }
  desk.Advance(zu::demo::TaskDesk::kCopyMs);
  Tick([&] { return copy->CurrentMode() == PadBatchCopyUI::kFinished; });
  EXPECT_EQ(Text(d.Find(L"success_label")), L"成功28台");
  EXPECT_EQ(Text(d.Find(L"fail_label")), L"失败2台");
  EXPECT_TRUE(d.Find(L"refresh_btn")->IsVisible());
  EXPECT_FALSE(main.notices.back()->fullySuccessful);

  // The retry copies the two again; they succeed.
  ASSERT_TRUE(d.Click(L"refresh_btn"));
  ASSERT_TRUE(PumpUntil([&] { return peer.Service().Requests("/qtx/pad/post/retryCopyPadTemplate").size() == 1; }));
  EXPECT_EQ(peer.Service().Requests("/qtx/pad/post/retryCopyPadTemplate")[0].params.at("userPadIds"), failed);
  ASSERT_TRUE(PumpUntil([&] { return copy->CurrentMode() == PadBatchCopyUI::kCopying; }));
  EXPECT_FALSE(d.Find(L"refresh_btn")->IsVisible());
  EXPECT_FALSE(d.Find(L"copy_btn")->IsEnabled());
  desk.Advance(zu::demo::TaskDesk::kCopyMs);
  Tick([&] { return copy->Successes() == 30; });
  EXPECT_EQ(Text(d.Find(L"success_label")), L"成功30台");
  EXPECT_EQ(Text(d.Find(L"fail_label")), L"失败0台");
  EXPECT_FALSE(d.Find(L"refresh_btn")->IsVisible());
  EXPECT_TRUE(main.notices.back()->fullySuccessful);
  EXPECT_EQ(Text(d.Find(L"copy_btn")), L"完成");

  // Done: the task is read and the window goes.
  ASSERT_TRUE(d.Click(L"copy_btn"));
  ASSERT_TRUE(PumpUntil([&] { return !::IsWindowVisible(copy->GetHWND()); }));
  EXPECT_TRUE(main.notices.back()->finished);
  EXPECT_EQ(copy->TaskId(), -1);
}

}  // namespace

TEST_F(PadTemplateTest, AShutdownRightAfterAStartEndsTheBodyEvenWhenItBeginsOnlyAfterTheShutdown) {
  // Real time here: a body that missed its shutdown would hold each stop for its whole wait.
  zu::win::clock::UseRealClock();
  auto* manager = PadTemplateManager::Instance();
  const int64_t pad = Pads(1).at(0).padId;
  for (int i = 0; i < 20; ++i) {
    manager->WatchPad(pad);
    const auto started = std::chrono::steady_clock::now();
    manager->Shutdown();
    const auto took = std::chrono::steady_clock::now() - started;
    ASSERT_LT(took, std::chrono::milliseconds(BaseThread::kStopWaitMs / 2)) << "round " << i;
    EXPECT_FALSE(manager->IsRunning()) << "round " << i;
  }
  manager->UnwatchPad(pad);
  zu::win::clock::UseManualClock();
}

// The sharing windows against the demo service: the grant form's limits, a grant and a cancellation
// the service keeps, and the lists and details of shared pads as the user sees them.
#include <gtest/gtest.h>

#include "DeviceOps/ops_window_test_env.h"
#include "DeviceOps/sharing_windows.h"
#include "MsgBox/MsgTip.h"
#include "Util/time_util.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using opstest::TextOf;

namespace {

constexpr const char* kGrantPath = "/api/v1/device/pad/auth";
constexpr const char* kCancelPath = "/api/v1/device/pad/auth-cancel";
constexpr int64_t kHourMs = 3600000;

class SharingWindowTest : public opstest::OpsWindowTest {
 protected:
  void SetUp() override {
    OpsWindowTest::SetUp();
    Model().AddUser("friend@corvane.test", "pw");
    // Three pads: two to share, ending in 30 and 10 hours, and one the user shared already.
    const auto ids = Model().AddPads(peer.DemoUserId(), 0, 3, "Share");
    const int64_t hours[] = {30, 10, 50};
    for (size_t i = 0; i < ids.size(); ++i) {
      zu::demo::Pad p = *Model().FindPad(ids[i]);
      p.expireTime = GetCurrentTimeMs() + hours[i] * kHourMs + kHourMs / 2;
      if (i == 2) {
        p.authStatus = 1;
        p.authUser = "friend@corvane.test";
        p.authExpireTime = GetCurrentTimeMs() + 5 * kHourMs;
        p.authGrantControl = "CONTROL";
      }
      Model().UpdatePad(p);
    }
    for (const PadInfo& p : Pads())
      if (std::find(ids.begin(), ids.end(), p.padId) != ids.end()) pads.push_back(p);
    ASSERT_EQ(pads.size(), 3u);
  }
  void TearDown() override {
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    window.reset();
    OpsWindowTest::TearDown();
  }
  ui_test::Driver OpenBatch() {
    auto w = std::make_unique<AuthorizationWnd>(main.GetHWND());
    w->SetPads(pads);
    batch = w.get();
    window = std::move(w);
    ::ShowWindow(window->GetHWND(), SW_SHOW);
    return ui_test::Driver(window->GetHWND());
  }
  void Fill(ui_test::Driver& ui, const wchar_t* account, const wchar_t* days, const wchar_t* hours) {
    ui.Find(L"edit_authorize_account")->SetText(account);
    ui.Find(L"edit_duration_day")->SetText(days);
    ui.Find(L"edit_duration_hour")->SetText(hours);
  }
  std::vector<PadInfo> pads;
  AuthorizationWnd* batch = nullptr;
  std::unique_ptr<WndBaseUI> window;
};

TEST_F(SharingWindowTest, TheGrantFormRefusesWhatItMayNotSendAndSharesTheEligiblePads) {
  ui_test::Driver ui = OpenBatch();
  EXPECT_EQ(TextOf(ui, L"lab_selected_count"), "已选择3台设备");
  EXPECT_EQ(TextOf(ui, L"lab_authorize_count"), "可授权2台设备");
  EXPECT_EQ(batch->RemainingHours(), 10);
  struct Bad {
    const wchar_t* account;
    const wchar_t* days;
    const wchar_t* hours;
    bool agreed;
  } bad[] = {
      {L"   ", L"0", L"5", true},                            // an account of blanks
      {L"friend@corvane.test", L"-1", L"5", true},           // negative days
      {L"friend@corvane.test", L"0", L"-3", true},           // negative hours
      {L"friend@corvane.test", L"0", L"11", true},           // more than the 10 hours left
      {L"friend@corvane.test", L"99999999999", L"0", true},  // days x 24 would overflow
      {L"friend@corvane.test", L"0", L"0", true},            // nothing to share
      {L"friend@corvane.test", L"0", L"5", false},           // the agreement not read
  };
  for (const Bad& b : bad) {
    Fill(ui, b.account, b.days, b.hours);
    ASSERT_TRUE(ui.Select(L"opt_agreent", b.agreed ? 1 : 0));
    ASSERT_TRUE(ui.Click(L"devauth_confirm_btn"));
  }
  ui_test::RunUntilIdle();
  EXPECT_GT(OpenMsgTipCount(), 0);
  EXPECT_TRUE(peer.Service().Requests(kGrantPath).empty());
  // An hour typed above 23 becomes 23 at once.
  ui.Find(L"edit_duration_hour")->SetText(L"");
  ASSERT_TRUE(ui.TypeText(L"edit_duration_hour", L"30"));
  EXPECT_EQ(TextOf(ui, L"edit_duration_hour"), "23");
  EXPECT_TRUE(ui.SavePng(Png("sharing-grant")));

  Fill(ui, L"  friend@corvane.test ", L"0", L"5");
  ASSERT_TRUE(ui.Select(L"opt_agreent", 1));
  ASSERT_TRUE(ui.Click(L"opt_control"));
  ASSERT_TRUE(ui.Click(L"devauth_confirm_btn"));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(window->GetHWND()); }, 10));
  const auto sent = peer.Service().Requests(kGrantPath);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params.at("authUser"), "friend@corvane.test");
  EXPECT_EQ(sent[0].params.at("authTime"), "5");
  EXPECT_EQ(sent[0].params.at("grantControl"), "CONTROL");
  EXPECT_EQ(sent[0].params.at("padIds"), std::to_string(pads[0].padId) + "," + std::to_string(pads[1].padId));
  for (size_t i = 0; i < 2; ++i) {
    const auto pad = Model().FindPad(pads[i].padId);
    EXPECT_EQ(pad->authStatus, 1);
    EXPECT_EQ(pad->authGrantControl, "CONTROL");
  }
}

TEST_F(SharingWindowTest, ARefusedGrantKeepsTheFormOpen) {
  ui_test::Driver ui = OpenBatch();
  Fill(ui, L"nobody@corvane.test", L"0", L"5");
  ASSERT_TRUE(ui.Select(L"opt_agreent", 1));
  ASSERT_TRUE(ui.Click(L"devauth_confirm_btn"));
  ASSERT_TRUE(peer.Service().WaitForRequests(kGrantPath, 1, 5000));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > 0; }, 5));
  EXPECT_TRUE(::IsWindow(window->GetHWND()));
  EXPECT_EQ(Model().FindPad(pads[0].padId)->authStatus, 0);
}

TEST_F(SharingWindowTest, TheListOfPadsSharedByTheUserCancelsTheChosenShares) {
  ui_test::Driver ui = OpenBatch();
  ASSERT_TRUE(ui.Click(L"opt_authorize_to"));
  auto* tabs = ui.FindAs<CTabLayoutUI>(L"tab_main");
  CControlUI* page = tabs->GetItemAt(tabs->GetCurSel());
  ASSERT_EQ(std::wstring(page->GetName().GetData()), L"page_authorize_to");
  auto* list = dynamic_cast<CListUI*>(ui.Manager()->FindSubControlByName(page, L"authorize_list"));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->GetCount(), 1);  // only the pad shared by the user
  CControlUI* row = list->GetItemAt(0);
  EXPECT_EQ(::W2U(ui.Manager()->FindSubControlByName(row, L"padCode")->GetText().GetData()), pads[2].padCode);
  EXPECT_EQ(::W2U(ui.Manager()->FindSubControlByName(row, L"authUser")->GetText().GetData()), "friend@corvane.test");
  CControlUI* confirm = ui.Manager()->FindSubControlByName(page, L"authorize_confirm_btn");
  EXPECT_FALSE(confirm->IsEnabled());
  ASSERT_TRUE(ui.Click(ui.Manager()->FindSubControlByName(row, L"padCode")));
  EXPECT_TRUE(confirm->IsEnabled());
  EXPECT_TRUE(ui.SavePng(Png("sharing-list")));
  ui_test::AnswerNextModal(L"yes_button");
  ASSERT_TRUE(ui.Click(confirm));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(window->GetHWND()); }, 10));
  EXPECT_EQ(peer.Service().Requests(kCancelPath).at(0).params.at("padIds"), std::to_string(pads[2].padId));
  EXPECT_EQ(Model().FindPad(pads[2].padId)->authStatus, 0);
}

TEST_F(SharingWindowTest, OnePadOpensOnItsShareOrOnTheGrantForm) {
  auto shared = std::make_unique<AuthorizationSingleWnd>(main.GetHWND());
  shared->SetPad(pads[2]);
  ui_test::Driver s(shared->GetHWND());
  EXPECT_EQ(s.FindAs<CTabLayoutUI>(L"tab_main")->GetCurSel(), 1);
  EXPECT_EQ(TextOf(s, L"lab_authorize_account"), "friend@corvane.test");
  EXPECT_EQ(TextOf(s, L"lab_authorize_permission"), "可控制");
  EXPECT_EQ(TextOf(s, L"lab_authoirze_expiretime"), util::time::Instance()->FormatDateTime(pads[2].authExpireTime));
  ::DestroyWindow(shared->GetHWND());

  auto open = std::make_unique<AuthorizationSingleWnd>(main.GetHWND());
  open->SetPad(pads[0]);
  ui_test::Driver o(open->GetHWND());
  EXPECT_EQ(o.FindAs<CTabLayoutUI>(L"tab_main")->GetCurSel(), 0);
  EXPECT_TRUE(o.Find(L"vlay_single")->IsVisible());
  EXPECT_EQ(TextOf(o, L"lab_padname"), pads[0].padName);
  EXPECT_EQ(open->RemainingHours(), 30);
  ::DestroyWindow(open->GetHWND());
  ui_test::RunUntilIdle();
}

}  // namespace

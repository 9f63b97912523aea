// The ADB window against a real tunnel: the switch-on and its polls, the pads' SSH details, and the row
// the user sees connected with its address, then disconnected.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "AdbUI/ADBUI.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/settings.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UILabel.h"
#include "duilib/testing/Driver.h"
#include "padsim/adb_device.h"
#include "sshd/ssh_server.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/utf.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

struct SentRecords {
  SentRecords() {
    PadCenterReqAdpater::SetSink([this](OPERATION_DATA* r, bool) { records.emplace_back(r); });
  }
  ~SentRecords() { PadCenterReqAdpater::SetSink(nullptr); }
  OPERATION_DATA* Last(int type) {
    for (auto it = records.rbegin(); it != records.rend(); ++it) {
      if ((*it)->requestType == type) return it->get();
    }
    return nullptr;
  }
  std::vector<std::unique_ptr<OPERATION_DATA>> records;
};

struct OwnerWindow : CWindowWnd {
  LPCTSTR GetWindowClassName() const override { return _T("ZuAdbOwner"); }
};

std::string Param(OPERATION_DATA* r, const std::string& key) { return r->GetParam(key); }

TEST(AdbWindow, SwitchesAdbOnConnectsThePadAndShowsItsAddress) {
  ASSERT_TRUE(adbtunnel::InitSshLibrary());
  zu::padsim::AdbDevice device({.padCode = "ZU20", .model = "ZU Pad"});
  ASSERT_TRUE(device.Start());
  zu::sshd::SshServer server({.user = "pad-user", .password = "pad-pass"});
  ASSERT_TRUE(server.Start());
  auto* manager = adbtunnel::ADBConnectManager::Instance();
  const std::string pins = ::testing::TempDir() + "adb_ui_pins_" + std::to_string(getpid());
  manager->SetPinFile(pins);
  std::vector<std::string> ended;
  manager->SetDisconnectCommand([&ended](const std::string& address) { ended.push_back(address); });
  OwnerWindow owner;
  owner.Create(nullptr, L"main", WS_POPUP, 0, 100, 100, 800, 600);
  struct Guard {
    adbtunnel::ADBConnectManager* manager;
    HWND owner;
    std::string pins;
    ~Guard() {
      manager->EndSSH();
      manager->SetWindowHost(nullptr);
      if (::IsWindow(owner)) ::DestroyWindow(owner);
      std::filesystem::remove(pins);
    }
  } guard{manager, owner.GetHWND(), pins};
  SentRecords sent;

  adbui::ShowAdbWindow(owner.GetHWND(), {{"ZU20", {20, "Pad 20"}}, {"", {21, "no code"}}});
  adbui::ADBUI* window = adbui::AdbWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(::IsWindowEnabled(owner.GetHWND()));
  OPERATION_DATA* on = sent.Last(kReqBatchOperation);
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(Param(on, "operationType"), "19");
  EXPECT_EQ(Param(on, "padIds"), "20");
  EXPECT_EQ(Param(on, "runId").size(), 32u);
  *on->result.AnyCast<std::string*>() = "R1";
  on->resultCode = 0;
  bool handled = false;
  window->OperateServiceEvent(on, handled);

  // The switch-on is polled until it finished; then the SSH details are asked for.
  zu::win::clock::Advance(adbui::ADBUI::kPollPeriodMs);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return sent.Last(kReqOperationResult) != nullptr; }, 5));
  OPERATION_DATA* poll = sent.Last(kReqOperationResult);
  EXPECT_EQ(Param(poll, "receipt"), "R1");
  *poll->result.AnyCast<int*>() = 1;
  poll->resultCode = 0;
  window->OperateServiceEvent(poll, handled);
  OPERATION_DATA* details = sent.Last(kReqPadSshInfo);
  ASSERT_NE(details, nullptr);
  EXPECT_EQ(Param(details, "padIds"), "20");
  details->result.AnyCast<std::vector<ADBSocketInfo>>().push_back(
      {20, "ZU20",
       "ssh -p " + std::to_string(server.Port()) + " -L 0:127.0.0.1:" + std::to_string(device.Port()) +
           " pad-user@127.0.0.1",
       "pad-pass"});
  details->resultCode = 0;
  window->OperateServiceEvent(details, handled);

  DuiLib::testing::Driver d(window->GetHWND());
  auto stateText = [&] {
    auto* label = d.FindAs<CLabelUI>(L"state_label");
    return label ? std::wstring(label->GetText().GetData()) : std::wstring();
  };
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return stateText() == L"已连接 ADB"; }, 10));
  auto* address = d.FindAs<CLabelUI>(L"address_label");
  ASSERT_NE(address, nullptr);
  EXPECT_TRUE(address->IsVisible());
  EXPECT_EQ(std::wstring(address->GetText().GetData()), manager->GetAddress("ZU20"));
  EXPECT_EQ(std::wstring(address->GetText().GetData()).rfind(L"127.0.0.1:", 0), 0u);
  EXPECT_EQ(window->RowCount(), 1);

  ASSERT_TRUE(d.Click(L"disconnect_btn"));
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return stateText() == L"未连接 ADB" && !manager->IsConnected("ZU20"); }, 10));
  EXPECT_FALSE(d.Find(L"address_label")->IsVisible());
  ASSERT_TRUE(d.Click(L"close_btn"));
  EXPECT_TRUE(::IsWindowEnabled(owner.GetHWND()));
}

// The service's settings: more pads than its limit are refused with a box; the rule text and the time the
// switch-on is polled before the SSH details are asked for come from it too.
TEST(AdbWindow, TheServicesSettingsLimitThePadsSetTheRuleAndThePollingTime) {
  OwnerWindow owner;
  owner.Create(nullptr, L"main", WS_POPUP, 0, 100, 100, 800, 600);
  struct Guard {
    HWND owner;
    ~Guard() {
      CfgDtMgr::Instance()->Clear();
      if (adbui::ADBUI* window = adbui::AdbWindow()) ::DestroyWindow(window->GetHWND());
      adbtunnel::ADBConnectManager::Instance()->SetWindowHost(nullptr);
      if (::IsWindow(owner)) ::DestroyWindow(owner);
    }
  } guard{owner.GetHWND()};
  SentRecords sent;
  CfgDtMgr::Instance()->Set(adbui::ADBUI::kMaxPadsSetting, "2");
  CfgDtMgr::Instance()->Set(adbui::ADBUI::kRuleSetting, "先开启 ADB，再连接");
  CfgDtMgr::Instance()->Set(adbui::ADBUI::kPollSecondsSetting, "3");

  std::wstring refusal;
  DuiLib::testing::DriveNextModal([&](HWND box) {
    DuiLib::testing::Driver b(box);
    refusal = b.Find(L"Msg") ? b.Find(L"Msg")->GetText().GetData() : L"";
    ASSERT_TRUE(b.Click(L"yes_button"));
  });
  adbui::ShowAdbWindow(owner.GetHWND(), {{"ZU30", {30, "a"}}, {"ZU31", {31, "b"}}, {"ZU32", {32, "c"}}});
  EXPECT_NE(refusal.find(L"2 台"), std::wstring::npos) << zu::win::utf::WideToUtf8(refusal);
  EXPECT_EQ(sent.Last(kReqBatchOperation), nullptr);
  EXPECT_TRUE(adbui::AdbWindow() == nullptr || !::IsWindowVisible(adbui::AdbWindow()->GetHWND()));

  adbui::ShowAdbWindow(owner.GetHWND(), {{"ZU30", {30, "a"}}, {"ZU31", {31, "b"}}, {"", {33, "no code"}}});
  adbui::ADBUI* window = adbui::AdbWindow();
  ASSERT_NE(window, nullptr);
  DuiLib::testing::Driver d(window->GetHWND());
  EXPECT_EQ(std::wstring(d.Find(L"rule_eidt")->GetText().GetData()), L"先开启 ADB，再连接");
  OPERATION_DATA* on = sent.Last(kReqBatchOperation);
  ASSERT_NE(on, nullptr);
  EXPECT_EQ(Param(on, "padIds"), "30,31");
  *on->result.AnyCast<std::string*>() = "R3";
  on->resultCode = 0;
  bool handled = false;
  window->OperateServiceEvent(on, handled);
  // Unfinished answers: two polls, and at the third second the SSH details are asked for all the same.
  for (int second = 1; second <= 3; ++second) {
    zu::win::clock::Advance(adbui::ADBUI::kPollPeriodMs);
    DuiLib::testing::RunUntilIdle();
    EXPECT_EQ(sent.Last(kReqPadSshInfo) != nullptr, second == 3) << second;
  }
  std::size_t polls = 0;
  for (const auto& r : sent.records) polls += r->requestType == kReqOperationResult;
  EXPECT_EQ(polls, 2u);
}

}  // namespace

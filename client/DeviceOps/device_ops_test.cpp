// The batch menu's routing and the reboot and reset questions with the requests they send.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DeviceOps/DeviceState2UI.h"
#include "DeviceOps/PopBatchUI.h"
#include "DeviceOps/disabled_device_notice.h"
#include "DeviceOps/batch_routing.h"
#include "DeviceOps/device_ops_entry.h"
#include "DeviceOps/device_requests.h"
#include "DeviceOps/reboot_dialogs.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "devicelist/device_area_hooks.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/testing/Driver.h"
#include "win/window.h"

using namespace DuiLib;
using deviceops::BatchAction;
using DuiLib::testing::AnswerNextModal;
using DuiLib::testing::DriveNextModal;
using DuiLib::testing::Driver;

namespace {

// Takes the records the operations send, instead of the request service.
struct SentRecords {
  SentRecords() {
    PadCenterReqAdpater::SetSink([this](OPERATION_DATA* r, bool) { records.emplace_back(r); });
  }
  ~SentRecords() { PadCenterReqAdpater::SetSink(nullptr); }
  std::vector<std::unique_ptr<OPERATION_DATA>> records;
};

struct OwnerWindow : CWindowWnd {
  LPCTSTR GetWindowClassName() const override { return _T("ZuOpsOwner"); }
};

struct Owner {
  Owner() {
    wnd.Create(nullptr, L"main", WS_POPUP, 0, 100, 100, 800, 600);
    ::ShowWindow(wnd.GetHWND(), SW_SHOW);
  }
  ~Owner() {
    if (::IsWindow(wnd.GetHWND())) ::DestroyWindow(wnd.GetHWND());
  }
  OwnerWindow wnd;
};

std::vector<PadInfo> Pads(std::initializer_list<int64_t> ids) {
  std::vector<PadInfo> pads;
  for (int64_t id : ids) {
    PadInfo p;
    p.padId = id;
    p.padCode = "VM" + std::to_string(id);
    pads.push_back(p);
  }
  return pads;
}

struct Menu {
  explicit Menu(HWND main) : owned(std::make_unique<deviceops::PopBatchUI>(main)), menu(owned.get()) {}
  ~Menu() {
    if (::IsWindow(menu->GetHWND())) ::DestroyWindow(menu->GetHWND());
  }
  std::unique_ptr<deviceops::PopBatchUI> owned;
  deviceops::PopBatchUI* menu;
};

}  // namespace

TEST(BatchMenuRouting, EveryItemReachesItsOperation) {
  struct Case {
    const wchar_t* caption;
    const wchar_t* name;
    BatchAction action;
  } cases[] = {
      {L"批量续费", L"x", BatchAction::kRenew},
      {L"批量清理后台", L"", BatchAction::kCleanUp},
      {L"批量复制云号", L"", BatchAction::kCopyCodes},
      {L"", L"BTN_INSTALL_APP", BatchAction::kInstallApps},  // names match without regard to case
      {L"", L"btn_start_app", BatchAction::kStartApps},
      {L"", L"btn_stop_app", BatchAction::kStopApps},
      {L"", L"btn_uninstall_app", BatchAction::kUninstallApps},
      {L"", L"btn_batch_reboot", BatchAction::kReboot},
      {L"", L"btn_batch_recovery", BatchAction::kReset},
      {L"", L"btn_batch_upload", BatchAction::kUpload},
      {L"", L"btn_batch_new_dev", BatchAction::kNewIdentity},
      {L"自助更换云手机", L"", BatchAction::kExchange},
      {L"", L"btn_batch_rename", BatchAction::kRename},
      {L"批量网络检测", L"", BatchAction::kNetworkTest},
      {L"", L"btn_batch_auth", BatchAction::kShare},
      {L"", L"btn_batch_change_ip", BatchAction::kNone},
      {L"", L"btn_batch_change_time_zone", BatchAction::kTimeZone},
      {L"", L"btn_batch_change_location", BatchAction::kLocation},
      {L"", L"btn_batch_root", BatchAction::kRoot},
      {L"", L"btn_adb", BatchAction::kAdb},
      {L"批量移动分组", L"btn_batch_move_pad", BatchAction::kMoveToGroup},
      {L"批量续费", L"btn_batch_reboot", BatchAction::kRenew},  // the first matching row wins
      {L"批量续费 ", L"btn_adb_x", BatchAction::kNone},         // captions match exactly
  };
  for (const Case& c : cases) EXPECT_EQ(deviceops::RouteBatchItem(c.caption, c.name), c.action) << c.name;
  EXPECT_EQ(deviceops::JoinPadIds({1, -2, 9007199254740993}), "1,-2,9007199254740993");
  EXPECT_EQ(deviceops::JoinPadIds({}), "");
}

TEST(BatchMenu, ItemsOpenTheirHooksAndOnlyTheMoveItemKeepsTheMenu) {
  Owner owner;
  Menu m(owner.wnd.GetHWND());
  std::vector<std::string> calls;
  deviceops::BatchMenuHooks hooks;
  hooks.renew = [&](const std::vector<PadInfo>& p) { calls.push_back("renew " + std::to_string(p.size())); };
  hooks.batchApps = [&](int mode) { calls.push_back("apps " + std::to_string(mode)); };
  hooks.installApps = [&](const std::vector<int64_t>& ids) {
    calls.push_back("install " + deviceops::JoinPadIds(ids));
  };
  hooks.newIdentity = [&](const std::vector<PadInfo>& p) { calls.push_back("new " + std::to_string(p.size())); };
  deviceops::SetBatchMenuHooks(hooks);

  // No pads: a box, nothing opened, the menu stays.
  m.menu->ShowWindow(true, false);
  AnswerNextModal(_T("yes_button"));
  m.menu->Choose(L"批量续费", L"btn_batch_renew");
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(::IsWindowVisible(m.menu->GetHWND()));

  m.menu->SetPadList(Pads({11, 12}));
  Driver d(m.menu->GetHWND());
  ASSERT_TRUE(d.Click(_T("btn_batch_renew")));
  EXPECT_FALSE(::IsWindowVisible(m.menu->GetHWND()));
  for (const wchar_t* item : {L"btn_start_app", L"btn_stop_app", L"btn_uninstall_app", L"btn_install_app"}) {
    m.menu->ShowWindow(true, false);
    ASSERT_TRUE(d.Click(item));
  }
  m.menu->ShowWindow(true, false);
  ASSERT_TRUE(d.Click(_T("btn_batch_move_pad")));
  EXPECT_TRUE(::IsWindowVisible(m.menu->GetHWND()));
  EXPECT_EQ(calls, (std::vector<std::string>{"renew 2", "apps 0", "apps 1", "apps 2", "install 11,12"}));

  // A new identity takes at most 500 pads.
  std::vector<PadInfo> many(500, Pads({7})[0]);
  m.menu->SetPadList(many);
  m.menu->Choose(L"", L"btn_batch_new_dev");
  many.push_back(many[0]);
  m.menu->SetPadList(many);
  AnswerNextModal(_T("yes_button"));
  m.menu->Choose(L"", L"btn_batch_new_dev");
  EXPECT_EQ(calls.back(), "new 500");
  EXPECT_EQ(calls.size(), 6u);
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  deviceops::SetBatchMenuHooks({});
}

TEST(BatchMenu, RebootSendsTheDelayBetweenBatchesAndCancelSendsNothing) {
  Owner owner;
  Menu m(owner.wnd.GetHWND());
  m.menu->SetPadList(Pads({21, 22, 23}));
  SentRecords sent;

  AnswerNextModal(_T("cancel_btn"));
  m.menu->Choose(L"", L"btn_batch_reboot");
  EXPECT_TRUE(sent.records.empty());

  // The many-pad page: the delay typed and its option on go with the request.
  DriveNextModal([](HWND dialog) {
    Driver d(dialog);
    ASSERT_TRUE(d.Select(_T("delay_opt"), 1));
    ASSERT_TRUE(d.Click(_T("edit_time")));
    d.FindAs<CEditUI>(_T("edit_time"))->SetSel(0, -1);  // over the "0" it starts with
    ASSERT_TRUE(d.Type(L"5"));
    ASSERT_TRUE(d.Click(_T("reboot_btn")));
  });
  m.menu->Choose(L"", L"btn_batch_reboot");
  ASSERT_EQ(sent.records.size(), 1u);
  EXPECT_EQ(sent.records[0]->requestType, kReqRebootPad);
  EXPECT_EQ(sent.records[0]->GetParam("padIds"), "21,22,23");
  EXPECT_EQ(sent.records[0]->GetParam(deviceops::kRebootDelayKey), "5");

  // Without the option, no delay.
  AnswerNextModal(_T("reboot_btn"));
  m.menu->Choose(L"", L"btn_batch_reboot");
  ASSERT_EQ(sent.records.size(), 2u);
  EXPECT_EQ(sent.records[1]->GetParam(deviceops::kRebootDelayKey), "");

  // A reset asks first; only the confirmation sends it.
  for (const wchar_t* answer : {L"btn_cancer", L"btn_close", L"btn_ok"}) {
    AnswerNextModal(answer);
    m.menu->Choose(L"", L"btn_batch_recovery");
  }
  ASSERT_EQ(sent.records.size(), 3u);
  EXPECT_EQ(sent.records[2]->requestType, kReqResetPad);
  EXPECT_EQ(sent.records[2]->GetParam("padIds"), "21,22,23");
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST(RebootDialog, PagesAndTheDelayFilter) {
  Owner owner;
  struct Case {
    int pads;
    bool padFlag, deep;
    int height;
    bool deepShown;
  } cases[] = {
      {3, true, false, 202, false}, {3, false, true, 160, true},   {1, true, false, 202, false},
      {1, false, true, 184, true},  {1, false, false, 160, false},
  };
  for (const Case& c : cases) {
    RebotAlertUI dialog(owner.wnd.GetHWND(), c.padFlag, false, c.deep, c.pads);
    Driver d(dialog.GetHWND());
    EXPECT_EQ(dialog.BaseHeight(), c.height) << c.pads << c.padFlag << c.deep;
    CControlUI* deep = dialog.GetHWND() ? d.Find(_T("deep_reboot_btn")) : nullptr;
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->IsVisible(), c.deepShown);
    ::DestroyWindow(dialog.GetHWND());
  }

  // Typed text: digits without a leading zero; an emptied edit shows "0".
  DriveNextModal([](HWND hwnd) {
    Driver d(hwnd);
    auto* edit = d.FindAs<CEditUI>(_T("edit_time"));
    ASSERT_NE(edit, nullptr);
    ASSERT_TRUE(d.Click(_T("edit_time")));
    edit->SetSel(0, -1);
    ASSERT_TRUE(d.Type(L"12"));
    ASSERT_TRUE(d.Type(L"a"));  // not a digit: the last accepted text comes back
    EXPECT_EQ(std::wstring(edit->GetText().GetData()), L"12");
    ASSERT_TRUE(d.PressKey(VK_BACK));
    ASSERT_TRUE(d.PressKey(VK_BACK));  // emptied: "0"
    EXPECT_EQ(std::wstring(edit->GetText().GetData()), L"0");
    ASSERT_TRUE(d.Type(L"5"));  // "05": a leading zero is refused
    EXPECT_EQ(std::wstring(edit->GetText().GetData()), L"0");
    ASSERT_TRUE(d.Click(_T("btn_close")));
  });
  RebotAlertUI closed(owner.wnd.GetHWND(), true, false, false, 4);
  closed.ShowModal();
  EXPECT_EQ(closed.Result(), RebotAlertUI::kClosed);
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
}

TEST(ExchangeStateWindow, OneRowPerPadAndEveryWaitingPadRenewedInTurn) {
  Owner owner;
  SentRecords sent;
  deviceops::CDeviceState2UI window(owner.wnd.GetHWND());
  window.SetDevices({{"VM-A", "甲"}, {"vm-a", "甲"}, {"VM-B", "乙"}, {"", ""}, {"VM-C", "丙"}}, true);
  Driver d(window.GetHWND());
  EXPECT_EQ(window.RowCount(), 4);  // the same code in another case fills the same row
  auto* list = d.FindAs<CContainerUI>(_T("list_device_state"));
  ASSERT_NE(list, nullptr);
  CControlUI* first = list->GetItemAt(0);
  EXPECT_EQ(std::wstring(first->GetUserData().GetData()), L"VM-A");
  EXPECT_EQ(
      std::wstring(window.GetPaintManager().FindSubControlByName(first, L"label_device_name")->GetText().GetData()),
      L"甲");
  EXPECT_EQ(
      std::wstring(window.GetPaintManager().FindSubControlByName(first, L"label_device_state")->GetText().GetData()),
      L"等待更换中 ......");

  // Each answer sends the next pad, the empty code skipped, until none waits.
  std::vector<std::string> codes;
  while (!sent.records.empty()) {
    std::unique_ptr<OPERATION_DATA> r = std::move(sent.records.front());
    sent.records.erase(sent.records.begin());
    EXPECT_EQ(r->requestType, kReqRenewalPadPage);
    EXPECT_EQ(r->GetParam("migratingDesktopIcon"), "true");
    EXPECT_EQ(r->ctxText[0], r->GetParam("padCode"));
    codes.push_back(r->GetParam("padCode"));
    bool handled = false;
    window.OperateServiceEvent(r.get(), handled);
    EXPECT_TRUE(handled);
    ASSERT_LT(codes.size(), 10u);
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"VM-A", "vm-a", "VM-B", "VM-C"}));
  EXPECT_EQ(window.WaitingCount(), 0u);

  AnswerNextModal(_T("btn_close"));
  deviceops::CDeviceState2UI shown(owner.wnd.GetHWND());
  shown.ShowModal();
  EXPECT_FALSE(::IsWindow(shown.GetHWND()));  // the close button ends it
  EXPECT_TRUE(DuiLib::testing::TakeModalErrors().empty());
  ::DestroyWindow(window.GetHWND());
}

TEST(BatchMenu, TheDeviceOperationsFillTheirEntriesAndKeepTheOthers) {
  Owner owner;
  deviceops::BatchMenuHooks before;
  bool renewed = false;
  before.renew = [&](const std::vector<PadInfo>&) { renewed = true; };  // another subsystem's entry
  deviceops::SetBatchMenuHooks(before);
  deviceops::InstallDeviceOps(owner.wnd.GetHWND());
  const deviceops::BatchMenuHooks hooks = deviceops::GetBatchMenuHooks();
  // This folder's windows are reachable from the menu ...
  EXPECT_TRUE(hooks.rename && hooks.newIdentity && hooks.share && hooks.timeZone && hooks.root && hooks.location &&
              hooks.batchApps && hooks.adb);
  // ... and the entries of the other subsystems stay theirs.
  ASSERT_TRUE(hooks.renew);
  hooks.renew({});
  EXPECT_TRUE(renewed);
  EXPECT_FALSE(hooks.installApps || hooks.upload || hooks.exchange);
  EXPECT_TRUE(devlist::AreaHooks().openBatch && devlist::AreaHooks().rebootPad &&
              devlist::AreaHooks().openChangeLocation);
  deviceops::SetBatchMenuHooks({});
  devlist::SetDeviceAreaHooks({});
}

TEST(DisabledDeviceNotice, SaysWhyThePadCannotBeUsedAndOnlyHides) {
  Owner owner;
  CDisabledDeviceWindowsUI notice(owner.wnd.GetHWND());
  EXPECT_FALSE(::IsWindowVisible(notice.GetHWND()));
  struct Case {
    bool maintenance;
    const wchar_t* title;
    const wchar_t* image;
  } cases[] = {{true, L"本台云手机正在维护中", L"MainUI/img/ico-maintain-100.png"},
               {false, L"云手机已被禁止使用", L"MainUI/img/ico-forbid-100.png"}};
  for (const Case& c : cases) {
    notice.SetStateImage(c.maintenance);
    notice.SetNotice("VM7", "预计 2 小时后恢复", c.maintenance);
    notice.ShowAt(POINT{300, 200});
    Driver ui(notice.GetHWND());
    EXPECT_EQ(std::wstring(ui.Find(L"title_label")->GetText().GetData()), c.title);
    EXPECT_EQ(std::wstring(ui.Find(L"content_edit")->GetText().GetData()), L"预计 2 小时后恢复");
    EXPECT_EQ(std::wstring(ui.Find(L"image_crl")->GetBkImage().GetData()), c.image);
    EXPECT_TRUE(::IsWindowVisible(notice.GetHWND()));
    EXPECT_EQ(notice.PadCode(), "VM7");
    // Escape, Alt+F4 and leaving it hide the notice; the window stays for the next hover.
    ::SendMessageW(notice.GetHWND(), c.maintenance ? WM_KEYDOWN : WM_SYSKEYDOWN, c.maintenance ? VK_ESCAPE : VK_F4, 0);
    EXPECT_FALSE(::IsWindowVisible(notice.GetHWND()));
    EXPECT_TRUE(::IsWindow(notice.GetHWND()));
  }
  notice.ShowAt(POINT{300, 200});
  ::SendMessageW(notice.GetHWND(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(::IsWindowVisible(notice.GetHWND()));
  ::DestroyWindow(notice.GetHWND());
  DuiLib::testing::RunUntilIdle();
}

// The device area's batch button opens the batch menu over the checked pads, and what the menu sends
// lands in the service's model; the pointer resting on a forbidden pad shows its notice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "DeviceOps/PopBatchUI.h"
#include "DeviceOps/disabled_device_notice.h"
#include "DeviceOps/device_ops_entry.h"
#include "MainUI/MainUI.h"
#include "Module/UploadEntry/upload_entry.h"
#include "Module/UploadUI/upload_wnd.h"
#include "MainUI/main_window_fixture.h"
#include "NetCore/data_manager.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/pad_selection.h"
#include "devicelist/view_item_manager.h"
#include "duilib/UIlib.h"
#include "duilib/Window/UIFileDialog.h"

using namespace DuiLib;
using mainuitest::PageWnd;
namespace ui_test = DuiLib::testing;

namespace {

using BatchMenuWindowTest = mainuitest::ShellUiFixture<false>;

TEST_F(BatchMenuWindowTest, TheBatchButtonsMenuRebootsTheCheckedPadsWithTheirDelayAndTheServiceRefusesAPadNotOurs) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return MainPage()->PadCenter()->DisplayList().size() >= 3; }, 5));
  auto& model = peer.Service().Model();
  std::vector<int64_t> ids;
  for (int i = 0; i < 3; ++i) {
    const auto& pad = MainPage()->PadCenter()->DisplayList()[i];
    ids.push_back(pad->padId);
    ASSERT_TRUE(devlist::CheckedPads::Instance().Check(pad->padId, pad->groupId));
  }
  // The third pad went to another account since the list came: the service refuses it.
  auto moved = model.FindPad(ids[2]).value();
  moved.userId = model.AddUser("elsewhere@example.com", "pw");
  model.UpdatePad(moved);

  ui_test::Driver main(PageWnd(kPageMain));
  ASSERT_TRUE(main.Click(L"btn_menu_batch"));
  deviceops::PopBatchUI* menu = deviceops::BatchMenu();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(::IsWindowVisible(menu->GetHWND()));
  EXPECT_EQ(menu->PadList().size(), 3u);

  ui_test::DriveNextModal([](HWND dialog) {
    ui_test::Driver d(dialog);
    ASSERT_TRUE(d.Select(L"delay_opt", 1));
    ASSERT_TRUE(d.Click(L"edit_time"));
    d.FindAs<CEditUI>(L"edit_time")->SetSel(0, -1);
    ASSERT_TRUE(d.Type(L"7"));
    ASSERT_TRUE(d.Click(L"reboot_btn"));
  });
  ASSERT_TRUE(ui_test::Driver(menu->GetHWND()).Click(L"btn_batch_reboot"));
  EXPECT_FALSE(::IsWindowVisible(menu->GetHWND()));
  EXPECT_TRUE(zu::testkit::PumpUntil(
      [&] { return model.FindPad(ids[0])->rebootDelay == 7 && model.FindPad(ids[1])->rebootDelay == 7; }, 5));
  EXPECT_EQ(model.FindPad(ids[2])->rebootDelay, 0);
  EXPECT_EQ(model.FindPad(ids[2])->padStatus, 1);
  devlist::CheckedPads::Instance().Clear();
}

TEST_F(BatchMenuWindowTest, TheBatchMenusUploadOpensTheUploadWindowForTheCheckedPads) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return MainPage()->PadCenter()->DisplayList().size() >= 2; }, 5));
  for (int i = 0; i < 2; ++i) {
    const auto& pad = MainPage()->PadCenter()->DisplayList()[i];
    ASSERT_TRUE(devlist::CheckedPads::Instance().Check(pad->padId, pad->groupId));
  }
  ui_test::Driver main(PageWnd(kPageMain));
  ASSERT_TRUE(main.Click(L"btn_menu_batch"));
  deviceops::PopBatchUI* menu = deviceops::BatchMenu();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(ui_test::Driver(menu->GetHWND()).Click(L"btn_batch_upload"));
  UploadWnd* window = padupload::GetUploadWnd(PageWnd(kPageMain));
  ASSERT_TRUE(::IsWindowVisible(window->GetHWND()));
  // A file queued there goes to the two checked pads.
  const std::string file = std::string(std::getenv("ZU_ROOT")) + "/batch-upload.txt";
  std::ofstream(file) << "to the checked pads";
  ui_test::Driver upload(window->GetHWND());
  DuiLib::InstallFileDialog();
  ui_test::DriveNextModal([&](HWND dialog) {
    ui_test::Driver d(dialog);
    d.TypeText(L"name_edit", ::Utf8ToWide(file));
    d.Click(L"open_btn");
  });
  ASSERT_TRUE(upload.Click(L"btn_select_file"));
  ASSERT_TRUE(upload.Click(L"btn_upload"));
  CControlUI* row = window->QueuePage()->RowOf(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(std::wstring(upload.Manager()->FindSubControlByName(row, L"lab_cnt")->GetText().GetData()), L"0/2");
  ASSERT_TRUE(upload.Click(L"btn_close1"));
  EXPECT_FALSE(::IsWindowVisible(window->GetHWND()));
  devlist::CheckedPads::Instance().Clear();
}

TEST_F(BatchMenuWindowTest, MessageExchangeStateShowsThePadsWaitingAndAnEmptyListShowsNothing) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  const HWND main = PageWnd(kPageMain);
  int rows = -1;
  std::wstring state;
  ui_test::DriveNextModal([&](HWND window) {
    ui_test::Driver d(window);
    auto* list = d.FindAs<CContainerUI>(L"list_device_state");
    ASSERT_NE(list, nullptr);
    rows = list->GetCount();
    if (CControlUI* label = d.Find(L"label_device_state")) state = label->GetText().GetData();
    ASSERT_TRUE(d.Click(L"btn_close"));
  });
  auto* pads = new std::vector<deviceops::WaitingPad>{{"VM-1", "one"}, {"VM-2", "two"}};
  ::SendMessageW(main, kMsgExchangeState, reinterpret_cast<WPARAM>(pads), 1);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(state, L"等待更换中 ......");
  // Nothing waits: no window.
  ::SendMessageW(main, kMsgExchangeState, reinterpret_cast<WPARAM>(new std::vector<deviceops::WaitingPad>), 0);
  EXPECT_EQ(ui_test::PendingModalAnswers(), 0);
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
}

}  // namespace

namespace {

using DisabledNoticeWindowTest = mainuitest::ShellUiFixture<false>;

TEST_F(DisabledNoticeWindowTest, RestingOnAForbiddenPadsPlayButtonShowsItsNoticeAndAnOrdinaryPadHidesIt) {
  auto& model = peer.Service().Model();
  auto forbidden = model.Pads(peer.DemoUserId()).front();
  forbidden.padStatus = 0;
  model.UpdatePad(forbidden);
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  PadCenterUI* area = MainPage()->PadCenter();
  // The statistics name the forbidden pad.
  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] {
        for (const auto& [group, codes] : CDataManager::Instance()->GetCurPadList(CDataManager::kDisabled))
          for (const std::string& code : codes)
            if (code == forbidden.padCode) return area->TilesShown() && area->TileAt(1);
        return false;
      },
      5));
  ui_test::Driver main(PageWnd(kPageMain));
  main.Manager()->UpdateLayout();
  auto playButtonOf = [&](bool ofForbidden) -> CControlUI* {
    for (int i = 0; ViewItemManager* tile = area->TileAt(i); ++i)
      if ((tile->PadId() == forbidden.padId) == ofForbidden)
        return main.Manager()->FindSubControlByName(tile, L"pad_Btn");
    return nullptr;
  };
  auto hover = [&](CControlUI* control) {
    ASSERT_NE(control, nullptr);
    const POINT at = ui_test::Driver::CenterOf(control);
    ::PostMessageW(PageWnd(kPageMain), WM_MOUSEHOVER, 0, MAKELPARAM(at.x, at.y));
    ui_test::RunUntilIdle();
  };
  hover(playButtonOf(true));
  CDisabledDeviceWindowsUI* notice = deviceops::DisabledNotice();
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(::IsWindowVisible(notice->GetHWND()));
  EXPECT_EQ(notice->PadCode(), forbidden.padCode);
  ui_test::Driver shown(notice->GetHWND());
  EXPECT_EQ(std::wstring(shown.Find(L"title_label")->GetText().GetData()), L"云手机已被禁止使用");
  EXPECT_FALSE(shown.Find(L"content_edit")->GetText().IsEmpty());
  hover(playButtonOf(false));
  EXPECT_FALSE(::IsWindowVisible(notice->GetHWND()));
}

}  // namespace

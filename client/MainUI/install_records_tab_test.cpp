// The cloud disk's pad page after sign-in, against the demo service over HTTPS: a file of the disk sent to
// the account's pads, its queue row counting each pad once, a refused pad leaving the row on its failure
// buttons, a completed transfer moving to the completed list and its file, and a delete that leaves the
// window free while the service is slow.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CloudDisk/upload_engine.h"
#include "CloudDiskUI/cloud_disk_panel.h"
#include "CloudDiskUI/install_history_store.h"
#include "CloudDiskUI/install_record_page.h"
#include "MainUI/MainUI.h"
#include "MainUI/main_window_fixture.h"
#include "NetCore/data_manager.h"
#include "PadStore/pad_data_manager.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "demoservice/demo_service.h"
#include "win/clock.h"

using namespace DuiLib;
using mainuitest::PageWnd;
namespace ui_test = DuiLib::testing;

namespace {

class InstallRecordsTabTest : public mainuitest::ShellUiFixture<true> {
 protected:
  void TearDown() override {
    peer.Service().ClearFaults();
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    mainuitest::ShellUiFixture<true>::TearDown();
  }

  clouddisk::CloudDiskManagerUI* OpenTab() {
    if (!SignIn(::Utf8ToWide(shelltest::kPassword)) || MainPage()->CloudDisk() == nullptr) return nullptr;
    if (!zu::testkit::PumpUntil([] { return PadDataManager::Instance()->GetPadCount() > 0; }, 5)) return nullptr;
    ui_ = std::make_unique<ui_test::Driver>(PageWnd(kPageMain));
    if (!EnterDiskTabWithPads(*ui_)) return nullptr;
    // The disk's room is known before anything is queued.
    CControlUI* total = ui_->Find(L"space_label_total");
    if (!zu::testkit::PumpUntil([&] { return total && !total->GetText().IsEmpty(); }, 5)) return nullptr;
    return MainPage()->CloudDisk();
  }

  // A file put into the user's disk through the panel's own upload engine; its id on the service.
  int64_t CloudFile(clouddisk::CloudDiskManagerUI* disk, const std::string& name) {
    folder_ = std::filesystem::path(std::getenv("ZU_ROOT")) / ("pad-tab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / name, std::ios::binary) << std::string(200000, 'p') << ::getpid() << name;
    const int64_t id = disk->Engine()->Add((folder_ / name).string());
    if (!WaitMoving([&] {
          auto item = disk->Engine()->Item(id);
          return item && item->state == cloud::UploadState::kFinished;
        })) {
      auto item = disk->Engine()->Item(id);
      ADD_FAILURE() << "upload " << id << " state " << (item ? static_cast<int>(item->state) : -99);
      return 0;
    }
    return disk->Engine()->Item(id)->cloudFileId;
  }

  std::vector<SelectPadInfo> AccountPads(size_t count) {
    std::vector<SelectPadInfo> pads;
    for (const auto& pad : peer.Service().Model().Pads(CDataManager::Instance()->CopyUserRecord().userId)) {
      if (pads.size() == count) break;
      SelectPadInfo p;
      p.padId = pad.padId;
      p.padCode = pad.padCode;
      p.padName = pad.padName;
      p.idcCode = pad.idcCode;
      pads.push_back(p);
    }
    return pads;
  }

  // The engine's and the service's waits move on while the condition is looked at.
  bool WaitMoving(const std::function<bool()>& done) {
    return zu::testkit::PumpUntil(
        [&] {
          zu::win::clock::Advance(100);
          peer.Service().PadUploads().Advance(100);
          return done();
        },
        10);
  }

  CControlUI* QueueRow(clouddisk::InstallRecordUI* page) {
    CContainerUI* list =
        static_cast<CContainerUI*>(ui_->Manager()->FindSubControlByName(page->QueuePage(), L"file_upload_task_list"));
    return list != nullptr && list->GetCount() > 0 ? list->GetItemAt(list->GetCount() - 1) : nullptr;
  }
  std::wstring RowText(CControlUI* row, LPCTSTR name) {
    CControlUI* c = row ? ui_->Manager()->FindSubControlByName(row, name) : nullptr;
    return c ? std::wstring(c->GetText().GetData()) : L"";
  }

  std::filesystem::path folder_;
  std::unique_ptr<ui_test::Driver> ui_;
};

TEST_F(InstallRecordsTabTest, PadsAreCountedOnceAndARefusedPadLeavesTheRowOnItsFailureButtons) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  clouddisk::InstallRecordUI* page = disk->InstallRecords();
  ASSERT_NE(page, nullptr);
  const int64_t fileId = CloudFile(disk, "game.apk");
  ASSERT_GT(fileId, 0);
  const auto pads = AccountPads(3);
  ASSERT_EQ(pads.size(), 3u);
  const int completed = page->HistoryPage()->GetRowCount();  // the user's earlier transfers
  peer.Service().PadUploads().RefusePad(pads[2].padId);
  disk->SelectOption(6);
  page->SetPads(pads);
  page->AddTransferTasks({L"game.apk"}, std::to_string(fileId), true);
  CControlUI* row = QueueRow(page);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(RowText(row, L"file_cnt_label"), L"0/3");
  EXPECT_EQ(RowText(row, L"file_name_label"), L"game.apk");

  // Two pads install, the third was refused: 2/3 and the retry and delete buttons.
  auto* tabs = static_cast<CTabLayoutUI*>(ui_->Manager()->FindSubControlByName(row, L"tab_install_progress"));
  ASSERT_TRUE(WaitMoving([&] { return RowText(row, L"file_cnt_label") == L"2/3" && tabs->GetCurSel() == 1; }));
  EXPECT_EQ(static_cast<CProgressUI*>(ui_->Manager()->FindSubControlByName(row, L"progress"))->GetValue(), 66);

  // A pad's installed state told again does not count it twice.
  TaskStateReport again;
  again.taskIndex = static_cast<int>(row->GetTag());
  again.padId = pads[0].padId;
  again.autoInstall = true;
  again.state = kPadInstalled;
  for (int i = 0; i < 2; ++i)
    PostMessageW(PageWnd(kPageMain), kMsgPadTaskState, 0, reinterpret_cast<LPARAM>(new TaskStateReport(again)));
  ui_test::RunUntilIdle();
  EXPECT_EQ(RowText(row, L"file_cnt_label"), L"2/3");
  EXPECT_EQ(page->HistoryPage()->GetRowCount(), completed);

  // Deleting the row asks the service off the window's thread: a slow answer does not hold the window.
  peer.Service().SetFault("/api/v1/pan/pad-transmission", zu::demo::Fault::Delay(2000));
  const auto before = std::chrono::steady_clock::now();
  ASSERT_TRUE(ui_->Click(ui_->Manager()->FindSubControlByName(row, L"btn_delete2")));
  EXPECT_LT(std::chrono::steady_clock::now() - before, std::chrono::milliseconds(1500));
  EXPECT_EQ(page->QueuePage()->GetRowCount(), 0);
  EXPECT_TRUE(peer.Service().WaitForRequests("/api/v1/pan/pad-transmission", 2, 5000));
}

TEST_F(InstallRecordsTabTest, ACompletedTransferMovesToTheCompletedListAndItsFile) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  clouddisk::InstallRecordUI* page = disk->InstallRecords();
  const int64_t fileId = CloudFile(disk, "manual.pdf");
  ASSERT_GT(fileId, 0);
  const size_t saved = clouddisk::LoadInstallHistory(clouddisk::InstallHistoryPath()).size();
  disk->SelectOption(6);
  page->SetPads(AccountPads(2));
  page->AddTransferTasks({L"manual.pdf"}, std::to_string(fileId), false);
  ASSERT_EQ(page->QueuePage()->GetRowCount(), 1);
  // The panel's badge counts the files on their way to pads.
  CControlUI* badge = ui_->Find(L"lab_install_phone_num");
  ASSERT_NE(badge, nullptr);
  EXPECT_TRUE(badge->IsVisible());
  EXPECT_EQ(std::wstring(badge->GetText().GetData()), L"1");
  ASSERT_TRUE(WaitMoving([&] { return page->HistoryPage()->GetRowCount() == static_cast<int>(saved) + 1; }));
  EXPECT_EQ(page->QueuePage()->GetRowCount(), 0);
  EXPECT_FALSE(badge->IsVisible());
  // The completed tab shows, with the file's row on top.
  EXPECT_TRUE(WaitMoving([&] { return ui_->FindAs<COptionUI>(L"opt_install_complete_queue")->IsSelected(); }));
  CControlUI* shown = ui_->Manager()->FindSubControlByName(page->HistoryPage(), L"file_name_label");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(std::wstring(shown->GetText().GetData()), L"manual.pdf");
  // The user's file holds the report that completed it.
  page->HistoryPage()->FlushSaves();
  const auto records = clouddisk::LoadInstallHistory(clouddisk::InstallHistoryPath());
  ASSERT_EQ(records.size(), saved + 1);
  EXPECT_EQ(records.back().path, L"manual.pdf");
  EXPECT_GT(records.back().uploadId, 0);
  EXPECT_EQ(records.back().state, kPadInstalled);
}

TEST_F(InstallRecordsTabTest, TheSendButtonQueuesOneTransferPerSelectedFileToThePadsPicked) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  clouddisk::InstallRecordUI* page = disk->InstallRecords();
  ASSERT_GT(CloudFile(disk, "pick me.txt"), 0);
  const auto pads = AccountPads(2);
  int picked = 0;
  clouddisk::SetPadChooser([&](HWND, std::vector<SelectPadInfo>& out, bool& autoInstall) {
    ++picked;
    out = pads;
    autoInstall = false;
    return true;
  });
  struct Unregister {
    ~Unregister() { clouddisk::SetPadChooser(nullptr); }
  } unregister;
  ASSERT_TRUE(ui_->Click(L"opt_all_files"));
  // Nothing selected: no picker, no transfer.
  ASSERT_TRUE(ui_->Click(L"install_to_pad_btn"));
  EXPECT_EQ(picked, 0);
  EXPECT_EQ(page->QueuePage()->GetRowCount(), 0);

  auto* tiles = static_cast<CContainerUI*>(ui_->Find(L"file_tile_layout"));  // the all-files page's
  // Its list needs no clock: the wait leaves the clock still, so no timed work of the panel runs between
  // the list's arrival and the tick.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return tiles->GetCount() > 0; }, 30));
  CControlUI* first = tiles->GetItemAt(0);
  CControlUI* check = ui_->Manager()->FindSubControlByName(first, L"list_item_select_opt");
  ASSERT_TRUE(ui_->MoveTo(ui_test::Driver::CenterOf(ui_->Manager()->FindSubControlByName(first, L"item_layout"))));
  ASSERT_TRUE(ui_->Click(check));
  ASSERT_TRUE(ui_->Click(L"install_to_pad_btn"));
  EXPECT_EQ(picked, 1);
  ASSERT_EQ(page->QueuePage()->GetRowCount(), 1);
  EXPECT_TRUE(ui_->FindAs<COptionUI>(L"opt_phone")->IsSelected());
  CControlUI* row = QueueRow(page);
  EXPECT_EQ(RowText(row, L"file_cnt_label"), L"0/2");
  ASSERT_TRUE(WaitMoving([&] { return page->QueuePage()->GetRowCount() == 0; }));
  const auto pushes = peer.Service().Requests("/api/v1/pan/pad-transmission");
  ASSERT_FALSE(pushes.empty());
  EXPECT_EQ(pushes.back().params.at("padIds"), std::to_string(pads[0].padId) + "," + std::to_string(pads[1].padId));
  EXPECT_EQ(pushes.back().params.at("autoInstall"), "0");
}

}  // namespace

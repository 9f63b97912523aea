// The app upload window against the demo service over HTTPS: six app packages queued at once, five
// running and the sixth waiting until a finished upload makes room, every row ending finished and the
// packages listed among the user's apps; a file over 2 GiB skipped with a tip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "AppStore/app_upload_queue.h"
#include "AppStore/app_upload_wnd.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/window_hooks.h"
#include "Util/text_convert.h"
#include "app/shell_test_env.h"
#include "demoservice/demo_service.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/paths.h"
#include "win/shell.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

class AppUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    peer.SignInDemoUser();
    CloudDiskEntrance disk;
    disk.panSwitch = true;
    disk.totalSpace = 1LL << 30;
    CDataManager::Instance()->SetCloudDiskEntrance(disk);
    folder = std::filesystem::path(std::getenv("ZU_ROOT")) / "app-upload";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    window = std::make_unique<appstore::AppUploadWnd>(nullptr);
    ::ShowWindow(window->GetHWND(), SW_SHOW);
  }
  void TearDown() override {
    if (window && ::IsWindow(window->GetHWND())) ::DestroyWindow(window->GetHWND());
    ui_test::RunUntilIdle();
    window.reset();
    CDataManager::Instance()->SetCloudDiskEntrance(CloudDiskEntrance{});
    std::filesystem::remove_all(folder);
  }
  cloud::LocalFileEntry MakeApk(const std::string& name, size_t bytes) {
    const auto path = folder / name;
    std::string data(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 13 + name.size() * 7 + name[3]) & 0xff);
    std::ofstream(path, std::ios::binary) << data;
    return {::Utf8ToWide(path.string()), ::Utf8ToWide(name), static_cast<int64_t>(bytes)};
  }
  std::string StatusOf(int64_t id) {
    CControlUI* row = window->Queue()->FindRow(id);
    CControlUI* status = row ? row->GetManager()->FindSubControlByName(row, L"status_label") : nullptr;
    return status ? ::W2U(status->GetText().GetData()) : "<missing>";
  }
  // The names the queue's rows show, top first.
  std::vector<std::string> RowNames() {
    std::vector<std::string> names;
    ui_test::Driver ui(window->GetHWND());
    auto* rows = ui.FindAs<CContainerUI>(L"file_upload_task_list");
    for (int i = 0; rows && i < rows->GetCount(); ++i) {
      CControlUI* row = rows->GetItemAt(i);
      CControlUI* label = row->GetManager()->FindSubControlByName(row, L"file_name_label");
      names.push_back(label ? ::W2U(label->GetText().GetData()) : "<missing>");
    }
    return names;
  }
  int MainPage() {
    ui_test::Driver ui(window->GetHWND());
    auto* tab = ui.FindAs<CTabLayoutUI>(L"tab_main");
    return tab ? tab->GetCurSel() : -1;
  }
  // Drops files as the shell hands them over: Windows-style paths.
  void Drop(const std::vector<std::filesystem::path>& paths) {
    std::vector<std::wstring> files;
    for (const auto& path : paths) files.push_back(zu::win::paths::ToWindows(path.string()));
    ASSERT_TRUE(zu::win::DropFiles(window->GetHWND(), files, POINT{20, 20}));
    ui_test::RunUntilIdle();
  }
  std::vector<int64_t> RowIds() {
    std::vector<int64_t> ids;
    ui_test::Driver ui(window->GetHWND());
    auto* rows = ui.FindAs<CContainerUI>(L"file_upload_task_list");
    for (int i = 0; rows && i < rows->GetCount(); ++i)
      ids.push_back(std::wcstoll(rows->GetItemAt(i)->GetCustomAttribute(L"FILEID"), nullptr, 10));
    return ids;
  }

  shelltest::ServicePeer peer{true, true};
  std::filesystem::path folder;
  std::unique_ptr<appstore::AppUploadWnd> window;
};

// Finished uploads make room: the sixth package, waiting behind five, goes once one has finished.
TEST_F(AppUploadTest, SixPackagesAllFinishTheSixthWaitingUntilAnUploadEnds) {
  using State = appstore::AppUploadQueueUI::RowState;
  std::vector<cloud::LocalFileEntry> files;
  int64_t total = 0;
  for (int i = 1; i <= 6; ++i) {
    files.push_back(MakeApk("app" + std::to_string(i) + ".apk", 3000 + i * 100));
    total += files.back().size;
  }
  ASSERT_TRUE(window->QueueFiles(files, total));
  const std::vector<int64_t> ids = RowIds();
  ASSERT_EQ(ids.size(), 6u);
  const int64_t sixth = ids.front();  // new rows go to the top
  EXPECT_EQ(window->Queue()->StateOf(sixth), State::kWaiting);
  EXPECT_EQ(StatusOf(sixth), "已暂停");
  EXPECT_EQ(window->Queue()->RunningCount(), 5);

  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] {
        for (int64_t id : ids)
          if (window->Queue()->StateOf(id) != State::kFinished) return false;
        return true;
      },
      30));
  for (int64_t id : ids) EXPECT_EQ(StatusOf(id), "上传完成") << id;
  EXPECT_EQ(window->Queue()->RunningCount(), 0);

  // The service lists the six among the user's apps.
  OPERATION_DATA mine(nullptr);
  mine.requestType = kReqMyAppList;
  mine.AddParam("type", "soft");
  mine.AddParam("pageSize", "100");
  mine.AddParam("pageNo", "1");
  mine.AddParam("fileStatus", "1");
  mine.result = std::vector<MarketMyAppList>{};
  ASSERT_EQ(CServiceDataManage::Instance()->SyncReq(&mine), 0) << mine.message;
  EXPECT_EQ(mine.result.AnyCast<std::vector<MarketMyAppList>>().size(), 6u);
}

TEST_F(AppUploadTest, AFileOverTwoGigabytesIsSkippedWithATip) {
  CloudDiskEntrance disk;
  disk.totalSpace = 10LL << 30;
  CDataManager::Instance()->SetCloudDiskEntrance(disk);
  std::vector<cloud::LocalFileEntry> files = {MakeApk("big1.apk", 100)};
  files[0].size = appstore::AppUploadWnd::kMaxFileSize + 1;  // as the dialog measured it
  const int tips = OpenMsgTipCount();
  EXPECT_TRUE(window->QueueFiles(files, files[0].size)) << "the queue page opens all the same";
  EXPECT_TRUE(RowIds().empty());
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return OpenMsgTipCount() > tips; }, 5)) << "the tip on the skipped file";
  EXPECT_FALSE(window->QueueFiles({}, 0));
}

// Files dragged onto the local-upload page go into the queue in the shell's order; a folder is taken like a
// file and refused by the engine; on the queue page drops do nothing; dropping only empty files says so.
TEST_F(AppUploadTest, DroppedFilesAreQueuedFromTheUploadPageOnly) {
  EXPECT_TRUE(GetWindowLongPtrW(window->GetHWND(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES) << "drag sources see it";
  ASSERT_EQ(MainPage(), 0);
  MakeApk("drop1.apk", 4100);
  MakeApk("drop2.apk", 4200);
  std::filesystem::create_directories(folder / "a folder");
  Drop({folder / "drop1.apk", folder / "a folder", folder / "drop2.apk"});
  EXPECT_EQ(RowNames(), (std::vector<std::string>{"drop2.apk", "drop1.apk"}));
  EXPECT_EQ(MainPage(), 1);

  MakeApk("drop3.apk", 4300);
  Drop({folder / "drop3.apk"});
  EXPECT_EQ(RowNames().size(), 2u) << "dropped on the queue page";

  ui_test::Driver ui(window->GetHWND());
  ui.FindAs<CTabLayoutUI>(L"tab_main")->SelectItem(0);
  std::ofstream(folder / "empty.apk").close();
  const int tips = ShownMsgTipCount();
  Drop({folder / "empty.apk"});
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return ShownMsgTipCount() > tips; }, 5)) << "the tip on empty files";
  EXPECT_EQ(RowNames().size(), 2u);
  EXPECT_EQ(MainPage(), 0);
}

}  // namespace

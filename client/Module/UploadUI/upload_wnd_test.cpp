// The upload window against the demo service over HTTPS and the simulated pads' stored files: a local
// file chosen in the open-file dialog reaching a pad, the queue's counts and bar as the engine reports
// pads, the history's texts, the cloud list read page by page with the choice kept across pages, the
// type filter, and cloud files pushed to pads.
#include "Module/UploadUI/upload_wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "CloudDisk/file_digests.h"
#include "CloudDisk/upload_engine.h"
#include "Module/UploadUI/upload_type_list.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "Util/ui/window_test_env.h"
#include "app/shell_test_env.h"
#include "demoservice/demo_service.h"
#include "duilib/Control/UIProgress.h"
#include "duilib/Window/UIFileDialog.h"
#include "duilib/testing/Driver.h"
#include "padsim/pad_files.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using zu::testkit::PumpUntil;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR}); }
  void TearDown() override { uitest::EndWindowTests(); }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

std::wstring TextOf(CControlUI* c) { return c ? c->GetText().GetData() : L"<missing>"; }

class UploadWndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = peer.SignInDemoUser();
    folder =
        std::filesystem::path(std::getenv("ZU_ROOT")) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    padFiles = std::make_unique<zu::padsim::PadFiles>((folder / "pads").string());
    peer.Service().PadUploads().SetDeliver(
        [this](const zu::demo::PadDelivery& d) { padFiles->Receive(d.padCode, d.fileName, d.localPath, d.install); });
    CDataManager::Instance()->SetCloudDiskEntrance(CloudDiskEntrance{});
  }
  void TearDown() override {
    if (wnd && ::IsWindow(wnd->GetHWND())) ::DestroyWindow(wnd->GetHWND());
    ui_test::RunUntilIdle();
    wnd.reset();
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
    peer.Service().PadUploads().SetDeliver(nullptr);
  }

  void OpenWindow(bool cloudDisk, const std::vector<SelectPadInfo>& pads) {
    CloudDiskEntrance entrance;
    entrance.panSwitch = cloudDisk;
    CDataManager::Instance()->SetCloudDiskEntrance(entrance);
    UploadThreadAdapter::Timing timing;
    timing.groupPauseMs = 20;
    timing.pollMs = 50;
    wnd = std::make_unique<UploadWnd>(host.hwnd, timing);
    wnd->Open(pads);
    ui = std::make_unique<ui_test::Driver>(wnd->GetHWND());
  }
  std::vector<SelectPadInfo> Pads(int count) {
    std::vector<SelectPadInfo> out;
    for (int64_t id : peer.Service().Model().AddPads(peer.DemoUserId(), 0, count, "Files")) {
      auto pad = peer.Service().Model().FindPad(id);
      SelectPadInfo p;
      p.padId = id;
      p.padCode = pad->padCode;
      p.padName = pad->padName;
      p.idcCode = pad->idcCode;
      p.uploadServer = peer.Service().HttpsBaseUrl();
      out.push_back(p);
    }
    return out;
  }
  std::filesystem::path MakeFile(const std::string& name, size_t bytes) {
    const auto path = folder / name;
    std::string data(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 131 + name.size()) & 0xff);
    std::ofstream(path, std::ios::binary) << data << (bytes ? name : "");  // each file its own digest
    return path;
  }
  // The file put into the user's cloud disk through the client's cloud-disk upload engine.
  int64_t CloudFile(const std::filesystem::path& path) {
    struct Events : cloud::UploadEvents {
      std::atomic<int> finished{0};
      void OnFinished(const cloud::UploadItem&) override { ++finished; }
    } events;
    cloud::UploadEngine::Options options;
    options.recordsFolder = (folder / "records").string();
    options.chunkSize = 1 << 20;
    options.maxSendSpeed = 0;
    cloud::UploadEngine uploads(options, &events);
    const int64_t id = uploads.Add(path.string());
    EXPECT_TRUE(Moving([&] { return events.finished > 0; }));
    auto item = uploads.Item(id);
    uploads.Stop();
    return item ? item->cloudFileId : 0;
  }
  // The engines wait on the layer's clock, which moves on while the condition is looked at; the
  // service's pad steps move with it.
  bool Moving(const std::function<bool()>& done, double seconds = 15) {
    return PumpUntil(
        [&] {
          zu::win::clock::Advance(50);
          peer.Service().PadUploads().Advance(zu::demo::PadUploadDesk::kStepMs);
          return done();
        },
        seconds);
  }
  // The dialog answered with the files of one folder typed in: the folder first, then the names.
  bool ChooseInDialog(const std::vector<std::filesystem::path>& files) {
    DuiLib::InstallFileDialog();
    ui_test::DriveNextModal([files](HWND dialog) {
      ui_test::Driver d(dialog);
      if (files.size() == 1) {
        d.TypeText(L"name_edit", ::Utf8ToWide(files[0].string()));
      } else {
        d.TypeText(L"name_edit", ::Utf8ToWide(files[0].parent_path().string()));
        d.PressKey(VK_RETURN);
        std::wstring names;
        for (const auto& f : files) names += L"\"" + ::Utf8ToWide(f.filename().string()) + L"\" ";
        d.Find(L"name_edit")->SetText(names.c_str());
      }
      d.Click(L"open_btn");
    });
    return ui->Click(L"btn_select_file") && ui_test::TakeModalErrors().empty();
  }
  // The cloud list's request answered (the waiting cover gone).
  bool Loaded() { return !wnd->GetWaiting() || !::IsWindowVisible(wnd->GetWaiting()->GetHWND()); }
  CControlUI* QueueRow(int task) { return wnd->QueuePage()->RowOf(task); }
  std::wstring RowText(CControlUI* row, const wchar_t* name) {
    return row ? TextOf(ui->Manager()->FindSubControlByName(row, name)) : L"<no row>";
  }
  // The history page brought up and its rows' pad names and states as shown.
  std::vector<std::pair<std::wstring, std::wstring>> History() {
    std::vector<std::pair<std::wstring, std::wstring>> out;
    EXPECT_TRUE(ui->Click(L"opt_record"));
    auto* list = ui->FindAs<CContainerUI>(L"list_upload_result");
    for (int i = 0; list && i < list->GetCount(); ++i)
      if (list->GetItemAt(i)->IsVisible())
        out.emplace_back(RowText(list->GetItemAt(i), L"lab_dev_name"), RowText(list->GetItemAt(i), L"lab_state"));
    return out;
  }
  void Report(int task, int64_t pad, int state, bool autoInstall, int failed = 0, const std::string& message = {}) {
    TaskStateReport r;
    r.taskIndex = task;
    r.padId = pad;
    r.padName = "pad-" + std::to_string(pad);
    r.path = L"/tmp/game.apk";
    r.state = state;
    r.autoInstall = autoInstall;
    r.failedPadCount = failed;
    r.message = message;
    wnd->UploadTaskState(r);
    ui_test::RunUntilIdle();
  }

  shelltest::ServicePeer peer{true, true};
  zu::demo::Session session;
  uitest::OwnerWindow host{1024, 768};
  std::filesystem::path folder;
  std::unique_ptr<zu::padsim::PadFiles> padFiles;
  std::unique_ptr<UploadWnd> wnd;
  std::unique_ptr<ui_test::Driver> ui;
};

TEST_F(UploadWndTest, ALocalFileChosenInTheDialogReachesThePadAndItsRowsShowItDone) {
  const auto pads = Pads(1);
  OpenWindow(false, pads);
  // Without the cloud disk the tab holds the local, queue and history pages only.
  EXPECT_FALSE(ui->Find(L"opt_add_cloud_file")->IsVisible());
  EXPECT_EQ(ui->FindAs<CTabLayoutUI>(L"tab_main")->GetCount(), 3);
  const auto file = MakeFile("notes.bin", (3 << 19) + 5);
  ASSERT_TRUE(ChooseInDialog({file}));
  EXPECT_EQ(TextOf(ui->Find(L"btn_file_name")), L"notes.bin");
  ASSERT_TRUE(ui->Click(L"btn_upload"));
  EXPECT_FALSE(ui->Find(L"btn_upload")->IsEnabled());
  EXPECT_TRUE(ui->FindAs<COptionUI>(L"opt_upload_queue")->IsSelected());
  CControlUI* row = QueueRow(0);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(RowText(row, L"lab_name"), L"notes.bin");
  EXPECT_EQ(RowText(row, L"lab_cnt"), L"0/1");
  ASSERT_TRUE(Moving([&] { return RowText(row, L"lab_status") == L"上传完成"; }));
  EXPECT_EQ(RowText(row, L"lab_cnt"), L"1/1");
  EXPECT_EQ(dynamic_cast<CProgressUI*>(ui->Manager()->FindSubControlByName(row, L"pro_upload"))->GetValue(), 100);
  EXPECT_FALSE(ui->Manager()->FindSubControlByName(row, L"hlay_handle")->IsVisible());
  EXPECT_TRUE(ui->Manager()->FindSubControlByName(row, L"lab_result")->IsVisible());
  ASSERT_TRUE(ui->Click(L"opt_record"));
  EXPECT_EQ(History(),
            (std::vector<std::pair<std::wstring, std::wstring>>{{::Utf8ToWide(pads[0].padName), L"同步成功"}}));
  const auto files = padFiles->Files(pads[0].padCode);
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(cloud::DigestFile(files[0].path)->md5, cloud::DigestFile(file.string())->md5);
  // Closing only hides the window; the rows stay.
  ASSERT_TRUE(ui->Click(L"btn_close1"));
  EXPECT_FALSE(::IsWindowVisible(wnd->GetHWND()));
  wnd->Open(pads);
  EXPECT_EQ(RowText(QueueRow(0), L"lab_cnt"), L"1/1");
}

TEST_F(UploadWndTest, TheDialogsEmptyAndTooLargeFilesAreLeftOutAndAChoiceHoldsFiftyTiles) {
  OpenWindow(false, Pads(1));
  const auto small = MakeFile("a.txt", 10);
  const auto empty = MakeFile("empty.txt", 0);
  const auto large = folder / "large.bin";
  std::ofstream(large, std::ios::binary).close();
  std::filesystem::resize_file(large, 2147483649LL);
  const auto limit = folder / "limit.bin";
  std::ofstream(limit, std::ios::binary).close();
  std::filesystem::resize_file(limit, 2147483648LL);
  const int tipsBefore = ShownMsgTipCount();
  ASSERT_TRUE(ChooseInDialog({small, empty, large, limit}));
  std::vector<std::wstring> tiles;
  auto* tileList = ui->FindAs<CContainerUI>(L"tile_file");
  for (int i = 1; i < tileList->GetCount(); ++i) tiles.emplace_back(tileList->GetItemAt(i)->GetUserData().GetData());
  EXPECT_EQ(tiles.size(), 2u);
  // Too large, and empty: counted as shown (the tip may be gone already), once its own thread has shown it.
  EXPECT_TRUE(PumpUntil([&] { return ShownMsgTipCount() > tipsBefore; }, 5));
  EXPECT_TRUE(ui->Find(L"btn_upload")->IsEnabled());

  std::vector<std::filesystem::path> many;
  for (int i = 0; i < 60; ++i) many.push_back(MakeFile("f" + std::to_string(100 + i) + ".txt", 5));
  ASSERT_TRUE(ChooseInDialog(many));
  EXPECT_EQ(tileList->GetCount(), 1 + 2 + 50);  // the earlier tiles stay, the add tile first
}

TEST_F(UploadWndTest, TheQueueCountsEachPadOnceAndRefusedPadsKeepTheTotal) {
  OpenWindow(false, {});
  wnd->AddQueueItem(L"/tmp/game.apk", 7, 3);
  CControlUI* row = QueueRow(7);
  auto* bar = dynamic_cast<CProgressUI*>(ui->Manager()->FindSubControlByName(row, L"pro_upload"));
  struct Step {
    int64_t pad;
    int state;
    int failed;
    std::wstring count;
    int bar;
  };
  // Pad 3 was refused by the push (its own failure report), pads 1 and 2 went ahead carrying the
  // refusal count; pad 1's install is reported twice.
  const Step steps[] = {
      {1, kPadUnderWay, 1, L"0/3", 0},   {2, kPadUnderWay, 1, L"0/3", 0},   {3, kPadFailed, 0, L"1/3", 66},
      {1, kPadInstalled, 0, L"2/3", 83}, {1, kPadInstalled, 0, L"2/3", 83}, {2, kPadInstalled, 0, L"3/3", 100},
  };
  for (const Step& s : steps) {
    Report(7, s.pad, s.state, true, s.failed);
    EXPECT_EQ(RowText(row, L"lab_cnt"), s.count) << s.pad << " " << s.state;
    EXPECT_EQ(bar->GetValue(), s.bar) << s.pad << " " << s.state;
  }
  EXPECT_EQ(RowText(row, L"lab_status"), L"上传完成");
  // Without auto install an arrival closes a pad; an installed report of such a task is not counted.
  wnd->AddQueueItem(L"/tmp/notes.txt", 8, 2);
  Report(8, 1, kPadInstalled, false);
  EXPECT_EQ(RowText(QueueRow(8), L"lab_cnt"), L"0/2");
  Report(8, 1, kPadArrived, false);
  EXPECT_EQ(RowText(QueueRow(8), L"lab_cnt"), L"1/2");
}

TEST_F(UploadWndTest, HistoryRowsShowEachPadsStateAndFinalRowsIgnoreEarlierStates) {
  OpenWindow(false, {});
  wnd->AddQueueItem(L"/tmp/game.apk", 0, 3);
  Report(0, 1, kPadUploadFailed, false);
  Report(0, 2, kPadUploadFailed, false, 0, "磁盘已满");
  Report(0, 3, kPadInstalled, true);
  Report(0, 3, kPadUploading, true);
  const std::vector<std::pair<std::wstring, std::wstring>> expected = {
      {L"pad-1", L"上传失败"}, {L"pad-2", L"磁盘已满"}, {L"pad-3", L"安装成功"}};
  EXPECT_EQ(History(), expected);
  // Pause and start reach the rows that are not final; delete empties and hides them.
  wnd->AddQueueItem(L"/tmp/b.txt", 1, 2);
  Report(1, 4, kPadUploading, false);
  Report(1, 5, kPadArrived, false);
  ASSERT_TRUE(ui->Click(L"opt_upload_queue"));
  ASSERT_TRUE(ui->Click(ui->Manager()->FindSubControlByName(QueueRow(1), L"btn_pause")));
  EXPECT_EQ(History().at(3), std::make_pair(std::wstring(L"pad-4"), std::wstring(L"暂停")));
  ASSERT_TRUE(ui->Click(L"opt_upload_queue"));
  EXPECT_TRUE(ui->Manager()->FindSubControlByName(QueueRow(1), L"btn_start")->IsVisible());
  ASSERT_TRUE(ui->Click(ui->Manager()->FindSubControlByName(QueueRow(1), L"btn_start")));
  EXPECT_EQ(History().at(3).second, L"上传中");
  ASSERT_TRUE(ui->Click(L"opt_upload_queue"));
  ASSERT_TRUE(ui->Click(ui->Manager()->FindSubControlByName(QueueRow(1), L"btn_delete")));
  ui_test::RunUntilIdle();
  EXPECT_EQ(QueueRow(1), nullptr);
  EXPECT_EQ(History().size(), 4u);  // pad 5 had arrived: its row stays
  EXPECT_EQ(History().back(), std::make_pair(std::wstring(L"pad-5"), std::wstring(L"同步成功")));
}

TEST_F(UploadWndTest, CloudFilesChosenStayChosenAsPagesArriveAndArePushedToThePads) {
  const auto pads = Pads(2);
  const auto apk = MakeFile("game.apk", 4000);
  const auto picture = MakeFile("photo.png", 3000);
  const auto video = MakeFile("clip.mp4", 2000);
  ASSERT_GT(CloudFile(apk), 0);
  ASSERT_GT(CloudFile(picture), 0);
  ASSERT_GT(CloudFile(video), 0);
  peer.Service().ClearRequests();
  OpenWindow(true, pads);
  ASSERT_TRUE(ui->Click(L"opt_add_cloud_file"));
  ASSERT_TRUE(PumpUntil([&] { return wnd->CloudPage()->RecordCount() == 3; }));
  const auto asked = peer.Service().Requests("/api/v1/pan/file/list");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params.at("curPage"), "1");
  EXPECT_EQ(asked[0].params.at("pageSize"), "100");
  EXPECT_EQ(TextOf(ui->Find(L"label_apps_title")), L"全部 (3)");
  EXPECT_FALSE(ui->Find(L"upload_disk_btn")->IsEnabled());

  auto* shown = ui->FindAs<CContainerUI>(L"disk_exist_list");
  auto rowOf = [&](const std::wstring& name) -> CControlUI* {
    for (int i = 0; i < shown->GetCount(); ++i)
      if (RowText(shown->GetItemAt(i), L"file_name_label") == name) return shown->GetItemAt(i);
    return nullptr;
  };
  ASSERT_TRUE(ui->Click(ui->Manager()->FindSubControlByName(rowOf(L"game.apk"), L"file_select_opt")));
  ASSERT_TRUE(ui->Click(ui->Manager()->FindSubControlByName(rowOf(L"photo.png"), L"file_select_opt")));
  EXPECT_EQ(TextOf(ui->Find(L"file_select_cnt_label")), L"已选择2个文件");
  // A further page of the list keeps the choice and the ticks.
  wnd->CloudPage()->AppendAndShow({{999, L"later.txt", 10, 0, "feedfeedfeedfeedfeedfeedfeedfeed"}}, 0);
  EXPECT_EQ(TextOf(ui->Find(L"file_select_cnt_label")), L"已选择2个文件");
  EXPECT_TRUE(ui->Find(L"upload_disk_btn")->IsEnabled());
  EXPECT_TRUE(dynamic_cast<COptionUI*>(ui->Manager()->FindSubControlByName(rowOf(L"game.apk"), L"file_select_opt"))
                  ->IsSelected());
  // Unticking a file takes it from the chosen list.
  ASSERT_TRUE(ui->Click(ui->Manager()->FindSubControlByName(rowOf(L"photo.png"), L"file_select_opt")));
  EXPECT_EQ(TextOf(ui->Find(L"file_select_cnt_label")), L"已选择1个文件");
  EXPECT_FALSE(dynamic_cast<COptionUI*>(ui->Manager()->FindSubControlByName(rowOf(L"photo.png"), L"file_select_opt"))
                   ->IsSelected());

  ASSERT_TRUE(ui->Select(L"install_opt", 1));
  ASSERT_TRUE(ui->Click(L"upload_disk_btn"));
  EXPECT_TRUE(ui->FindAs<COptionUI>(L"opt_upload_queue")->IsSelected());
  CControlUI* row = QueueRow(0);
  EXPECT_EQ(RowText(row, L"lab_name"), L"game.apk");
  ASSERT_TRUE(Moving([&] { return RowText(row, L"lab_status") == L"上传完成"; }));
  EXPECT_EQ(RowText(row, L"lab_cnt"), L"2/2");
  for (const auto& pad : pads) {
    EXPECT_EQ(padFiles->Apps(pad.padCode).size(), 1u) << pad.padCode;
    ASSERT_EQ(padFiles->Files(pad.padCode).size(), 1u);
    EXPECT_EQ(cloud::DigestFile(padFiles->Files(pad.padCode)[0].path)->md5, cloud::DigestFile(apk.string())->md5);
  }
  ASSERT_TRUE(ui->Click(L"opt_record"));
  for (const auto& [pad, state] : History()) EXPECT_EQ(state, L"安装成功") << pad;
}

TEST_F(UploadWndTest, TheTypeFilterShowsOneKindAndSelectAllChoosesExactlyThoseFiles) {
  OpenWindow(true, Pads(1));
  ASSERT_TRUE(PumpUntil([&] { return peer.Service().Requests("/api/v1/pan/file/list").size() == 1 && Loaded(); }));
  wnd->CloudPage()->AppendAndShow(
      {{1, L"a.png", 10, 0, "11"}, {2, L"b.apk", 10, 0, "22"}, {3, L"c.jpg", 10, 0, "33"}, {4, L"d.mp4", 10, 0, "44"}},
      0);
  ASSERT_TRUE(ui->Click(L"opt_add_cloud_file"));
  RECT popup{};
  ui_test::DriveNextModal([&](HWND list) {
    ::GetWindowRect(list, &popup);
    ui_test::Driver d(list);
    auto* entries = d.FindAs<CContainerUI>(L"file_type_list");
    d.Click(entries->GetItemAt(4));  // pictures
  });
  ASSERT_TRUE(ui->Click(L"select_file_type_opt"));
  EXPECT_EQ(popup.right - popup.left, 230);
  EXPECT_EQ(popup.bottom - popup.top, 184);
  EXPECT_EQ(TextOf(ui->Find(L"label_apps_title")), L"图片 (2)");
  EXPECT_FALSE(ui->FindAs<COptionUI>(L"select_file_type_opt")->IsSelected());
  ASSERT_TRUE(ui->Click(L"file_all_select_opt"));
  auto* chosen = ui->FindAs<CContainerUI>(L"disk_select_list");
  ASSERT_EQ(chosen->GetCount(), 2);
  EXPECT_EQ(RowText(chosen->GetItemAt(0), L"file_name_label"), L"a.png");
  EXPECT_EQ(RowText(chosen->GetItemAt(1), L"file_name_label"), L"c.jpg");
  // Taken off the chosen list with its button, the file's tick goes too.
  ASSERT_TRUE(ui->Click(ui->Manager()->FindSubControlByName(chosen->GetItemAt(0), L"file_delete_opt")));
  ui_test::RunUntilIdle();
  EXPECT_EQ(chosen->GetCount(), 1);
  EXPECT_FALSE(ui->FindAs<COptionUI>(L"file_all_select_opt")->IsSelected());
}

TEST_F(UploadWndTest, TheCloudListIsReadPageByPageAndARefreshDuringAPageStartsItAgain) {
  for (int i = 0; i < 101; ++i)
    ASSERT_GT(CloudFile(MakeFile("file-" + std::to_string(1000 + i) + ".bin", 300)), 0) << i;
  peer.Service().ClearRequests();
  peer.Service().SetFault("/api/v1/pan/file/list", zu::demo::Fault::Delay(300));
  OpenWindow(true, Pads(1));
  ASSERT_TRUE(ui->Click(L"opt_add_cloud_file"));
  // Refreshed while the second page is under way: nothing is sent until it answers, then the list is
  // read again from its first page (that page's rows alone would be a list of one file).
  ASSERT_TRUE(PumpUntil([&] { return wnd->CloudPage()->RecordCount() == 100 && !Loaded(); }, 10));
  const size_t asked = peer.Service().Requests("/api/v1/pan/file/list").size();
  ASSERT_TRUE(ui->Click(L"file_all_refresh_btn"));
  EXPECT_EQ(peer.Service().Requests("/api/v1/pan/file/list").size(), asked);
  ASSERT_TRUE(PumpUntil([&] { return wnd->CloudPage()->RecordCount() == 101 && Loaded(); }, 15));
  std::vector<std::string> pages;
  for (const auto& r : peer.Service().Requests("/api/v1/pan/file/list")) pages.push_back(r.params.at("curPage"));
  EXPECT_EQ(pages, (std::vector<std::string>{"1", "2", "1", "2"}));
  EXPECT_EQ(TextOf(ui->Find(L"label_apps_title")), L"全部 (101)");
  peer.Service().ClearFaults();
}

}  // namespace

// The cloud-disk tab after sign-in, against the demo service over HTTPS: its space, files uploaded
// through the open-file dialog into the upload queue and on to the completed list and the files, and
// what a row's buttons do.
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include "CloudDisk/upload_records.h"
#include "CloudDiskUI/cloud_disk_panel.h"
#include "CloudDiskUI/completed_list.h"
#include "CloudDiskUI/completed_store.h"
#include "CloudDiskUI/files_page.h"
#include "CloudDiskUI/record_page.h"
#include "CloudDiskUI/upload_list.h"
#include "MainUI/MainUI.h"
#include "MainUI/main_window_fixture.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/PadCenterUI.h"
#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "Util/user_context.h"
#include "Util/window_messages.h"
#include "app/shell_texts.h"
#include "demoservice/demo_service.h"
#include "duilib/Window/UIFileDialog.h"
#include "MsgBox/MsgTip.h"
#include "MsgBox/instruction_tip.h"
#include "win/clock.h"

using namespace DuiLib;
using mainuitest::PageWnd;
namespace ui_test = DuiLib::testing;

namespace {

class CloudDiskTabTest : public mainuitest::ShellUiFixture<true> {
 protected:
  void TearDown() override {
    peer.Service().ClearFaults();
    mainuitest::ShellUiFixture<true>::TearDown();
    // The user's saved uploads outlive the case (the next case's user has the same id): with the main window
    // gone its engine is too, and a case starts with none.
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    if (userId_ != 0) std::filesystem::remove_all(cloud::UploadRecords::FolderFor(userId_), ec);
  }

  // Signed in with the account's pads known (without pads the disk's buttons stay off), on the tab.
  clouddisk::CloudDiskManagerUI* OpenTab() {
    if (!SignIn(::Utf8ToWide(shelltest::kPassword)) || MainPage()->CloudDisk() == nullptr) return nullptr;
    userId_ = util::CurrentUser().userId;
    if (!zu::testkit::PumpUntil([] { return PadDataManager::Instance()->GetPadCount() > 0; }, 5)) return nullptr;
    ui_ = std::make_unique<ui_test::Driver>(PageWnd(kPageMain));
    if (!EnterDiskTabWithPads(*ui_)) return nullptr;
    // The disk's room is known before anything is queued.
    if (!zu::testkit::PumpUntil([&] { return !TextOf(*ui_, L"space_label_total").empty(); }, 5)) return nullptr;
    return MainPage()->CloudDisk();
  }

  std::filesystem::path MakeFile(const std::string& name, size_t bytes) {
    folder_ = std::filesystem::path(std::getenv("ZU_ROOT")) / ("cloud-tab-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder_);
    std::ofstream(folder_ / name, std::ios::binary) << std::string(bytes, 'z') << ::getpid() << name;
    return folder_ / name;
  }

  // The upload button, and the file typed into the dialog it opens.
  static bool Upload(ui_test::Driver& ui, const std::filesystem::path& file) {
    DuiLib::InstallFileDialog();
    ui_test::DriveNextModal([file](HWND dialog) {
      ui_test::Driver d(dialog);
      d.TypeText(L"name_edit", ::Utf8ToWide(file.string()));
      d.Click(L"open_btn");
    });
    return ui.Click(L"upload_file_btn") && ui_test::TakeModalErrors().empty();
  }

  // The engine's waits run on the test's clock, which moves on while the condition is looked at; its
  // requests and the file's digests take real time, long on a loaded machine (the wait ends when done).
  static bool WaitMoving(const std::function<bool()>& done) {
    return zu::testkit::PumpUntil(
        [&] {
          zu::win::clock::Advance(100);
          return done();
        },
        30);
  }

  // The engine's items, to say why an upload is not running.
  static std::string Items(clouddisk::CloudDiskManagerUI& disk) {
    const CloudDiskEntrance room = CDataManager::Instance()->GetCloudDiskEntrance();
    std::string out = "room " + std::to_string(room.totalSpace) + "/" + std::to_string(room.usedSpace) +
                      (disk.Engine() == nullptr ? " no engine" : " items:");
    if (disk.Engine() != nullptr)
      for (const cloud::UploadItem& item : disk.Engine()->Items())
        out += " " + item.fileName + " state " + std::to_string(static_cast<int>(item.state)) + " failure " +
               std::to_string(item.failureCode);
    return out;
  }

  static std::wstring TextOf(ui_test::Driver& ui, LPCTSTR name) {
    CControlUI* c = ui.Find(name);
    return c ? std::wstring(c->GetText().GetData()) : L"";
  }

  // The all-files page's first tile checked: its check box shows while the pointer is over it.
  static bool CheckFirstTile(ui_test::Driver& ui) {
    if (!ui.Click(L"opt_all_files")) return false;
    auto* tiles = static_cast<CContainerUI*>(ui.Find(L"file_tile_layout"));
    if (!zu::testkit::PumpUntil([&] { return tiles->GetCount() > 0; }, 5)) return false;
    CControlUI* first = tiles->GetItemAt(0);
    CControlUI* check = ui.Manager()->FindSubControlByName(first, L"list_item_select_opt");
    return ui.MoveTo(ui_test::Driver::CenterOf(ui.Manager()->FindSubControlByName(first, L"item_layout"))) &&
           check->IsVisible() && ui.Click(check) && static_cast<COptionUI*>(check)->IsSelected();
  }

  // The pad rows the open picker offers, in every group.
  static size_t PickerRows(ui_test::Driver& picker) {
    size_t n = 0;
    std::function<void(CControlUI*)> walk = [&](CControlUI* control) {
      if (control->GetName() == L"opt_sel") ++n;
      if (auto* box = dynamic_cast<CContainerUI*>(control))
        for (int i = 0; i < box->GetCount(); ++i) walk(box->GetItemAt(i));
    };
    if (CControlUI* groups = picker.Find(L"vlay_group_list")) walk(groups);
    return n;
  }

  std::filesystem::path folder_;
  int64_t userId_ = 0;
  std::unique_ptr<ui_test::Driver> ui_;
};

TEST_F(CloudDiskTabTest, AFileChosenInTheDialogIsUploadedAndListed) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  // The space as the service reports it.
  EXPECT_NE(TextOf(ui, L"space_label_total").find(L"/"), std::wstring::npos);
  EXPECT_EQ(TextOf(ui, L"lab_progress_value").back(), L'%');

  // A name the completed list's file must keep whole (a backslash in it is covered by that file's own test:
  // the dialog hands back paths in the layer's form, where it would part the name).
  const std::string name = "say \"hi\" there.txt";
  clouddisk::CompletedListUI* completed = disk->RecordPage()->Completed();
  const int done = completed->GetRowCount();  // the user's earlier uploads
  const size_t saved = clouddisk::LoadCompletedList(clouddisk::CompletedListPath()).size();
  ASSERT_TRUE(Upload(ui, MakeFile(name, 300000)));

  // The file finishes and moves to the top of the completed list.
  ASSERT_TRUE(WaitMoving([&] { return completed->GetRowCount() == done + 1; }));
  EXPECT_EQ(disk->RecordPage()->Uploads()->GetRowCount(), 0);
  CControlUI* shown = ui.Manager()->FindSubControlByName(completed, L"file_name_label");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(std::wstring(shown->GetText().GetData()), ::Utf8ToWide(name));
  // The files page read its list again and shows the file.
  auto tileShown = [&] {
    CContainerUI* tiles = static_cast<CContainerUI*>(ui.Find(L"file_tile_layout"));  // the all-files page's
    for (int i = 0; tiles != nullptr && i < tiles->GetCount(); ++i) {
      CControlUI* label = ui.Manager()->FindSubControlByName(tiles->GetItemAt(i), L"file_name_label");
      if (label != nullptr && std::wstring(label->GetText().GetData()) == ::Utf8ToWide(name)) return true;
    }
    return false;
  };
  EXPECT_TRUE(zu::testkit::PumpUntil(tileShown, 5));
  EXPECT_NE(TextOf(ui, L"opt_all_files"), clouddisk::TxtWith("id_opt_all", L"0"));

  // The user's list file holds the name as it is, and gives it back.
  const auto entries = clouddisk::LoadCompletedList(clouddisk::CompletedListPath());
  ASSERT_EQ(entries.size(), saved + 1);
  EXPECT_EQ(entries.back().name, ::Utf8ToWide(name));
  EXPECT_TRUE(entries.back().cloud);

  // The record page's words for an account without pads are there; the disk's buy button opens the purchase tab.
  CControlUI* noPads = ui.Manager()->FindSubControlByName(disk->RecordPage(), L"device_label");
  ASSERT_NE(noPads, nullptr);
  EXPECT_EQ(std::wstring(noPads->GetText().GetData()), clouddisk::TxtWith("id_text_clouddisk_no_dev", L"1"));
  ASSERT_TRUE(ui.Click(L"buy_device_btn"));
  EXPECT_EQ(MainPage()->CurrentTab(), 4);
}

TEST_F(CloudDiskTabTest, ARowIsRetriedPausedContinuedAndDeleted) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  auto& service = peer.Service();
  clouddisk::UploadListUI* uploads = disk->RecordPage()->Uploads();
  auto button = [&] { return ui.Manager()->FindSubControlByName(uploads, L"item_click_btn"); };
  auto state = [&] { return button() ? static_cast<int>(button()->GetTag()) : 0; };

  // Parts the service refuses: after its tries the row offers a retry, which sends the file.
  service.SetFault(zu::demo::kPathCloudDiskPart, zu::demo::Fault::Error(500, "part refused"));
  ASSERT_TRUE(Upload(ui, MakeFile("refused.bin", 200000)));
  ASSERT_TRUE(WaitMoving([&] { return state() == clouddisk::kRowFailed; }));
  EXPECT_EQ(std::wstring(button()->GetText().GetData()), clouddisk::Txt("id_label_retry"));
  service.ClearFaults();
  const int done = disk->RecordPage()->Completed()->GetRowCount();  // the user's earlier uploads too
  ASSERT_TRUE(ui.Click(button()));
  ASSERT_TRUE(WaitMoving([&] { return disk->RecordPage()->Completed()->GetRowCount() == done + 1; }));
  EXPECT_EQ(uploads->GetRowCount(), 0);

  // A slow service (slow enough that the row still uploads through these clicks on a loaded machine): the
  // running row pauses, a second click within half a second is not taken, a later one continues, and delete
  // takes the row and the engine's item away.
  service.SetFault(zu::demo::kPathCloudDiskPart, zu::demo::Fault::Delay(8000));
  ASSERT_TRUE(ui.Click(L"opt_all_files"));
  ASSERT_TRUE(Upload(ui, MakeFile("slow.bin", 200000)));
  ASSERT_EQ(state(), clouddisk::kRowUploading);
  // The badge counts the rows that upload now, whatever told the list so.
  CControlUI* badge = ui.Find(L"lab_upload_cloud_num");
  EXPECT_TRUE(badge->IsVisible());
  EXPECT_EQ(std::wstring(badge->GetText().GetData()), L"1");
  const int64_t id = disk->Engine()->Items().back().id;
  ASSERT_TRUE(ui.Click(button()));
  EXPECT_EQ(state(), clouddisk::kRowPaused);
  EXPECT_FALSE(badge->IsVisible());
  ASSERT_TRUE(ui.Click(button()));
  EXPECT_EQ(state(), clouddisk::kRowPaused);
  EXPECT_TRUE(WaitMoving([&] { return disk->Engine()->Item(id)->state == cloud::UploadState::kPaused; }));
  ui_test::AdvanceClock(500);
  ASSERT_TRUE(ui.Click(button()));
  EXPECT_EQ(state(), clouddisk::kRowUploading);
  ASSERT_TRUE(ui.Click(ui.Manager()->FindSubControlByName(uploads, L"item_delete_btn")));
  EXPECT_EQ(uploads->GetRowCount(), 0);
  EXPECT_TRUE(WaitMoving([&] { return !disk->Engine()->Item(id).has_value(); }));
}

// Signing out or closing while a file goes up asks with the upload warning: refused, the window and the
// upload stay; confirmed, the upload stops and the user is signed out.
TEST_F(CloudDiskTabTest, SigningOutOrClosingWhileAFileGoesUpWarnsAndGoesAheadOnlyWhenConfirmed) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  const HWND main = PageWnd(kPageMain);
  std::wstring asked;
  auto answerNextBox = [&asked](const wchar_t* button) {
    asked = L"<no box>";
    ui_test::DriveNextModal([&asked, button](HWND box) {
      ui_test::Driver b(box);
      asked = TextOf(b, L"Msg");
      b.Click(button);
    });
  };
  answerNextBox(L"cancel_button");
  ::SendMessageW(main, kMsgAskSignOut, 0, 0);
  EXPECT_EQ(asked, shell::Text("id_msg_exit_login"));

  peer.Service().SetFault(zu::demo::kPathCloudDiskPart, zu::demo::Fault::Delay(3000));
  ASSERT_TRUE(Upload(ui, MakeFile("going-up.bin", 200000)));
  ASSERT_TRUE(disk->IsUploading()) << Items(*disk);
  for (const bool byClose : {false, true}) {
    SCOPED_TRACE(byClose ? "close" : "sign-out");
    answerNextBox(L"cancel_button");
    if (byClose)
      ASSERT_TRUE(ui.Click(L"btn_close"));
    else
      ::SendMessageW(main, kMsgAskSignOut, 0, 0);
    EXPECT_EQ(asked, shell::Text("id_text_exit_client_while_uploading"));
    ui_test::RunUntilIdle();
    EXPECT_TRUE(::IsWindowVisible(main));
    EXPECT_TRUE(disk->IsUploading());
  }

  answerNextBox(L"yes_button");
  ::SendMessageW(main, kMsgAskSignOut, 0, 0);
  EXPECT_EQ(asked, shell::Text("id_text_exit_client_while_uploading"));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindow(main) && PageWnd(kPageLogin) != nullptr; }, 10));
}

TEST_F(CloudDiskTabTest, ASecondFileWaitsItsTurnTipsShowAndTickedRowsAreDeleted) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  clouddisk::UploadListUI* uploads = disk->RecordPage()->Uploads();
  auto rowOf = [&](int index) {
    return static_cast<CContainerUI*>(ui.Find(L"file_upload_task_list"))->GetItemAt(index);
  };
  auto buttonOf = [&](int index) { return ui.Manager()->FindSubControlByName(rowOf(index), L"item_click_btn"); };
  auto stateOf = [&](int index) { return static_cast<int>(buttonOf(index)->GetTag()); };
  auto statusOf = [&](int index) {
    return std::wstring(ui.Manager()->FindSubControlByName(rowOf(index), L"status_label")->GetText().GetData());
  };

  // A package tool beside the program that reads every app package as the same app.
  const std::string tool =
      std::filesystem::path(util::os::NativePath(util::os::ProgramFilePath())).parent_path().string() + "/aapt";
  std::ofstream(tool) << "#!/bin/sh\necho \"package: name='com.demo.notes' versionCode='3' versionName='1.0'\"\n"
                         "echo \"application-label:'Demo Notes'\"\n";
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove(path); }
  } removeTool{tool};

  // The service is slow: the first file holds the engine's one upload slot, the second waits.
  peer.Service().SetFault(zu::demo::kPathCloudDiskPart, zu::demo::Fault::Delay(3000));
  ASSERT_TRUE(Upload(ui, MakeFile("first.bin", 200000)));
  ASSERT_TRUE(ui.Click(L"opt_all_files"));
  // Two parts: the second shows it took the slot before it finishes.
  ASSERT_TRUE(Upload(ui, MakeFile("second.apk", 10311680 + 1000)));
  auto nameOf = [&](int index) {
    return std::wstring(ui.Manager()->FindSubControlByName(rowOf(index), L"file_name_label")->GetText().GetData());
  };
  EXPECT_EQ(nameOf(1), L"second.apk");  // not read yet
  ASSERT_EQ(uploads->GetRowCount(), 2) << Items(*disk);
  EXPECT_EQ(stateOf(0), clouddisk::kRowUploading);
  EXPECT_EQ(stateOf(1), clouddisk::kRowWaiting);
  EXPECT_EQ(statusOf(1), clouddisk::Txt("id_text_waiting_upload"));

  // Over a row's buttons the pointer gets what a click does.
  auto tipShown = [&](CControlUI* over) {
    if (!ui.MoveTo(ui_test::Driver::CenterOf(over))) return std::wstring(L"(no move)");
    ui_test::AdvanceClock(500);
    HWND tip = ui.Manager()->GetToolTipWindow();
    CPaintManagerUI* tipPm = tip ? CPaintManagerUI::FromWindow(tip) : nullptr;
    return tipPm && ::IsWindowVisible(tip) ? std::wstring(tipPm->FindControl(L"tooltip_text")->GetText().GetData())
                                           : std::wstring();
  };
  // As the kit draws a text id (its language table may or may not be loaded in this process).
  auto drawn = [](const char* id) {
    return std::wstring(CResourceManager::GetInstance()->Translate(clouddisk::Txt(id).c_str()).GetData());
  };
  EXPECT_EQ(tipShown(buttonOf(0)), drawn("id_label_pause"));
  EXPECT_EQ(tipShown(ui.Manager()->FindSubControlByName(rowOf(1), L"item_delete_btn")), drawn("id_label_delete"));

  // Paused, the first gives its slot to the second, which the engine takes up.
  ASSERT_TRUE(ui.Click(buttonOf(0)));
  EXPECT_EQ(stateOf(0), clouddisk::kRowPaused);
  EXPECT_EQ(tipShown(buttonOf(0)), drawn("id_label_continue"));
  EXPECT_TRUE(WaitMoving([&] { return stateOf(1) == clouddisk::kRowUploading; }));
  // Read by the engine before it went: the app's row shows its label.
  EXPECT_EQ(nameOf(1), L"Demo Notes.apk");

  // Both ticked, the record page's delete button takes the rows and their uploads away.
  std::vector<int64_t> ids;
  for (int i = 0; i < 2; ++i) ids.push_back(std::stoll(clouddisk::Attr(rowOf(i), L"FILEID")));
  for (int i = 0; i < 2; ++i) ASSERT_TRUE(ui.Click(ui.Manager()->FindSubControlByName(rowOf(i), L"select_opt")));
  CControlUI* deleteTicked = ui.Find(L"btn_clear_all");
  ASSERT_TRUE(deleteTicked->IsVisible());
  ASSERT_TRUE(ui.Click(deleteTicked));
  EXPECT_EQ(uploads->GetRowCount(), 0);
  EXPECT_FALSE(deleteTicked->IsVisible());
  for (int64_t id : ids) EXPECT_TRUE(WaitMoving([&] { return !disk->Engine()->Item(id).has_value(); }));
}

TEST_F(CloudDiskTabTest, FilesSelectedOnThePageAreDeletedOnTheServiceAfterTheQuestion) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  auto& service = peer.Service();
  const int done = disk->RecordPage()->Completed()->GetRowCount();
  ASSERT_TRUE(Upload(ui, MakeFile("gone soon.bin", 100000)));
  ASSERT_TRUE(WaitMoving([&] { return disk->RecordPage()->Completed()->GetRowCount() == done + 1; }));
  ASSERT_TRUE(ui.Click(L"opt_all_files"));
  auto* tiles = static_cast<CContainerUI*>(ui.Find(L"file_tile_layout"));  // the all-files page's
  CControlUI* page = tiles;
  while (page != nullptr && dynamic_cast<clouddisk::CloudDiskFilesUI*>(page) == nullptr) page = page->GetParent();
  ASSERT_NE(page, nullptr);
  auto* files = static_cast<clouddisk::CloudDiskFilesUI*>(page);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return tiles->GetCount() > 0; }, 5));
  const int before = tiles->GetCount();
  CControlUI* first = tiles->GetItemAt(0);
  const std::wstring id = clouddisk::Attr(first, L"FILEID");
  ASSERT_FALSE(id.empty());
  // The newest file is the one just uploaded; the engine keeps its finished item until the file leaves the disk.
  const std::string md5 = W2U(clouddisk::Attr(first, L"FILEMD5"));
  auto finishedOf = [&] {
    int n = 0;
    for (const cloud::UploadItem& item : disk->Engine()->Items())
      n += item.state == cloud::UploadState::kFinished && item.md5 == md5 ? 1 : 0;
    return n;
  };
  ASSERT_EQ(finishedOf(), 1);

  CControlUI* del = ui.Manager()->FindSubControlByName(page, L"delete_file_btn");

  // The tile's check box shows while the pointer is over it; checked, the delete button comes.
  CControlUI* check = ui.Manager()->FindSubControlByName(first, L"list_item_select_opt");
  ASSERT_TRUE(ui.MoveTo(ui_test::Driver::CenterOf(ui.Manager()->FindSubControlByName(first, L"item_layout"))));
  ASSERT_TRUE(check->IsVisible());
  ASSERT_TRUE(ui.Click(check));
  ASSERT_TRUE(static_cast<COptionUI*>(check)->IsSelected());
  ASSERT_TRUE(del->IsVisible());
  // Cancelled, nothing goes.
  ui_test::AnswerNextModal(L"cancel_btn");
  ASSERT_TRUE(ui.Click(del));
  ui_test::RunUntilIdle();
  EXPECT_TRUE(service.Requests("/api/v1/pan/file/del").empty());
  // Confirmed, the service deletes it and the tile leaves.
  ui_test::AnswerNextModal(L"confirm_btn");
  ASSERT_TRUE(ui.Click(del));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return tiles->GetCount() == before - 1; }, 5));
  const auto asked = service.Requests("/api/v1/pan/file/del");
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params.at("ids"), W2U(id));
  EXPECT_EQ(finishedOf(), 0);
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());

  // While the page reads the list again the waiting animation lies over the window, and goes with the answer.
  service.SetFault("/api/v1/pan/file/list", zu::demo::Fault::Delay(1000));
  ASSERT_TRUE(ui.Click(ui.Manager()->FindSubControlByName(page, L"refresh_btn")));
  ASSERT_NE(files->Waiting(), nullptr);
  EXPECT_TRUE(files->Waiting()->IsShown());
  EXPECT_TRUE(::IsWindowVisible(files->Waiting()->GetHWND()));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return !::IsWindowVisible(files->Waiting()->GetHWND()); }, 5));
  EXPECT_EQ(tiles->GetCount(), before - 1);
}

TEST_F(CloudDiskTabTest, TheSelectedFileGoesToThePadsPickedForItAndThePadTabComesForward) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  auto& service = peer.Service();
  // Nothing selected: a tip, and no picker.
  ASSERT_TRUE(ui.Click(L"opt_all_files"));
  // Counted as shown: the tip, or an earlier case's, may be gone already on a loaded machine; the tip
  // runs on a thread of its own, which may come late.
  const int tips = ShownMsgTipCount();
  ASSERT_TRUE(ui.Click(L"install_to_pad_btn"));
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return ShownMsgTipCount() > tips; }, 5));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());

  const int done = disk->RecordPage()->Completed()->GetRowCount();
  ASSERT_TRUE(Upload(ui, MakeFile("to pads.apk", 90000)));
  ASSERT_TRUE(WaitMoving([&] { return disk->RecordPage()->Completed()->GetRowCount() == done + 1; }));
  ASSERT_TRUE(CheckFirstTile(ui));
  std::wstring title;
  const size_t pads = service.Model().Pads(peer.DemoUserId()).size();
  ui_test::DriveNextModal([&](HWND picker) {
    ui_test::Driver d(picker);
    title = TextOf(d, L"lab_title");
    // The picker may read its groups itself (the device list reads its pads again after the disk's answers).
    zu::testkit::PumpUntil([&] { return PickerRows(d) == pads; }, 10);
    d.Click(L"btn_dev_sel_all");
    d.Select(L"opt_auto_install", 1);
    d.Click(L"btn_ok");
  });
  ASSERT_TRUE(ui.Click(L"install_to_pad_btn"));
  EXPECT_EQ(title, L"上传到云手机");
  EXPECT_TRUE(ui.FindAs<COptionUI>(L"opt_phone")->IsSelected());
  // Every pad of the account, in pushes of at most 100.
  auto padsPushed = [&] {
    size_t n = 0;
    for (const auto& push : service.Requests("/api/v1/pan/pad-transmission")) {
      const std::string& ids = push.params.at("padIds");
      n += static_cast<size_t>(std::count(ids.begin(), ids.end(), ',')) + 1;
    }
    return n;
  };
  EXPECT_TRUE(WaitMoving([&] { return padsPushed() == pads; }));
  EXPECT_EQ(service.Requests("/api/v1/pan/pad-transmission").at(0).params.at("autoInstall"), "1");
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
}

// A file page's answer goes on to the device list, which reads its groups again; the main window's wait ends
// with that read.
TEST_F(CloudDiskTabTest, AFilePagesAnswerHasTheDeviceListReadItsPadsAgain) {
  ASSERT_NE(OpenTab(), nullptr);
  ui_test::Driver& ui = *ui_;
  auto& service = peer.Service();
  auto waiting = [&] {
    CAnimationUI* animation = MainPage()->GetWaiting();
    return animation != nullptr && animation->IsShown();
  };
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return !waiting() && MainPage()->PadCenter()->OutstandingLists() == 0; }, 10));
  ASSERT_TRUE(ui.Click(L"opt_all_files"));
  const size_t reads = service.Requests("/api/v1/device/pad/get-groups").size();
  ASSERT_TRUE(ui.Click(L"refresh_btn"));
  EXPECT_TRUE(
      zu::testkit::PumpUntil([&] { return service.Requests("/api/v1/device/pad/get-groups").size() > reads; }, 10));
  EXPECT_TRUE(
      zu::testkit::PumpUntil([&] { return !waiting() && MainPage()->PadCenter()->OutstandingLists() == 0; }, 10));
  EXPECT_EQ(PadDataManager::Instance()->GetPadCount(),
            static_cast<int>(service.Model().Pads(peer.DemoUserId()).size()));
}

// The device list's new read empties the pad store while the picker is open: the pads the picker was answered
// with are still offered, and the file goes to those picked.
TEST_F(CloudDiskTabTest, APickerOpenWhileTheDeviceListReadsAgainStillSendsToThePickedPads) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  auto& service = peer.Service();
  const HWND main = PageWnd(kPageMain);
  const int done = disk->RecordPage()->Completed()->GetRowCount();
  ASSERT_TRUE(Upload(ui, MakeFile("picked.apk", 40000)));
  ASSERT_TRUE(WaitMoving([&] { return disk->RecordPage()->Completed()->GetRowCount() == done + 1; }));
  ASSERT_TRUE(CheckFirstTile(ui));
  const int pads = static_cast<int>(service.Model().Pads(peer.DemoUserId()).size());
  // The pages' reads after the upload, and the device list's reads they bring, are over: nothing is asked for a
  // second and a half.
  auto asked = [&] {
    return service.Requests("/api/v1/pan/file/list").size() + service.Requests("/api/v1/device/pad/get-groups").size() +
           service.Requests("/api/v1/device/pad/detail-info-list").size();
  };
  size_t lastAsked = asked();
  auto lastChange = std::chrono::steady_clock::now();
  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] {
        if (asked() != lastAsked || MainPage()->PadCenter()->OutstandingLists() != 0 ||
            PadDataManager::Instance()->GetPadCount() != pads) {
          lastAsked = asked();
          lastChange = std::chrono::steady_clock::now();
        }
        return std::chrono::steady_clock::now() - lastChange > std::chrono::milliseconds(1500);
      },
      20));
  // The picker asks for its groups' pads itself.
  PadDataManager::Instance()->Clear();
  // Held without the picker's turn: its answers are filed, then the device list's new read of the groups
  // empties the store before the picker looks at them.
  auto heldUntil = [](const std::function<bool()>& done) {
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10); !done();)
      if (std::chrono::steady_clock::now() > end)
        return false;
      else
        ::usleep(2000);
    return true;
  };
  bool filed = false, emptied = false, offered = false;
  ui_test::DriveNextModal([&](HWND picker) {
    filed = heldUntil([&] { return PadDataManager::Instance()->GetPadCount() == pads; });
    ::SendMessageW(main, kMsgCloudPageAnswered, 0, 0);
    emptied = heldUntil([&] { return PadDataManager::Instance()->GetPadCount() == 0; });
    ui_test::Driver d(picker);
    offered = zu::testkit::PumpUntil([&] { return PickerRows(d) == static_cast<size_t>(pads); }, 10);
    d.Click(L"btn_dev_sel_all");
    d.Click(L"btn_ok");
  });
  ASSERT_TRUE(ui.Click(L"install_to_pad_btn"));
  ASSERT_TRUE(filed);
  ASSERT_TRUE(emptied);
  EXPECT_TRUE(offered);
  auto padsPushed = [&] {
    int n = 0;
    for (const auto& push : service.Requests("/api/v1/pan/pad-transmission")) {
      const std::string& ids = push.params.at("padIds");
      n += static_cast<int>(std::count(ids.begin(), ids.end(), ',')) + 1;
    }
    return n;
  };
  EXPECT_TRUE(WaitMoving([&] { return padsPushed() == pads; })) << padsPushed() << " of " << pads;
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
}

TEST_F(CloudDiskTabTest, FileTilesFillTheWidthAndFollowTheWindowAsItGrowsAndShrinks) {
  clouddisk::CloudDiskManagerUI* disk = OpenTab();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver& ui = *ui_;
  const HWND main = PageWnd(kPageMain);
  // A file on the disk: the tiles are shown.
  const int done = disk->RecordPage()->Completed()->GetRowCount();
  ASSERT_TRUE(Upload(ui, MakeFile("tiled.bin", 50000)));
  ASSERT_TRUE(WaitMoving([&] { return disk->RecordPage()->Completed()->GetRowCount() == done + 1; }));
  ASSERT_TRUE(ui.Click(L"opt_all_files"));
  auto* tiles = dynamic_cast<CTileLayoutUI*>(ui.Find(L"file_tile_layout"));  // the all-files page's
  ASSERT_NE(tiles, nullptr);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return tiles->GetCount() > 0 && tiles->IsVisible(); }, 5));
  // Each tile shows its kind's picture, which the skins hold.
  CControlUI* icon = ui.Manager()->FindSubControlByName(tiles->GetItemAt(0), L"file_ctr");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(std::wstring(icon->GetBkImage().GetData()), L"Upload/img/file_img/big/general.png");
  EXPECT_NE(ui.Manager()->GetImageEx(icon->GetBkImage()), nullptr);
  CDPI* dpi = ui.Manager()->GetDPIObj();
  const int step = dpi->Scale(120) + dpi->Scale(4);
  // Tiles of 120 with gaps of 4 between them, as many as the layout's inner width takes.
  auto fits = [&] {
    const RECT pos = tiles->GetPos();
    const RECT inset = tiles->GetInset();
    return (pos.right - pos.left - inset.left - inset.right + dpi->Scale(4)) / step;
  };
  auto follows = [&] { return fits() > 1 && tiles->GetColumns() == fits(); };
  ASSERT_TRUE(zu::testkit::PumpUntil(follows, 5)) << tiles->GetColumns() << " for " << fits();
  EXPECT_EQ(tiles->GetChildPadding(), dpi->Scale(4));
  const int before = tiles->GetColumns();

  RECT rc{};
  ASSERT_TRUE(::GetWindowRect(main, &rc));
  struct Restore {
    HWND wnd;
    RECT rc;
    ~Restore() {
      ::SetWindowPos(wnd, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
    }
  } restore{main, rc};
  ::SetWindowPos(main, nullptr, 0, 0, rc.right - rc.left + 3 * step, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return follows() && tiles->GetColumns() >= before + 2; }, 5))
      << tiles->GetColumns() << " for " << fits() << ", before " << before;
  ::SetWindowPos(main, nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return follows() && tiles->GetColumns() == before; }, 5))
      << tiles->GetColumns() << " for " << fits() << ", before " << before;
}

// The record page's help button: its tip lies under it while the pointer stays, and comes again on the next visit.
TEST_F(CloudDiskTabTest, TheClearTipShowsUnderItsButtonWhileThePointerIsOnIt) {
  ASSERT_NE(OpenTab(), nullptr);
  ui_test::Driver& ui = *ui_;
  const HWND main = PageWnd(kPageMain);
  ASSERT_TRUE(ui.Click(L"opt_cloud"));
  CControlUI* help = ui.Find(L"btn_show_clear_tips");
  ASSERT_NE(help, nullptr);
  ASSERT_TRUE(help->IsVisible());
  const InstructionTip& tip = MainPage()->Instructions();
  for (int visit = 0; visit < 2; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_TRUE(ui.MoveTo(ui_test::Driver::CenterOf(help)));
    ASSERT_NE(tip.Window(), nullptr);
    EXPECT_TRUE(::IsWindowVisible(tip.Window()));
    EXPECT_EQ(tip.Text(), clouddisk::Txt("id_text_clear_tips"));
    POINT under{help->GetPos().left, help->GetPos().bottom};
    ASSERT_TRUE(::ClientToScreen(main, &under));
    RECT shown{};
    ASSERT_TRUE(::GetWindowRect(tip.Window(), &shown));
    EXPECT_EQ(shown.left, under.x);
    EXPECT_GE(shown.top, under.y);
    ASSERT_TRUE(ui.MoveTo(ui_test::Driver::CenterOf(ui.Find(L"opt_upload_queue"))));
    EXPECT_FALSE(::IsWindowVisible(tip.Window()));
  }
}

}  // namespace

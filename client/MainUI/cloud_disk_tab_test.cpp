// The cloud-disk tab after sign-in, against the demo service over HTTPS: its space, a file uploaded
// through the open-file dialog into the upload queue and on to the completed list and the files.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "CloudDiskUI/cloud_disk_panel.h"
#include "CloudDiskUI/completed_list.h"
#include "CloudDiskUI/completed_store.h"
#include "CloudDiskUI/record_page.h"
#include "CloudDiskUI/upload_list.h"
#include "MainUI/MainUI.h"
#include "PadStore/pad_data_manager.h"
#include "MainUI/main_window_fixture.h"
#include "duilib/Window/UIFileDialog.h"
#include "win/clock.h"
#include "Util/text_convert.h"
#include "win/paths.h"

using namespace DuiLib;
using mainuitest::PageWnd;
namespace ui_test = DuiLib::testing;

namespace {

using CloudDiskTabTest = mainuitest::ShellUiFixture<true>;

std::wstring TextOf(ui_test::Driver& ui, LPCTSTR name) {
  CControlUI* c = ui.Find(name);
  return c ? std::wstring(c->GetText().GetData()) : L"";
}

TEST_F(CloudDiskTabTest, AFileChosenInTheDialogIsUploadedAndListed) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  CMainUI* main = MainPage();
  ASSERT_NE(main, nullptr);
  clouddisk::CloudDiskManagerUI* disk = main->CloudDisk();
  ASSERT_NE(disk, nullptr);
  ui_test::Driver ui(PageWnd(kPageMain));
  // Without pads the disk's buttons stay off: the tab is opened once the account's pads are known.
  ASSERT_TRUE(zu::testkit::PumpUntil([] { return PadDataManager::Instance()->GetPadCount() > 0; }, 5));
  ASSERT_TRUE(ui.Click(L"opt_disk"));
  EXPECT_EQ(main->CurrentTab(), 2);
  // The space as the service reports it.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !TextOf(ui, L"space_label_total").empty(); }, 5));
  EXPECT_NE(TextOf(ui, L"space_label_total").find(L"/"), std::wstring::npos);
  EXPECT_EQ(TextOf(ui, L"lab_progress_value").back(), L'%');

  // A name the completed list's file must keep whole (a backslash in it is covered by that file's own test:
  // the dialog hands back paths in the layer's form, where it would part the name).
  const std::filesystem::path folder =
      std::filesystem::path(std::getenv("ZU_ROOT")) / ("cloud-tab-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  const std::string name = "say \"hi\" there.txt";
  std::ofstream(folder / name, std::ios::binary) << std::string(300000, 'z') << ::getpid();

  DuiLib::InstallFileDialog();
  ui_test::DriveNextModal([&](HWND dialog) {
    ui_test::Driver d(dialog);
    ASSERT_TRUE(d.TypeText(L"name_edit", ::Utf8ToWide((folder / name).string())));
    ASSERT_TRUE(d.Click(L"open_btn"));
  });
  ASSERT_NE(disk->Engine(), nullptr);
  ASSERT_TRUE(ui.Click(L"upload_file_btn"));
  ASSERT_EQ(disk->Engine()->Items().size(), 1u);
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());

  // The queue comes to the front, then the file finishes and moves to the completed list.
  clouddisk::CompletedListUI* completed = disk->RecordPage()->Completed();
  // The engine's waits run on the test's clock.
  ASSERT_TRUE(zu::testkit::PumpUntil(
      [&] {
        zu::win::clock::Advance(100);
        return completed->GetRowCount() == 1;
      },
      10))
      << [&] {
           std::string out = "rows " + std::to_string(disk->RecordPage()->Uploads()->GetRowCount());
           for (const auto& item : disk->Engine()->Items())
             out += " item " + item.localPath + " state " + std::to_string(static_cast<int>(item.state)) + " code " +
                    std::to_string(item.failureCode);
           return out;
         }();
  EXPECT_EQ(disk->RecordPage()->Uploads()->GetRowCount(), 0);
  CControlUI* shown = ui.Manager()->FindSubControlByName(completed, L"file_name_label");
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(std::wstring(shown->GetText().GetData()), ::Utf8ToWide(name));
  // The files page read its list again and shows the file.
  EXPECT_TRUE(zu::testkit::PumpUntil([&] { return TextOf(ui, L"opt_all_files").find(L"1") != std::wstring::npos; }, 5));

  // The user's list file holds the name as it is, and gives it back.
  const auto saved = clouddisk::LoadCompletedList(clouddisk::CompletedListPath());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].name, ::Utf8ToWide(name));
  EXPECT_TRUE(saved[0].cloud);
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

}  // namespace

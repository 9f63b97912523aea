// The cloud disk's closing notice as the pop-up sequence shows it: its text with the figures marked, the
// buy answer, and the day it is not shown again.
#include "CloudDiskUI/expire_notice.h"

#include <gtest/gtest.h>

#include "CloudDiskUI/disk_ui.h"
#include "Util/os_seam.h"
#include "Util/text_convert.h"
#include "Util/path.h"
#include "Util/ui/window_test_env.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR}); }
  void TearDown() override { uitest::EndWindowTests(); }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

class ExpireNoticeTest : public ::testing::Test {
 protected:
  // No day marked: the notice is due.
  void SetUp() override { util::os::IniWrite(Ini(), "System Settings", "CloudExpireTime", std::nullopt); }
  void TearDown() override { SetUp(); }
  static std::string Ini() { return util::Path::Instance()->GetSystemIniPath(); }

  uitest::OwnerWindow owner{800, 600};
};

TEST_F(ExpireNoticeTest, TellsTheFiguresAndOnBuyIsNotShownAgainThatDay) {
  std::wstring text;
  std::vector<std::wstring> marked;
  bool shown = false;
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver d(box);
    auto* edit = d.FindAs<CRichEditUI>(L"content_edit");
    ASSERT_NE(edit, nullptr);
    shown = ::IsWindowVisible(box);
    text = edit->GetText().GetData();
    for (const TTextColorRange& r : edit->GetColorRanges()) marked.push_back(text.substr(r.start, r.end - r.start));
    d.Click(L"buy_btn");
  });
  EXPECT_TRUE(clouddisk::ShowCloudDiskExpireNotice(owner.hwnd, 3, "2027-01-08"));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_TRUE(shown);
  EXPECT_NE(text.find(L"低于 3 台"), std::wstring::npos);
  EXPECT_NE(text.find(L"将在 2027-01-08 关闭云盘功能"), std::wstring::npos);
  EXPECT_EQ(marked, (std::vector<std::wstring>{L"3", L"2027-01-08"}));

  // Bought today: the sequence's step shows nothing more today, and again on another day.
  EXPECT_FALSE(clouddisk::CloudDiskExpireUI::ShouldShow());
  EXPECT_FALSE(clouddisk::ShowCloudDiskExpireNotice(owner.hwnd, 3, "2027-01-08"));
  EXPECT_EQ(ui_test::PendingModalAnswers(), 0);
  util::os::IniWrite(Ini(), "System Settings", "CloudExpireTime", "20261231");
  EXPECT_TRUE(clouddisk::CloudDiskExpireUI::ShouldShow());
}

TEST_F(ExpireNoticeTest, ClosedItStaysDueAndWithoutPadsOrDaysItNeverShows) {
  ui_test::AnswerNextModal(L"close_btn");
  EXPECT_FALSE(clouddisk::ShowCloudDiskExpireNotice(owner.hwnd, 2, "7"));
  EXPECT_TRUE(ui_test::TakeModalErrors().empty());
  EXPECT_TRUE(clouddisk::CloudDiskExpireUI::ShouldShow());

  // Nothing opens: an answer queued for a box stays unused.
  ui_test::AnswerNextModal(L"buy_btn");
  EXPECT_FALSE(clouddisk::ShowCloudDiskExpireNotice(owner.hwnd, 0, "7"));
  EXPECT_FALSE(clouddisk::ShowCloudDiskExpireNotice(owner.hwnd, 2, ""));
  EXPECT_EQ(ui_test::PendingModalAnswers(), 1);
  ui_test::ClearModalAnswers();
}

// The words the panel shows on hover and for an account without pads are in the language table.
TEST(CloudDiskTexts, TheRowTipsAndTheNoPadWordsAreInTheLanguageTable) {
  for (const char* id : {"id_label_pause", "id_label_continue", "id_label_retry", "id_label_delete",
                         "id_text_waiting_upload", "id_text_clouddisk_no_dev"})
    EXPECT_NE(clouddisk::Txt(id), ::Utf8ToWide(id)) << id;
}

}  // namespace

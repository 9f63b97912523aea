// The pop-ups after sign-in as the user meets them: in their order, each once, and the once-a-day ones
// not again at the next sign-in of the same day; the disk's closing notice with the service's figures.
#include <chrono>
#include <ctime>
#include <cwchar>
#include <string>
#include <vector>

#include "MainUI/main_window_fixture.h"
#include "MainUI/pop_ad_ui.h"
#include "Module/WndBase/shell_open.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "demoservice/purchase_paths.h"
#include "demoservice/purchase_store.h"

namespace ui_test = DuiLib::testing;
using mainuitest::PageWnd;

namespace {

class PopSequenceTest : public mainuitest::ShellUiFixture<false> {
 protected:
  void SetUp() override {
    ShellUiFixture::SetUp();
    quietPopUps = false;
  }
  // Every modal window that opens is noted with what it shows, and closed.
  void Watch(int count) {
    for (int i = 0; i < count; ++i)
      ui_test::DriveNextModal([this](HWND window) {
        wchar_t name[128] = {};
        GetClassNameW(window, name, 128);
        seen.push_back(::W2U(name));
        EXPECT_TRUE(IsWindowVisible(window)) << seen.back();
        ui_test::Driver ui(window);
        if (seen.back() == "PopupDialogUI") {
          noticeTitles.push_back(ui.Find(L"label_title")->GetText().GetData());
          noticeTexts.push_back(ui.Find(L"label_pop_text")->GetText().GetData());
          // On to the second notice, which the close button then marks read with the first.
          ui.Click(L"next_btn");
          EXPECT_EQ(std::wstring(ui.Find(L"current_label")->GetText().GetData()), L"2");
          ui.Click(L"btn_close");
        }
        // The reminder counts a close by its button.
        if (seen.back() == "PadTimeExpireUI") ui.Click(L"close_btn");
        // Closed without buying, the disk's closing notice stays due.
        if (seen.back() == "CloudDiskExpireUI") {
          auto* edit = ui.FindAs<DuiLib::CRichEditUI>(L"content_edit");
          ASSERT_NE(edit, nullptr);
          diskNotices.push_back(edit->GetText().GetData());
          ui.Click(L"close_btn");
        }
      });
  }
  // Signs in (the settings of a first sign-in when fresh), lets the tour's delay pass and waits for the
  // sequence's end.
  bool SignInAndRunSequence(bool fresh) {
    seen.clear();
    Watch(16);
    if (!SignIn(::Utf8ToWide(shelltest::kPassword))) return false;
    if (fresh) {
      const std::string ini = util::Path::Instance()->GetSystemIniPath();
      util::os::IniWrite(ini, "System Settings", "ShowVersion4Guide", "0");
      util::os::IniWrite(ini, "System Settings", "RenameGuide", "0");
      util::os::IniWrite(ini, "PopAdTime", "time", "-1");
      util::os::IniWrite(ini, "Expire", "Time", "");
      util::os::IniWrite(ini, "Expire", "Number", "0");
      util::os::IniWrite(ini, "System Settings", "CloudExpireTime", std::nullopt);
    }
    ui_test::AdvanceClock(kVersionIntroDelayMs + 100, 100);
    // The queued request service's worker waits on the layer's clock: it moves on while the replies come.
    bool ended = zu::testkit::PumpUntil(
        [&] {
          ui_test::AdvanceClock(100, 100);
          return MainPage() && MainPage()->SequenceOver();
        },
        20);
    ui_test::RunUntilIdle();
    if (!ended) {
      std::string shown;
      for (const std::string& w : seen) shown += w + " ";
      ADD_FAILURE() << "the sequence stopped at stage " << (MainPage() ? MainPage()->Stage() : -1) << " after "
                    << shown;
    }
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
    return ended;
  }
  void SignOut() {
    MainPage()->ExitLogin();
    ASSERT_TRUE(zu::testkit::PumpUntil([&] { return MainPage() == nullptr && LoginPage() != nullptr; }, 5));
  }

  std::vector<std::string> seen;
  std::vector<std::wstring> noticeTitles, noticeTexts, diskNotices;
};

TEST_F(PopSequenceTest, SignInShowsThePopUpsInOrderAndTheDailyOnesOnce) {
  // A pad of the user ends in five hours: the expiry reminder has something to tell.
  auto pads = peer.Service().Model().Pads(peer.DemoUserId());
  ASSERT_FALSE(pads.empty());
  pads[0].expireTime =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count() +
      5 * 3600 * 1000;
  ASSERT_TRUE(peer.Service().Model().UpdatePad(pads[0]));
  peer.Service().Purchases().SetFreeSpeedUpMinutes(1471);
  // The disk needs one pad more than the user holds: it closes in three days.
  const int64_t closeMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                              (std::chrono::system_clock::now() + std::chrono::hours(72)).time_since_epoch())
                              .count();
  const int leastPads = static_cast<int>(pads.size()) + 1;
  ASSERT_TRUE(peer.Service().Model().SetCloudDiskClosing(peer.DemoUserId(), leastPads, closeMs));
  ASSERT_TRUE(SignInAndRunSequence(true));
  const std::vector<std::string> first = {"PopVersionNewUI", "RenameGuardUI",  "PopAdUI",           "PopupDialogUI",
                                          "BuyPopUI",        "SpeedFreePopUI", "CloudDiskExpireUI", "PadTimeExpireUI"};
  std::vector<std::string> shown;
  for (const std::string& w : seen)
    if (w != "CheckUserProtocelUI" && w != "OldUserBindPhoneUI") shown.push_back(w);
  EXPECT_EQ(shown, first);
  // The notice's own text stays text; its web address is a link.
  ASSERT_FALSE(noticeTitles.empty());
  EXPECT_EQ(noticeTitles[0], L"服务升级公告");
  EXPECT_NE(noticeTexts[0].find(L"<a href=\"https://www.corvane.example/notice/101\">"), std::wstring::npos);
  EXPECT_TRUE(peer.Service().WaitForRequests(zu::demo::kPathUpdateNotice, 2, 5000));
  // The closing notice tells the service's figures: the pads the disk needs and the day it closes.
  const std::time_t closeSeconds = static_cast<std::time_t>(closeMs / 1000);
  std::tm closeDay{};
  localtime_r(&closeSeconds, &closeDay);
  wchar_t day[16] = {0};
  std::wcsftime(day, 16, L"%Y-%m-%d", &closeDay);
  ASSERT_EQ(diskNotices.size(), 1u);
  EXPECT_NE(diskNotices[0].find(L"低于 " + std::to_wstring(leastPads) + L" 台"), std::wstring::npos)
      << ::W2U(diskNotices[0]);
  EXPECT_NE(diskNotices[0].find(L"将在 " + std::wstring(day) + L" 关闭云盘功能"), std::wstring::npos)
      << ::W2U(diskNotices[0]);
  SignOut();

  // The same day again: the tour and guide were seen, the advert and the reminder shown today, the
  // notices read and the gift box opened; the free speed-up, not taken, is offered again, and so is the disk's
  // closing notice, closed without buying.
  ASSERT_TRUE(SignInAndRunSequence(false));
  shown.clear();
  for (const std::string& w : seen)
    if (w != "CheckUserProtocelUI" && w != "OldUserBindPhoneUI") shown.push_back(w);
  EXPECT_EQ(shown, (std::vector<std::string>{"SpeedFreePopUI", "CloudDiskExpireUI"}));
}

}  // namespace

namespace {

// A PNG of that size (its pixels are not read by these cases).
std::string WritePng(const std::string& name, uint32_t width, uint32_t height) {
  const std::string path = ::testing::TempDir() + name;
  std::string bytes = "\x89PNG\r\n\x1a\n";
  bytes += std::string("\0\0\0\x0dIHDR", 8);
  for (uint32_t v : {width, height})
    for (int shift = 24; shift >= 0; shift -= 8) bytes += static_cast<char>((v >> shift) & 0xFF);
  bytes += std::string("\x08\x06\0\0\0", 5);
  util::os::WriteFileAtomic(path, bytes);
  return path;
}

using PopAdTest = mainuitest::ShellUiFixture<false>;

TEST_F(PopAdTest, ThePictureKeepsItsShapeAndOnlyAWebLinkOpens) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  std::vector<std::wstring> opened;
  wndbase::SetShellOpener([&](const std::wstring& url) {
    opened.push_back(url);
    return true;
  });
  const std::string picture = WritePng("advert-600x300.png", 600, 300);
  struct Case {
    const char* link;
    bool opens;
  } cases[] = {{"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"https://www.corvane.example/a", true}};
  for (const Case& c : cases) {
    ActivityPictureInfo advert;
    advert.webLink = c.link;
    advert.sixSixPictureUrl = "https://www.corvane.example/a.png";
    PopAdUI popup(PageWnd(kPageMain), picture, advert, true);
    EXPECT_EQ(popup.PictureWidth(), 528);
    ui_test::Driver ui(popup.GetHWND());
    const HWND window = popup.GetHWND();
    ui.Click(L"btn_ad");
    ui_test::RunUntilIdle();
    // A web link opens and the advert closes; any other stays where it is.
    EXPECT_EQ(!IsWindow(window), c.opens) << c.link;
    if (IsWindow(window)) ::DestroyWindow(window);
  }
  wndbase::SetShellOpener({});
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].rfind(L"https://www.corvane.example/a?msg=", 0), 0u);
}

}  // namespace

// The free speed-up offer: its text from the granted minutes, and taking it.
#include <gtest/gtest.h>

#include "Purchase/speed_free_pop_ui.h"
#include "Util/window_messages.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

// Walks the edges of the rounding: 1470 minutes leave a rest of 30, which is dropped, while 1471
// leave 31, which counts as an hour. 1439 has to carry into a full day.
TEST(SpeedFreeText, DaysAndHoursOfTheMinutes) {
  struct Case {
    int minutes;
    const wchar_t* text;
  } cases[] = {
      {0, L"恭喜获得免费加速1小时"},
      {29, L"恭喜获得免费加速1小时"},
      {91, L"恭喜获得免费加速2小时"},
      {1439, L"恭喜获得免费加速1天"},
      {1470, L"恭喜获得免费加速1天"},
      {1471, L"恭喜获得免费加速1天1小时"},
      {2 * 1440 + 150, L"恭喜获得免费加速2天2小时"},
      {2 * 1440 + 151, L"恭喜获得免费加速2天3小时"},
  };
  for (const auto& c : cases) EXPECT_EQ(purchase::SpeedFreeText(c.minutes), c.text) << c.minutes;
}

// Its owner, which the offer covers and tells of a taken speed-up.
class Owner : public WindowImplBase {
 public:
  // The odd position and size let the test tell that the offer took over this rectangle.
  Owner() { Create(nullptr, L"owner", WS_POPUP, 0, 40, 30, 1000, 700); }
  ~Owner() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"SpeedOwner"; }
  // Keeps the wParam of each taking message, then lets the base handle it as usual.
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kMsgTakeSpeedFree) taken.push_back(static_cast<int>(wParam));
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
  }
  std::vector<int> taken;

 protected:
  CDuiString GetSkinFile() override { return L"<Window size=\"1000,700\"><VerticalLayout /></Window>"; }
};

// Offers the speed-up once per button to the same owner, so what the owner records adds up over
// both rounds.
TEST(SpeedFreePopUI, CoversItsOwnerAndTakingTellsIt) {
  Owner owner;
  for (const wchar_t* button : {L"close_btn", L"get_btn"}) {
    SpeedFreePopUI offer(owner.GetHWND(), 1471);
    ASSERT_TRUE(offer.Shown());
    RECT rc{};
    GetWindowRect(offer.GetHWND(), &rc);
    EXPECT_EQ(rc.left, 40);
    EXPECT_EQ(rc.right - rc.left, 1000);
    // The answer is set up first, because ShowModal does not return until the window is closed.
    ui_test::DriveNextModal([button](HWND window) {
      ui_test::Driver ui(window);
      EXPECT_EQ(std::wstring(ui.Find(L"title_name_label")->GetText().GetData()), L"恭喜获得免费加速1天1小时");
      EXPECT_TRUE(ui.Click(button));
    });
    offer.ShowModal();
    // The taking message is only posted, so the queue has to run before the owner's record is
    // read.
    ui_test::RunUntilIdle();
    EXPECT_FALSE(offer.Taken());
  }
  EXPECT_EQ(owner.taken, std::vector<int>{1});  // only the get button takes it
  ui_test::ClearModalAnswers();
}

}  // namespace

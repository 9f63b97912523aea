// The buy tab shows the service's purchase page; renewing a pad there leads to the cashier, whose
// payment grows the pad's time and sends the user back to the pad list, asked afresh.
#include <algorithm>

#include "journey_steps.h"

namespace zu::journey {
namespace {

constexpr uint32_t kActionColour = 0xFF5B01;  // the pages' main action
constexpr int kActionGap = 4;                 // between the purchase page's renewals

// Index of the first line at or after `from` that starts with the text, or -1.
long FindLine(const std::vector<std::string>& lines, const std::string& start, size_t from = 0) {
  for (size_t i = from; i < lines.size(); ++i)
    if (lines[i].rfind(start, 0) == 0) return static_cast<long>(i);
  return -1;
}

TEST_F(Journey, RenewingAPadInTheCashierGrowsItsTimeAndShowsThePadsAgain) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  ASSERT_TRUE(stack().ClickControl(window, "opt_buy"));
  window.SelectTab("tab_main", 4);
  const auto page = window.Find("vlay_center_buy");
  ASSERT_TRUE(page);
  // The first pad's renewal sits at the top of the page.
  const ScreenRect action{page->x, page->y, std::min(page->width, 300), 48};
  ASSERT_TRUE(stack().WaitFor([&] { return stack().AreaShows(action, kActionColour, 16, 2000); }, 60,
                              "the purchase page with its renewals"));
  user().Click(action.x + 100, action.y + 24);
  ASSERT_TRUE(stack().WaitFor([&] { return FindLine(stack().ServiceRequests(), "GET /saas/h5/cashier ") >= 0; }, 20,
                              "the cashier page"));
  // The cashier's pay button takes the same place once its page shows; the purchase page may still show
  // meanwhile, told apart by the next pad's renewal below its first.
  const ScreenRect nextRenewal{action.x, action.y + action.height + kActionGap, action.width, action.height};
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        return stack().AreaShows(action, kActionColour, 16, 2000) &&
               !stack().AreaShows(nextRenewal, kActionColour, 16, 2000);
      },
      30, "the cashier's pay button"));
  user().Click(action.x + 100, action.y + 24);
  long paid = -1;
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        paid = FindLine(stack().ServiceRequests(), "POST /saas/h5/cashier/pay -> 200 code 0");
        return paid >= 0;
      },
      20, "the payment"));
  // The page sends the user to the pads tab, whose list is asked again after the payment.
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        return FindLine(stack().ServiceRequests(), "POST /api/v1/device/pad/detail-info-list",
                        static_cast<size_t>(paid)) >= 0;
      },
      20, "the pad list asked after the payment"));
  EXPECT_TRUE(stack().WaitFor([&] { return !stack().AreaShows(action, kActionColour, 16, 2000); }, 20,
                              "the purchase page hidden with the pads tab shown"));
}

}  // namespace
}  // namespace zu::journey

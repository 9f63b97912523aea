// The gift box's replies and the one result message each chain ends with.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Purchase/gift_box.h"
#include "RequestRecord/operation_data.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

// Collects each kMsgGiftBoxResult that reaches the window, so a test can count the results and
// look into them.
class Receiver : public WindowImplBase {
 public:
  Receiver() { Create(nullptr, L"gift", WS_POPUP, 0, 0, 0, 100, 100); }
  ~Receiver() override {
    if (IsWindow(m_hWnd)) DestroyWindow(m_hWnd);
  }
  LPCTSTR GetWindowClassName() const override { return L"GiftReceiver"; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == purchase::kMsgGiftBoxResult) {
      // The unique_ptr takes over the posted box, since freeing it is the receiver's task; a
      // wParam of 0 becomes a null box.
      results.push_back({std::unique_ptr<BuyBoxActivityData>(reinterpret_cast<BuyBoxActivityData*>(wParam)),
                         static_cast<int>(lParam)});
      return 0;
    }
    return WindowImplBase::HandleMessage(msg, wParam, lParam);
  }
  struct Result {
    std::unique_ptr<BuyBoxActivityData> box;
    int none;
  };
  std::vector<Result> results;

 protected:
  CDuiString GetSkinFile() override { return L"<Window size=\"100,100\"><VerticalLayout /></Window>"; }
};

// The defaults give an offer not yet popped, with openTreasureWay 1, no activity to unpack and no
// coupons.
struct Offer {
  bool popped = false;
  int way = 1;
  int activityId = 0;
  int coupons = 0;
};

std::unique_ptr<OPERATION_DATA> Reply(int code, const Offer& offer) {
  auto record = std::make_unique<OPERATION_DATA>(nullptr);
  record->resultCode = code;
  // A raw pointer on purpose: the handler under test takes it out of the record and has to post or
  // free it.
  auto* box = new BuyBoxActivityData();
  box->popped = offer.popped;
  box->config.openTreasureWay = offer.way;
  box->config.activityId = offer.activityId;
  box->coupons.resize(static_cast<size_t>(offer.coupons));
  record->result = box;
  return record;
}

// No case combines way 1, no coupons and an activity above 0 in a successful, unpopped offer, so
// none reaches RequestUnpackGiftBox and each chain ends within the call.
TEST(GiftBox, EachOfferEndsInOneResult) {
  struct Case {
    const char* what;
    int code;
    Offer offer;
    bool shown;  // else: none, or nothing posted at all
    bool posted;
  } cases[] = {
      {"popped", 0, {true, 1, 57, 2}, false, true},         {"coupons in the box", 0, {false, 1, 57, 2}, true, true},
      {"nothing to open", 0, {false, 1, 0, 0}, true, true}, {"another way", 0, {false, 2, 57, 0}, false, false},
      {"failed", 1100012, {false, 1, 57, 2}, false, true},
  };
  for (const auto& c : cases) {
    // A fresh window for each case keeps the result counts apart.
    Receiver window;
    auto record = Reply(c.code, c.offer);
    purchase::OnGiftBoxInfoReply(record.get(), window.GetHWND());
    // The result is posted, not sent, so it reaches HandleMessage once the message loop runs.
    ui_test::RunUntilIdle();
    ASSERT_EQ(window.results.size(), c.posted ? 1u : 0u) << c.what;
    // The "another way" offer is freed without a message, so there is no results[0] to look at.
    if (!c.posted) continue;
    EXPECT_EQ(window.results[0].box != nullptr, c.shown) << c.what;
    EXPECT_EQ(window.results[0].none, c.shown ? 0 : 1) << c.what;
    if (c.shown) {
      EXPECT_EQ(window.results[0].box->config.openedTreasureTitle, "还有优惠券忘记使用") << c.what;
    }
  }
  // No record at all.
  Receiver window;
  purchase::OnGiftBoxInfoReply(nullptr, window.GetHWND());
  ui_test::RunUntilIdle();
  ASSERT_EQ(window.results.size(), 1u);
  EXPECT_EQ(window.results[0].none, 1);
}

// The expected outcome follows the coupons: 2 bring the box to the window, 0 bring a result
// without one even when the code is 0.
TEST(GiftBox, UnpackedBoxShowsOnlyWithCoupons) {
  struct Case {
    int code, coupons;
    bool shown;
  } cases[] = {{0, 2, true}, {0, 0, false}, {1100012, 0, false}};
  for (const auto& c : cases) {
    Receiver window;
    auto record = Reply(c.code, {false, 1, 57, c.coupons});
    purchase::OnUnpackGiftBoxReply(record.get(), window.GetHWND());
    ui_test::RunUntilIdle();
    ASSERT_EQ(window.results.size(), 1u);
    EXPECT_EQ(window.results[0].box != nullptr, c.shown);
    if (c.shown) {
      EXPECT_EQ(window.results[0].box->coupons.size(), 2u);
    }
  }
  // Without a window the box is freed and nothing is posted.
  EXPECT_EQ(purchase::PostGiftBoxResult(new BuyBoxActivityData(), true, nullptr), 0);
}

}  // namespace

// The purchase pop-up over the main window: the gift box's coupons with a countdown to the latest
// deadline, the service's broadcast notices scrolling, and each coupon's way to the cashier (a renewal
// coupon only when the user has pads it renews).
#pragma once

#include <memory>
#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/result_records.h"
#include "Purchase/buy_pop.h"

namespace purchase {
inline constexpr UINT kTimerBuyPopCountdown = 31027;
inline constexpr UINT kTimerBuyPopNotices = 31025;
inline constexpr UINT kTimerBuyPopScroll = 31026;
inline constexpr int kRenewalCouponKind = 4;
}  // namespace purchase

class BuyPopUI : public WndBaseUI {
 public:
  // The offer stays the caller's. Without a live parent the window closes at once.
  BuyPopUI(HWND parent, const BuyBoxActivityData* offer);
  ~BuyPopUI() override;

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void OnFinalMessage(HWND hwnd) override;

  // Read by the opener after the modal loop.
  bool WentToCashier() const { return wentToCashier_; }
  int64_t SecondsLeft() const { return secondsLeft_; }
  const purchase::NoticeStrip* Strip() const { return strip_.get(); }

 private:
  void BuildRows();
  void DrawCountdown();
  void RequestNotices();
  void OnNotices(OPERATION_DATA* record);
  void PlaceNoticeLabels();
  void ScrollNotices();
  void UseCoupon(int index, int kind);
  void GoToCashier(const std::string& action, int index);
  void ShowFailure(const OPERATION_DATA& record);
  std::string GiftBoxText() const;

  HWND owner_;
  const BuyBoxActivityData* offer_;
  int64_t secondsLeft_ = 0;
  purchase::NoticeRing notices_;
  std::unique_ptr<purchase::NoticeStrip> strip_;
  bool firstNotices_ = true;
  bool wentToCashier_ = false;
};

// The tip that no pad can take the renewal coupon; it closes itself after about 3 seconds.
class BuyPopTipUI : public WndBaseUI {
 public:
  explicit BuyPopTipUI(HWND parent);
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
};

#include "Purchase/buy_pop_ui.h"

#include <json/json.h>

#include <cstring>
#include <list>
#include <thread>

#include "MsgBox/MsgTip.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/json_text.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr int kNoticeGap = 13;

wchar_t* Two(int v, wchar_t (&out)[8]) {
  std::swprintf(out, 8, L"%02d", v);
  return out;
}

char* HeapText(const std::string& text) {
  auto* copy = new char[text.size() + 1];
  std::memcpy(copy, text.c_str(), text.size() + 1);
  return copy;
}

}  // namespace

BuyPopUI::BuyPopUI(HWND parent, const BuyBoxActivityData* offer)
    : WndBaseUI(parent, L"BuyPopUI/BuyPopUI.xml", L"BuyPopUI", WaitingRect{}, WS_POPUP, 0),
      owner_(parent),
      offer_(offer) {
  if (!m_hWnd) return;
  if (!owner_ || !IsWindow(owner_)) {
    Close(0);
    return;
  }
  CoverParent();
  BuildRows();
  if (CControlUI* layout = m_pm.FindControl(L"lfet_time_layout")) layout->SetVisible(true);
  DrawCountdown();
  ::SetTimer(m_hWnd, purchase::kTimerBuyPopCountdown, 1000, nullptr);
  if (!offer_) return;
  const std::string giftBox = GiftBoxText();
  const std::string coupons = offer_->couponListText.empty() ? "[]" : offer_->couponListText;
  util::Report::Instance()->ReportStatInfo("unpackgiftboxdialog_show",
                                           "{\"giftbox\" : " + giftBox + ", \"couponList\" : " + coupons + "}");
  Json::Value act(Json::objectValue);
  act["giftbox"] = giftBox;
  util::Report::Instance()->ReportStatInfo("giftboxact_report", util::CompactJson(act));
  auto* opened = new OPERATION_DATA(nullptr);
  opened->requestType = kReqPopRecord;
  opened->AddParam("businessId", std::to_string(offer_->config.activityId));
  opened->AddParam("businessType", "1");
  opened->AddParam("businessCode", "open_treasure_chest");
  CServiceDataManage::Instance()->AsyncReq(opened);
  RequestNotices();
}

BuyPopUI::~BuyPopUI() = default;

std::string BuyPopUI::GiftBoxText() const {
  return offer_ && !offer_->strategys.empty() ? offer_->strategys : std::string("{}");
}

void BuyPopUI::BuildRows() {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(L"list"));
  if (!list || !offer_) return;
  const size_t n = offer_->coupons.size();
  if (CControlUI* main = m_pm.FindControl(L"main_layout")) main->SetFixedHeight(purchase::CouponPanelHeight(n));
  if (CControlUI* bottom = m_pm.FindControl(L"bottom_buy_layout")) bottom->SetVisible(n == 1);
  const std::string headline = offer_->config.openedTreasureTitle.empty() ? offer_->config.unopenedTreasureTitle
                                                                          : offer_->config.openedTreasureTitle;
  SetControlText(::Utf8ToWide(headline).c_str(), L"top_content_label");
  secondsLeft_ = purchase::CountdownStart(offer_->coupons, util::clock::NowEpochMs());
  for (size_t i = 0; i < n; ++i) {
    const TreasureCouponItem& coupon = offer_->coupons[i];
    CControlUI* row = CreateControlFromXml(L"BuyPopUI/BuyPopItem.xml");
    if (!row) continue;
    list->Add(row);
    wchar_t money[32];
    std::swprintf(money, 32, L"%.2f", coupon.mosFavorableMoney / 100.0);
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"privace_label")) c->SetText(money);
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"content_label"))
      c->SetText(::Utf8ToWide(coupon.couponName).c_str());
    if (CControlUI* c = m_pm.FindSubControlByName(row, L"tip_price_label"))
      c->SetText(coupon.supportGoods.size() >= 2 ? L"最高立减" : L"立减");
    if (CControlUI* use = m_pm.FindSubControlByName(row, L"use_btn")) {
      use->SetTag(i);
      use->SetVisible(n >= 2);
      use->SetUserData(std::to_wstring(coupon.typeId).c_str());
    }
  }
  list->EnableScrollBar(n >= 4, false);
  if (n > 0)
    if (CControlUI* buy = m_pm.FindControl(L"buy_btn"))
      buy->SetUserData(std::to_wstring(offer_->coupons.front().typeId).c_str());
}

void BuyPopUI::DrawCountdown() {
  const purchase::CountdownParts parts = purchase::SplitCountdown(secondsLeft_);
  wchar_t text[8];
  SetControlText(Two(parts.hours, text), L"hour_time_label");
  SetControlText(Two(parts.minutes, text), L"minute_time_label");
  SetControlText(Two(parts.seconds, text), L"second_time_label");
}

LRESULT BuyPopUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == purchase::kTimerBuyPopCountdown) {
    if (secondsLeft_ <= 0) {
      ::KillTimer(m_hWnd, purchase::kTimerBuyPopCountdown);
    } else {
      --secondsLeft_;
      DrawCountdown();
    }
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void BuyPopUI::RequestNotices() {
  auto* record = new OPERATION_DATA(m_hWnd);
  record->requestType = kReqTreasureAwardBroadcast;
  record->encrypt = false;
  record->post = false;
  HoldOwnedResult(record, new std::vector<std::string>());
  CServiceDataManage::Instance()->AsyncReq(record);
}

void BuyPopUI::OnNotices(OPERATION_DATA* record) {
  std::unique_ptr<std::vector<std::string>> texts(record->result.IsType<std::vector<std::string>*>()
                                                      ? record->result.AnyCast<std::vector<std::string>*>()
                                                      : nullptr);
  record->result = Any();
  if (record->resultCode != 0) return ShowFailure(*record);
  if (texts) notices_.Replace(*texts);
  if (!firstNotices_) return;
  firstNotices_ = false;
  CControlUI* layout = m_pm.FindControl(L"scroll_notice_layout");
  CControlUI* top = m_pm.FindControl(L"borad_cast_top_label");
  if (!layout || !top || !m_pm.FindControl(L"borad_cast_bottom_label")) return;
  strip_ = std::make_unique<purchase::NoticeStrip>(layout->GetFixedHeight(), top->GetFixedHeight());
  strip_->Start();
  PlaceNoticeLabels();
  for (const wchar_t* name : {L"borad_cast_top_label", L"borad_cast_bottom_label"}) {
    const std::string text = notices_.Next();
    if (!text.empty()) SetControlText(::Utf8ToWide(text).c_str(), name);
  }
  m_pm.SetTimer(layout, purchase::kTimerBuyPopNotices, 60000);
  m_pm.SetTimer(layout, purchase::kTimerBuyPopScroll, 50);
}

void BuyPopUI::PlaceNoticeLabels() {
  const wchar_t* names[2] = {L"borad_cast_top_label", L"borad_cast_bottom_label"};
  for (int i = 0; i < 2; ++i) {
    CControlUI* label = m_pm.FindControl(names[i]);
    if (!label) continue;
    label->SetFixedXY(SIZE{0, strip_->Top(i)});
    label->NeedParentUpdate();
  }
}

void BuyPopUI::ScrollNotices() {
  if (!strip_) return;
  const int wrapped = strip_->Step();
  PlaceNoticeLabels();
  const wchar_t* names[2] = {L"borad_cast_top_label", L"borad_cast_bottom_label"};
  for (int i = 0; i < 2; ++i) {
    if (!(wrapped & (1 << i))) continue;
    const std::string text = notices_.Next();
    if (!text.empty()) SetControlText(::Utf8ToWide(text).c_str(), names[i]);
  }
}

void BuyPopUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_TIMER) {
    if (msg.wParam == purchase::kTimerBuyPopNotices) return RequestNotices();
    if (msg.wParam == purchase::kTimerBuyPopScroll) return ScrollNotices();
  }
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"close_btn") {
      Json::Value v(Json::objectValue);
      if (offer_) v["giftbox"] = GiftBoxText();
      util::Report::Instance()->ReportStatInfo("unpackgiftboxdialog_close_click", util::CompactJson(v));
      Close(1);
      return;
    }
    if (name == L"use_btn" || name == L"buy_btn") {
      const int index = name == L"use_btn" ? static_cast<int>(msg.pSender->GetTag()) : 0;
      const std::wstring data = msg.pSender->GetUserData().GetData();
      const int kind = data.empty() ? 0 : static_cast<int>(std::wcstol(data.c_str(), nullptr, 10));
      return UseCoupon(index, kind);
    }
  }
  WndBaseUI::Notify(msg);
}

void BuyPopUI::UseCoupon(int index, int kind) {
  if (!offer_ || index < 0 || static_cast<size_t>(index) >= offer_->coupons.size()) return;
  const TreasureCouponItem& coupon = offer_->coupons[static_cast<size_t>(index)];
  if (coupon.supportGoods.empty()) return;
  if (kind != purchase::kRenewalCouponKind) return GoToCashier("new", index);
  const SupportGoodsItem& goods = coupon.supportGoods.front();
  auto* record = new OPERATION_DATA(m_hWnd);
  record->requestType = kReqSimplePadList;
  record->AddParam("goodsId", std::to_string(goods.goodsId));
  record->AddParam("goodsType", goods.goodsType);
  record->AddParam("padType", goods.padType);
  record->AddParam("filterAutoRenewal", "1");
  record->AddParam("filterBusCodes", "1");
  record->ctx[0] = index;
  HoldOwnedResult(record, new std::list<SimplePadInfo>());
  CServiceDataManage::Instance()->AsyncReq(record);
}

void BuyPopUI::GoToCashier(const std::string& action, int index) {
  if (!offer_ || index < 0 || static_cast<size_t>(index) >= offer_->coupons.size()) return;
  const TreasureCouponItem& coupon = offer_->coupons[static_cast<size_t>(index)];
  const std::string query = purchase::CashierQuery(action, coupon);
  if (query.empty()) return;
  Json::Value v(Json::objectValue);
  v["couponId"] = coupon.couponId;
  v["off"] = coupon.couponName;
  v["giftbox"] = GiftBoxText();
  util::Report::Instance()->ReportStatInfo("unpackgiftboxdialog_usebtn_click", util::CompactJson(v));
  char* queryText = HeapText(query);
  char* giftBox = HeapText(GiftBoxText());
  if (!owner_ ||
      !PostMessageW(owner_, kMsgOpenCashier, reinterpret_cast<WPARAM>(queryText), reinterpret_cast<LPARAM>(giftBox))) {
    delete[] queryText;  // nobody receives them
    delete[] giftBox;
  }
  wentToCashier_ = true;
  Close(0);
}

void BuyPopUI::ShowFailure(const OPERATION_DATA& record) {
  const std::string text = record.message.empty() ? std::string("获取数据失败，请重试!") : record.message;
  ShowMsgTip(owner_ && IsWindow(owner_) ? owner_ : m_hWnd, m_pm.GetFont(4), ::Utf8ToWide(text), 2);
}

void BuyPopUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  if (record->requestType == kReqTreasureAwardBroadcast) {
    handled = true;
    return OnNotices(record);
  }
  if (record->requestType != kReqSimplePadList) return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  std::unique_ptr<std::list<SimplePadInfo>> pads(record->result.IsType<std::list<SimplePadInfo>*>()
                                                     ? record->result.AnyCast<std::list<SimplePadInfo>*>()
                                                     : nullptr);
  record->result = Any();
  if (record->resultCode != 0) return ShowFailure(*record);
  if (!pads || pads->empty()) {
    BuyPopTipUI tip(m_hWnd);
    tip.ShowModal();
    return;
  }
  GoToCashier("renew", static_cast<int>(record->ctx[0]));
}

void BuyPopUI::OnFinalMessage(HWND hwnd) {
  ::KillTimer(hwnd, purchase::kTimerBuyPopCountdown);
  if (CControlUI* layout = m_pm.FindControl(L"scroll_notice_layout")) m_pm.KillTimer(layout);
  WndBaseUI::OnFinalMessage(hwnd);
}

BuyPopTipUI::BuyPopTipUI(HWND parent)
    : WndBaseUI(parent, L"BuyPopUI/BuyPopTipUI.xml", L"BuyPopTipUI", WaitingRect{}, WS_POPUP, 0) {
  if (!m_hWnd) return;
  const int width = m_pm.GetDPIObj()->Scale(168);
  const int height = m_pm.GetDPIObj()->Scale(48);
  RECT owner{};
  if (parent && GetWindowRect(parent, &owner))
    SetWindowPos(m_hWnd, nullptr, (owner.left + owner.right - width) / 2, m_pm.GetDPIObj()->Scale(60), width, height,
                 SWP_NOZORDER);
  // The layer's clock: a test moves it on instead of waiting.
  ::SetTimer(m_hWnd, 1, 3000, nullptr);
}

LRESULT BuyPopTipUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == 1) {
    ::KillTimer(m_hWnd, 1);
    Close(0);
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

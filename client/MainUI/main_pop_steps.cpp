// The main window's side of the pop-up sequence: where each step starts (the agreement's reply, the
// delayed version tour and the advert requests, the advert results, the notices, the gift box, the free
// speed-up offer, the expiring pads) and the service messages the sequence's notice step reads.
#include <memory>

#include "MainUI/MainUI.h"
#include "NetCore/service_data_manage.h"
#include "Notices/notice_centre_ui.h"
#include "Notices/notice_record.h"
#include "Purchase/gift_box.h"
#include "Purchase/promotion_pictures.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/message_window.h"
#include "devicelist/PadCenterUI.h"

namespace {

constexpr int kAdvertKey = 2;
// One key per sign-in: a task still pending from the sign-in before (its window gone) would keep a
// shared key and drop this one's.
std::uintptr_t NextVersionIntroKey() {
  static std::uintptr_t key = 0x5E000000;
  return ++key;
}

template <typename T>
std::unique_ptr<T> TakeHeld(OPERATION_DATA* record) {
  std::unique_ptr<T> held(record->result.IsType<T*>() ? record->result.AnyCast<T*>() : nullptr);
  record->result = Any();
  return held;
}

}  // namespace

void CMainUI::StartPopSequence(OPERATION_DATA* agreementReply) {
  ShowUserProtocol(m_hWnd, agreementReply);
  ShowBindPhone(m_hWnd);
  messages_.Start(m_hWnd, 60, notices::NoticeRecord::ForCurrentUser());
  const HWND self = m_hWnd;
  CMessageWindow::Instance()->PostDelayedTask(m_hWnd, kVersionIntroDelayMs, NextVersionIntroKey(), [self] {
    CMainUI* main = MainPageAccess::GetMainUI();
    if (!main || main->GetHWND() != self || main->Stage() == kStageNone) return;
    main->ShowVersionIntro(self);
    purchase::RequestModulePictures(self);
  });
}

void CMainUI::RunNoticeStep(bool force) {
  if (!force && !SequenceOver()) return;
  if (!messages_.NoticesArrived()) {
    noticeStepPending_ = force ? 2 : 1;
    return;
  }
  noticeStepPending_ = 0;
  ShowNotices(m_hWnd, messages_.CollectPopNotices());
}

void CMainUI::HideStatePanel(bool) {
  if (padCenter_) padCenter_->StateRow().ShowPanel(false, false);
}

void CMainUI::RequestGiftBox(HWND main) { purchase::RequestTreasureChest(main); }

void CMainUI::RequestSpeedFreeOffer(HWND main) {
  auto* record = new OPERATION_DATA(main);
  record->requestType = kReqFindFreeAccelerator;
  HoldOwnedResult(record, new SpeedFreePackageInfo());
  CServiceDataManage::Instance()->AsyncReq(record);
}

bool CMainUI::OnPopMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_TIMER: return messages_.OnTimer(wParam);
    case kMsgAdvertResult:
      if (static_cast<int>(wParam) == kAdvertKey) {
        const bool answered = RunHomeAdvert(m_hWnd, false);
        if (answered || lParam != 0) RunNoticeStep(true);
      }
      return true;
    case purchase::kMsgGiftBoxResult: TakeGiftBox(m_hWnd, reinterpret_cast<BuyBoxActivityData*>(wParam)); return true;
    case kMsgTakeSpeedFree:
      if (wParam == 1) {
        auto* record = new OPERATION_DATA(m_hWnd);
        record->requestType = kReqReceiveFreeAcceleratorNotify;
        CServiceDataManage::Instance()->AsyncReq(record);
      }
      return true;
    case kMsgSpeedFreeAnswered: KillTimer(m_hWnd, kTimerBuyStep); return true;
    default: return false;
  }
}

bool CMainUI::OnPopResult(OPERATION_DATA* record) {
  if (messages_.OnResult(record)) {
    if (record->requestType == kReqUserNoticePage && noticeStepPending_ != 0) RunNoticeStep(noticeStepPending_ == 2);
    return true;
  }
  switch (record->requestType) {
    case kReqFindFreeAccelerator: {
      auto offer = TakeHeld<SpeedFreePackageInfo>(record);
      TakeSpeedFreeOffer(m_hWnd, record->resultCode == 0 && offer ? *offer : SpeedFreePackageInfo{0, true});
      return true;
    }
    case kReqReceiveFreeAcceleratorNotify: return true;
    case kReqExpiringSoonPadInfo: {
      auto data = TakeHeld<PadExpireData>(record);
      // A failed answer ends the sequence as one without expiring pads.
      ShowExpireRemind(m_hWnd, record->resultCode == 0 && data ? *data : PadExpireData{});
      return true;
    }
    default: return false;
  }
}

void CMainUI::OpenMessageCentre() {
  NoticeUI centre(m_hWnd, messages_);
  if (centre.GetHWND()) centre.ShowModal();
}

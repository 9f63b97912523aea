/*
 * Drives the pop-up steps with stage_ as the shared progress mark. The steps up to the notices are
 * called from outside and raise the mark even when nothing is shown; from the notices on, each
 * step starts the next, either directly or through a request whose answer comes back via
 * TakeGiftBox, TakeSpeedFreeOffer or ShowExpireRemind. Some later steps wait for a particular tab,
 * so OnTabChanged resumes them from remembered values. The windows are mostly modal and run a
 * nested message loop, so state is often changed before ShowModal to keep a re-entrant call from
 * repeating a step. ResetPopState must run before another sign-in's sequence.
 */
#include "MainUI/main_pop_adapter.h"

#include <json/json.h>

#include <algorithm>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "MainUI/MainUI.h"
#include "MainUI/pop_ad_ui.h"
#include "MainUI/pop_version_new_ui.h"
#include "CloudDiskUI/expire_notice.h"
#include "DeviceOps/rename_result_box.h"
#include "MsgBox/MsgBoxWnds.h"
#include "NetCore/data_manager.h"
#include "NetCore/service_data_manage.h"
#include "Notices/popup_dialog_ui.h"
#include "Purchase/buy_pop_ui.h"
#include "Purchase/pad_time_expire_ui.h"
#include "Purchase/promotion_pictures.h"
#include "Purchase/speed_free_pop_ui.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/hot_key.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/time_util.h"
#include "Util/window_messages.h"
#include "login/account/user_protocol_ui.h"
#include "win/display.h"

namespace {

constexpr int kAdvertKey = 2;
constexpr int kExpireShowLimit = 1;
constexpr int kHotKeyKinds[] = {1, 2, 3, 4};

// Allocated once and never freed, so the lock stays usable while other static objects are being
// destroyed at exit.
std::mutex& StageLock() {
  static auto* lock = new std::mutex();
  return *lock;
}

std::function<bool(HWND)>& BindPhoneStageSlot() {
  static auto* stage = new std::function<bool(HWND)>();
  return *stage;
}

bool Live(HWND window) { return window && IsWindow(window); }

void RestoreIfMinimised(HWND main) {
  if (Live(main) && IsIconic(main)) ::ShowWindow(main, SW_RESTORE);
}

std::string SystemIni() { return util::Path::Instance()->GetSystemIniPath(); }

// The reminder's groups: one per pad grade, the Android pads' grades first.
purchase::ExpireReminderData ReminderData(const PadExpireData& data) {
  purchase::ExpireReminderData out;
  out.padCount = data.padNum;
  out.hours = data.surplusHours;
  auto add = [&out](const std::vector<ExpirePadEntry>& pads, bool android) {
    // The map belongs to one add call, so an iOS grade spelled like an Android one still gets a
    // group of its own. It holds indexes instead of pointers because push_back may move the
    // groups. Pads graded A, B, A give two groups: A is counted twice, B once.
    std::map<std::string, size_t> byGrade;
    for (const ExpirePadEntry& pad : pads) {
      auto [it, fresh] = byGrade.emplace(pad.padGrade, out.groups.size());
      if (fresh) {
        purchase::ExpireGroup group;
        group.android = android;
        group.padGrade = pad.padGrade;
        group.name = pad.padGrade.empty() ? (android ? "云手机" : "iOS云手机") : pad.padGrade;
        out.groups.push_back(group);
      }
      purchase::ExpireGroup& group = out.groups[it->second];
      ++group.count;
      // Overwritten by each pad of the grade, so the group ends with the code of its last pad.
      group.padCode = pad.padCode;
    }
  };
  add(data.expirePadInfos, true);
  add(data.iosExpirePadInfos, false);
  return out;
}

}  // namespace

// Replaces the stage set before. With an empty function the phone step still raises stage_ but
// shows nothing.
void SetBindPhoneStage(std::function<bool(HWND main)> stage) {
  std::lock_guard<std::mutex> lock(StageLock());
  BindPhoneStageSlot() = std::move(stage);
}

MainUIPopAdapter::MainUIPopAdapter() { ResetPopState(); }

MainUIPopAdapter::~MainUIPopAdapter() = default;

void MainUIPopAdapter::ResetPopState() {
  stage_ = kStageNone;
  tabSwitched_ = false;
  currentTab_ = 0;
  speedFreeCount_ = 0;
  speedFreeShow_ = false;
  speedFreeEnabled_ = false;
  cloudDiskDays_ = 0;
  cloudDiskName_.clear();
  // -1 means no expiring-pads answer has been taken yet; ShowKeyConflict then sends the request
  // instead of using expiringPads_.
  expiringCode_ = -1;
  expiringPads_ = PadExpireData{};
  buyPopData_.reset();
  giftBoxAnswered_ = false;
}

bool MainUIPopAdapter::ShowUserProtocol(HWND main, OPERATION_DATA* reply) {
  // Raised before the window check: ShowNotices refuses to run while the stage is still
  // kStageNone.
  Raise(kStageAgreement);
  if (!Live(main)) return true;
  RestoreIfMinimised(main);
  CheckUserProtocelUI::ShowFor(main, reply);
  return true;
}

bool MainUIPopAdapter::ShowBindPhone(HWND main) {
  Raise(kStageBindPhone);
  if (!Live(main)) return true;
  std::function<bool(HWND)> stage;
  {
    // The function is copied under the lock and called after it is released. Calling it inside
    // would block SetBindPhoneStage for as long as the stage runs, and deadlock if the stage
    // itself called it.
    std::lock_guard<std::mutex> lock(StageLock());
    stage = BindPhoneStageSlot();
  }
  if (stage) {
    RestoreIfMinimised(main);
    stage(main);
  }
  return true;
}

bool MainUIPopAdapter::ShowVersionIntro(HWND main) {
  Raise(kStageVersionIntro);
  if (!Live(main)) return false;
  // Reports the version tour alone; a rename guide shown without the tour still returns false.
  bool shown = false;
  if (CommonUtil::GetShowVersion4Guide()) {
    RestoreIfMinimised(main);
    PopVersionNewUI tour(main);
    if (tour.GetHWND()) tour.ShowModal();
    CommonUtil::SetShowVersion4Guide();
    shown = true;
  }
  if (CommonUtil::GetRenameGuide()) {
    Raise(kStageRenameGuide);
    PadRenameGuardUI guide(main);
    if (guide.GetHWND() && IsWindow(guide.GetHWND())) guide.ShowModal();
    CommonUtil::SetRenameGuideShown();
  }
  return shown;
}

bool MainUIPopAdapter::RunHomeAdvert(HWND main, bool force) {
  // The result of ShowHomePopupAd is dropped on purpose of the return value here: true tells the
  // caller to go on to the notices, whether or not the advert appeared.
  const std::vector<ActivityPictureInfo> pictures = CDataManager::Instance()->GetModulePictures(kAdvertKey);
  const std::optional<ActivityPictureInfo> first = purchase::FirstByReorder(pictures);
  if (!first) return true;  // none to show: the notices still follow
  ShowHomePopupAd(main, force, *first);
  return true;
}

bool MainUIPopAdapter::ShowHomePopupAd(HWND main, bool force, const ActivityPictureInfo& advert) {
  Raise(kStageHomeAdvert);
  if (!Live(main)) return false;
  if (advert.sixSixPictureUrl.empty()) return false;
  const std::string& picture = advert.localPicturePath;
  if (picture.empty() || !util::os::PathExists(picture) || util::os::IsDirectory(picture)) return false;
  // Unless forced, a stored value equal to the current formatted date skips the advert, and the
  // skip counts as success. The value is stored after the window closes, and not at all if the
  // window could not be made.
  if (!force && CommonUtil::GetPopAdTime() == util::time::Instance()->FormatDate()) return true;
  RestoreIfMinimised(main);
  PopAdUI popup(main, advert.localPicturePath, advert, force);
  if (popup.GetHWND() && IsWindow(popup.GetHWND())) {
    popup.ShowModal();
    CommonUtil::SetPopAdTime();
  }
  return true;
}

bool MainUIPopAdapter::ShowNotices(HWND main, const std::vector<SystemNoticeInfo>& notices) {
  // After a reset the stage is kStageNone, so notices arriving late from an earlier sequence show
  // nothing.
  if (stage_ == kStageNone || !Live(main)) return false;
  Raise(kStageNotices);
  bool shown = false;
  if (!notices.empty()) {
    RestoreIfMinimised(main);
    CPopupDialogUI popup(notices, main);
    if (popup.GetHWND() && IsWindow(popup.GetHWND())) {
      popup.ShowModal();
      shown = true;
    }
  }
  // Asked even when there were no notices, because the gift box answer is what carries the
  // sequence on. Once any answer has come, including an empty one, later notices do not ask again.
  if (!giftBoxAnswered_) RequestGiftBox(main);
  return shown;
}

void MainUIPopAdapter::TakeGiftBox(HWND main, BuyBoxActivityData* box) {
  giftBoxAnswered_ = true;
  // Takes ownership of the box. A null box skips the purchase pop-up and goes straight to the free
  // speed-up request.
  buyPopData_.reset(box);
  if (!buyPopData_) return AfterBuyStep(main);
  // Shown at once over the device list or the buy tab; otherwise when the user comes back to them.
  if (currentTab_ == 0 || currentTab_ == 4) OnTabChanged(currentTab_);
}

void MainUIPopAdapter::OnTabChanged(int tab) {
  if (tab < 0) return;
  tabSwitched_ |= tab != currentTab_;
  currentTab_ = tab;
  if (tab != 0) HideStatePanel(false);
  const HWND main = PopOwner();
  if ((tab == 0 || tab == 4) && stage_ == kStageNotices) {
    if (!buyPopData_) return;  // the gift box's answer is still to come
    bool went = false;
    // ShowBuyPop empties buyPopData_ before it opens its window, so a tab change during the modal
    // loop stops at the check above. The stage moves on only afterwards, whether or not a window
    // was shown.
    ShowBuyPop(went);
    AfterBuyStep(main);
    return;
  }
  if (tab == 0 && stage_ == kStageBuyPop) ShowCloudDiskExpire(main, cloudDiskDays_, cloudDiskName_);
  // Resumes an offer that arrived on another tab. An offer of 3 arriving on tab 4 is remembered
  // and left at kStageSpeedFree; selecting tab 0 calls again with 3 and true.
  if (stage_ == kStageSpeedFree && currentTab_ == 0) ShowSpeedFree(main, speedFreeCount_, speedFreeShow_);
}

void MainUIPopAdapter::ShowBuyPop(bool& wentToCashier) {
  wentToCashier = false;
  // Moved out first, so each early return below also discards the box. The local pointer keeps the
  // data alive while the pop-up uses it.
  std::unique_ptr<BuyBoxActivityData> data = std::move(buyPopData_);
  if (!data || data->popped || data->coupons.empty()) return;
  const HWND main = PopOwner();
  if (!Live(main)) return;
  RestoreIfMinimised(main);
  BuyPopUI popup(main, data.get());
  if (!popup.GetHWND() || !IsWindow(popup.GetHWND())) return;
  popup.ShowModal();
  wentToCashier = popup.WentToCashier();
}

void MainUIPopAdapter::AfterBuyStep(HWND main) {
  // Keeps a repeated or late call from moving the stage back and requesting the offer twice.
  if (stage_ >= kStageBuyPop) return;
  stage_ = kStageBuyPop;
  RequestSpeedFreeOffer(main);
}

void MainUIPopAdapter::TakeSpeedFreeOffer(HWND main, const SpeedFreePackageInfo& offer) {
  // An offer not yet taken may pop up; one taken already only moves the sequence on.
  speedFreeEnabled_ = !offer.receiveStatus;
  ShowSpeedFree(main, offer.acceleratorTime, !offer.receiveStatus);
}

void MainUIPopAdapter::TakeCloudDiskClosing(int padNum, const std::string& closingDay) {
  // The member names differ from what they hold here: cloudDiskDays_ takes the pad number and
  // cloudDiskName_ the closing day.
  cloudDiskDays_ = padNum;
  cloudDiskName_ = closingDay;
}

bool MainUIPopAdapter::ShowSpeedFree(HWND main, int count, bool offered) {
  speedFreeCount_ = count;
  speedFreeShow_ = offered;
  if (stage_ < kStageSpeedFree) stage_ = kStageSpeedFree;
  // A count of 0, an offer already taken or one already shown falls through to the cloud-disk step
  // at once. The flag is cleared before the modal loop, so a tab change during it cannot open a
  // second pop-up.
  if (count > 0 && offered && speedFreeEnabled_) {
    if (currentTab_ != 0) return false;  // the device list's tab calls again
    speedFreeEnabled_ = false;           // once per sign-in
    if (Live(main)) {
      RestoreIfMinimised(main);
      SpeedFreePopUI popup(main, count);
      if (popup.Shown()) {
        popup.ShowModal();
        PostMessageW(main, kMsgSpeedFreeAnswered, popup.Taken() ? 1 : 0, 0);
      }
    }
  }
  ShowCloudDiskExpire(main, cloudDiskDays_, cloudDiskName_);
  return true;
}

bool MainUIPopAdapter::ShowCloudDiskExpire(HWND main, int days, const std::string& name) {
  if (!Live(main)) return false;
  // At any other stage the values are only stored for ShowSpeedFree to pass on later.
  if (stage_ != kStageSpeedFree) {
    cloudDiskDays_ = days;
    cloudDiskName_ = name;
    return false;
  }
  // The cloud disk's closing notice, with the pad threshold and the closing day of the service's cloud-disk
  // answer: without them the step only moves the sequence on.
  if (days > 0 && !name.empty() && clouddisk::ShowCloudDiskExpireNotice(main, days, name))
    JumpToBuyCenter("&action=new");
  stage_ = kStageCloudDisk;
  ShowKeyConflict(main);
  return true;
}

void MainUIPopAdapter::ShowKeyConflict(HWND main) {
  if (stage_ == kStageKeyConflict) return;
  stage_ = kStageKeyConflict;
  if (!Live(main)) return;
  const std::string conflict = util::HotKeyManger::Instance()->GetConflictText();
  if (!conflict.empty()) {
    util::Report::Instance()->ReportStatInfo("keyconflictdialog_show", "");
    RestoreIfMinimised(main);
    SelectMsgBoxWnd box(main, false);
    if (box.GetHWND()) {
      const int lines = static_cast<int>(std::count(conflict.begin(), conflict.end(), '\n')) + 1;
      RECT rc{};
      GetWindowRect(box.GetHWND(), &rc);
      // Grows the box by 30 for each line of conflict text, less 10: one line adds 20, and two
      // lines, with one line break between them, add 50.
      const int extra = 30 * lines - 10;
      SetWindowPos(box.GetHWND(), nullptr, 0, 0, rc.right - rc.left, rc.bottom - rc.top + extra,
                   SWP_NOMOVE | SWP_NOZORDER);
      box.SetContent("检测到以下快捷键被占用：\n\n" + conflict, false, 0);
      box.ShowModal();
      if (box.IsOptionSelected()) {
        const std::string ini = SystemIni();
        // Writes only the kinds whose id is -1; the entries of the others stay as they are.
        for (int kind : kHotKeyKinds)
          if (!ini.empty() && util::HotKeyManger::Instance()->GetId(kind) == -1)
            util::os::IniWrite(ini, "HotKey", util::HotKeyManger::GetHotKeyName(kind), "1");
      }
      if (box.IsConfirmed()) {
        util::Report::Instance()->ReportStatInfo("keyconflictdialog_reset_click", "");
        OpenSettingsWindow();
      }
    }
  }
  // A negative code means no answer is held, so the pads are requested; otherwise the held data
  // goes straight to the reminder.
  if (expiringCode_ < 0)
    RequestExpiringPads(main);
  else
    ShowExpireRemind(main, expiringPads_);
}

void MainUIPopAdapter::RequestExpiringPads(HWND main) {
  if (!Live(main)) return;
  if (!PadTimeExpireUI::MayShow(SystemIni(), kExpireShowLimit)) {
    // Shown as often as it may today: the reminder's step is done, and with it the sequence.
    stage_ = kStageExpireDone;
    SequenceEnded();
    return;
  }
  auto* record = new OPERATION_DATA(main);
  record->requestType = kReqExpiringSoonPadInfo;
  // The answer returns through CMainUI::OnPopResult, which takes the held data and calls
  // ShowExpireRemind. A failed request passes empty data, so the sequence still ends.
  HoldOwnedResult(record, new PadExpireData());
  CServiceDataManage::Instance()->AsyncReq(record);
}

bool MainUIPopAdapter::ShowExpireRemind(HWND main, const PadExpireData& data) {
  if (!Live(main)) return false;
  // kStageExpireFetched is set before the reminder opens, so a second answer arriving during its
  // modal loop is refused here.
  if (stage_ < kStageSpeedFree || stage_ == kStageExpireFetched) return false;
  if (stage_ == kStageExpireDone) return true;
  expiringCode_ = 0;
  if (data.expirePadInfos.empty() && data.iosExpirePadInfos.empty()) {
    // Without pads the stage rests here, not at kStageExpireDone; SequenceOver accepts both.
    stage_ = kStageExpireFetched;
    SequenceEnded();
    return true;
  }
  expiringPads_ = data;
  if (PadTimeExpireUI::MayShow(SystemIni(), kExpireShowLimit)) {
    stage_ = kStageExpireFetched;
    RestoreIfMinimised(main);
    PadTimeExpireUI reminder(main, ReminderData(data), SystemIni(), [this](bool renew, const std::string& query) {
      if (renew) JumpToBuyCenter(query);
    });
    if (reminder.GetHWND()) {
      RECT rc{};
      GetWindowRect(main, &rc);
      // Lays the reminder exactly over the main window's rectangle.
      MoveWindow(reminder.GetHWND(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, TRUE);
      reminder.ShowModal();
    }
  }
  stage_ = kStageExpireDone;
  SequenceEnded();
  return true;
}

void MainUIPopAdapter::ReportBuyPageAbTest() {
  const std::optional<ActivityPictureInfo> first =
      purchase::FirstByReorder(CDataManager::Instance()->GetModulePictures(kAdvertKey));
  Json::Value v(Json::objectValue);
  // Without a picture the label is sent as an empty string, so the key is present in every report.
  v["userLabel"] = first ? first->userLabel : std::string();
  util::Report::Instance()->ReportStatInfo("buypage_abtest_report", util::CompactJson(v));
}

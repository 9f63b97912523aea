// Which pop-up windows the main window shows after sign-in and in which order, one at a time and each
// once per sign-in: agreement, phone binding, version tour and rename guide, home advert, notices;
// then the purchase pop-up, the free speed-up, the cloud-disk expiry, the hot-key conflicts and the
// expiry reminder. A stage counts how far the sequence has come.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "NetCore/result_records.h"
#include "win/types.h"

struct OPERATION_DATA;

enum PopStage : int {
  kStageNone = 0,
  kStageAgreement = 1,
  kStageBindPhone = 2,
  kStageVersionIntro = 3,
  kStageRenameGuide = 4,
  kStageHomeAdvert = 5,
  kStageNotices = 6,
  kStageBuyPop = 7,
  kStageSpeedFree = 8,
  kStageCloudDisk = 9,
  kStageKeyConflict = 10,
  kStageExpireFetched = 11,
  kStageExpireDone = 12,
};

// The main window's task posted after the agreement step runs the version tour this long after.
inline constexpr uint32_t kVersionIntroDelayMs = 5300;

class MainUIPopAdapter {
 public:
  MainUIPopAdapter();
  virtual ~MainUIPopAdapter();

  bool ShowUserProtocol(HWND main, OPERATION_DATA* reply);
  bool ShowBindPhone(HWND main);
  bool ShowVersionIntro(HWND main);
  bool ShowHomePopupAd(HWND main, bool force, const ActivityPictureInfo& advert);
  // The home-advert handler of 21076 and the side-bar advert: the first of the key-2 pictures by order.
  bool RunHomeAdvert(HWND main, bool force);
  bool ShowNotices(HWND main, const std::vector<SystemNoticeInfo>& notices);
  void OnTabChanged(int tab);
  void ShowBuyPop(bool& wentToCashier);
  bool ShowSpeedFree(HWND main, int count, bool offered);
  bool ShowCloudDiskExpire(HWND main, int days, const std::string& name);
  void ShowKeyConflict(HWND main);
  void RequestExpiringPads(HWND main);
  bool ShowExpireRemind(HWND main, const PadExpireData& data);
  void ResetPopState();
  void ReportBuyPageAbTest();

  // Where the steps after the notices start: the gift box of 3702 (null: none), and the free speed-up
  // the service offers (request 179).
  void TakeGiftBox(HWND main, BuyBoxActivityData* box);
  void TakeSpeedFreeOffer(HWND main, const SpeedFreePackageInfo& offer);
  // The disk's closing as the service's latest cloud-disk answer tells it (0 and empty: it does not
  // close): held for the cloud-disk step, which shows it after the free speed-up.
  void TakeCloudDiskClosing(int padNum, const std::string& closingDay);

  int Stage() const { return stage_; }
  bool SequenceOver() const { return stage_ >= kStageExpireFetched; }
  bool HasBuyPopData() const { return buyPopData_ != nullptr; }

 protected:
  virtual void JumpToBuyCenter(const std::string& query) = 0;
  virtual void HideStatePanel(bool remember) = 0;
  // The window the steps show over.
  virtual HWND PopOwner() const = 0;
  // After the notice step: the gift box is asked of the service (its answer comes as 3702).
  virtual void RequestGiftBox(HWND main) = 0;
  // After the purchase pop-up's step: the free speed-up offer is asked of the service (request 179).
  virtual void RequestSpeedFreeOffer(HWND main) = 0;
  // The sequence has ended (the expiry reminder's step is done): notices may pop up on their own.
  virtual void SequenceEnded() = 0;
  // The hot-key conflict box's confirm button: the settings window.
  virtual void OpenSettingsWindow() = 0;

 private:
  void Raise(int stage) {
    if (stage_ < stage) stage_ = stage;
  }
  void AfterBuyStep(HWND main);

  int stage_ = 0;
  bool tabSwitched_ = false;
  int currentTab_ = 0;
  int speedFreeCount_ = 0;
  bool speedFreeShow_ = false;
  bool speedFreeEnabled_ = false;
  int cloudDiskDays_ = 0;
  std::string cloudDiskName_;
  int expiringCode_ = -1;
  PadExpireData expiringPads_;
  std::unique_ptr<BuyBoxActivityData> buyPopData_;
  bool giftBoxAnswered_ = false;
};

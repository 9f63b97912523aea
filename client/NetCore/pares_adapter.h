// Table from request type to the parse function that turns the reply's data
// part into the record's result, and the parse functions themselves.
#pragma once

#include <json/json.h>

#include <map>
#include <string>

#include "NetCore/json_binding.h"
#include "RequestRecord/operation_data.h"
#include "PadStore/pad_info.h"

class ParesAdapter {
 public:
  using ParseFn = int (ParesAdapter::*)(OPERATION_DATA*, Json::Value&);

  ParesAdapter();
  virtual ~ParesAdapter();

  // Null when the type has no parser.
  ParseFn FindParser(int requestType) const;
  bool HasParser(int requestType) const { return FindParser(requestType) != nullptr; }
  int RunParser(int requestType, OPERATION_DATA* record, Json::Value& value);

  // Fills the keyed members of one pad object; 0, or -1 for a value that is
  // not an object, a null record or a member of the wrong kind.
  static int InitPadInfo(PadInfo* out, const Json::Value& pad);
  static int ParsePadInfo(const Json::Value& pad, PadInfo& out) { return InitPadInfo(&out, pad); }
  static void ParseConnectNode(const Json::Value& node);
  // Styled JSON text of a value, as handed to the model binding.
  static std::string StyledText(const Json::Value& value);
  static std::string CompactText(const Json::Value& value);

  // Account, pads, activities and orders
  int ParseAuthEncryptKey(OPERATION_DATA* r, Json::Value& v);
  int ParseCheckNewVersion(OPERATION_DATA* r, Json::Value& v);
  int ParseLogins(OPERATION_DATA* r, Json::Value& v);
  int ParseGetKey(OPERATION_DATA* r, Json::Value& v);
  int ParseUserInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseGroupPadList(OPERATION_DATA* r, Json::Value& v);
  int ParsePadDetailList(OPERATION_DATA* r, Json::Value& v);
  int ParseAllPadList(OPERATION_DATA* r, Json::Value& v);
  int ParseGroupList(OPERATION_DATA* r, Json::Value& v);
  int ParseFindPadInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseAdList(OPERATION_DATA* r, Json::Value& v);
  int ParseMarketAppList(OPERATION_DATA* r, Json::Value& v);
  int ParseMyAppList(OPERATION_DATA* r, Json::Value& v);
  int ParsePanLogAppList(OPERATION_DATA* r, Json::Value& v);
  int ParseBatchRename(OPERATION_DATA* r, Json::Value& v);
  int ParseTreasureActivityInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseOpenTreasure(OPERATION_DATA* r, Json::Value& v);
  int ParseCheckBatchAuthorization(OPERATION_DATA* r, Json::Value& v);
  int ParseCheckSupportMac(OPERATION_DATA* r, Json::Value& v);
  int ParseCheckUserProtocol(OPERATION_DATA* r, Json::Value& v);
  int ParseConfigValue(OPERATION_DATA* r, Json::Value& v);
  int ParseCustomerAuthCode(OPERATION_DATA* r, Json::Value& v);
  int ParseExchangePadTimeRate(OPERATION_DATA* r, Json::Value& v);
  int ParseOrderTimes(OPERATION_DATA* r, Json::Value& v);
  int ParseGrantList(OPERATION_DATA* r, Json::Value& v);
  int ParseSigninTask(OPERATION_DATA* r, Json::Value& v);
  int ParseUserNoticePage(OPERATION_DATA* r, Json::Value& v);
  int ParsePadExpireTime(OPERATION_DATA* r, Json::Value& v);
  int ParsePayOrder(OPERATION_DATA* r, Json::Value& v);
  int ParseExpirePadList(OPERATION_DATA* r, Json::Value& v);
  int ParsePadGradeCount(OPERATION_DATA* r, Json::Value& v);
  int ParseInformationList(OPERATION_DATA* r, Json::Value& v);
  int ParseMessageList(OPERATION_DATA* r, Json::Value& v);
  int PareGetOrdersInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseGifts(OPERATION_DATA* r, Json::Value& v);
  int ParseGoodsList(OPERATION_DATA* r, Json::Value& v);
  int ParseBatchGrantResult(OPERATION_DATA* r, Json::Value& v);
  int ParseCheckIosPadBuy(OPERATION_DATA* r, Json::Value& v);
  int ParseFinishTaskAward(OPERATION_DATA* r, Json::Value& v);
  int ParseGameAppList(OPERATION_DATA* r, Json::Value& v);
  int ParseTreasureAwardBroadcast(OPERATION_DATA* r, Json::Value& v);

  // Cloud disk, apps, pad state and goods
  int ParsePanTransmissionLog(OPERATION_DATA* r, Json::Value& v);
  int ParsePanConfig(OPERATION_DATA* r, Json::Value& v);
  int ParsePanFileDelete(OPERATION_DATA* r, Json::Value& v);
  int ParsePanSignTime(OPERATION_DATA* r, Json::Value& v);
  int ParsePanFileList(OPERATION_DATA* r, Json::Value& v);
  int ParseLbsCollect(OPERATION_DATA* r, Json::Value& v);
  int ParseInstalledApps(OPERATION_DATA* r, Json::Value& v);
  int ParsePermissionList(OPERATION_DATA* r, Json::Value& v);
  int ParsePadCount(OPERATION_DATA* r, Json::Value& v);
  int ParsePadStatistic(OPERATION_DATA* r, Json::Value& v);
  int ParsePictureQualityStrategy(OPERATION_DATA* r, Json::Value& v);
  int ParePreviewUp(OPERATION_DATA* r, Json::Value& v);
  int ParseRbcRecords(OPERATION_DATA* r, Json::Value& v);
  int ParseUserRbcInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseRbcWaitReceiveList(OPERATION_DATA* r, Json::Value& v);
  int ParseRefreshToken(OPERATION_DATA* r, Json::Value& v);
  int PareRenewPad(OPERATION_DATA* r, Json::Value& v);
  int ParseNewPadResult(OPERATION_DATA* r, Json::Value& v);
  int ParseRenewPadList(OPERATION_DATA* r, Json::Value& v);
  int ParseRenewal(OPERATION_DATA* r, Json::Value& v);
  int ParseScreenshotList(OPERATION_DATA* r, Json::Value& v);
  int ParseFreeAccelerator(OPERATION_DATA* r, Json::Value& v);
  int ParseAcceleratorList(OPERATION_DATA* r, Json::Value& v);
  int ParseUpGradePadList(OPERATION_DATA* r, Json::Value& v);
  int ParseUserScoreInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseGrantListByPadIds(OPERATION_DATA* r, Json::Value& v);
  int ParseHotSearchList(OPERATION_DATA* r, Json::Value& v);
  int ParseOrderQuery(OPERATION_DATA* r, Json::Value& v);
  int ParseUserAssets(OPERATION_DATA* r, Json::Value& v);
  int ParseBindPhoneRemind(OPERATION_DATA* r, Json::Value& v);
  int ParseCreateGroup(OPERATION_DATA* r, Json::Value& v);
  int ParseBatchOperation(OPERATION_DATA* r, Json::Value& v);
  int ParseRenewalCdlOpt(OPERATION_DATA* r, Json::Value& v);

  // Device tasks, templates, uploads and renewals
  int ParsePadCopyCheck(OPERATION_DATA* r, Json::Value& v);
  int ParseIdList(OPERATION_DATA* r, Json::Value& v);
  int ParseTaskId(OPERATION_DATA* r, Json::Value& v);
  int ParseRebootStatus(OPERATION_DATA* r, Json::Value& v);
  int ParseDeepRebootConfig(OPERATION_DATA* r, Json::Value& v);
  int ParseExpirePadInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseSimplePadList(OPERATION_DATA* r, Json::Value& v);
  int ParseRule(OPERATION_DATA* r, Json::Value& v);
  int ParsePadCopyProgress(OPERATION_DATA* r, Json::Value& v);
  int ParseCustomerService(OPERATION_DATA* r, Json::Value& v);
  int ParseOrderPayStatus(OPERATION_DATA* r, Json::Value& v);
  int ParsePadTemplateList(OPERATION_DATA* r, Json::Value& v);
  int ParsePadDevicePhone(OPERATION_DATA* r, Json::Value& v);
  int ParsePadGradeIcons(OPERATION_DATA* r, Json::Value& v);
  int ParsePadGradeIcon(OPERATION_DATA* r, Json::Value& v);
  int ParseLanguageList(OPERATION_DATA* r, Json::Value& v);
  int ParsePadSnapshotId(OPERATION_DATA* r, Json::Value& v);
  int ParseMobileModels(OPERATION_DATA* r, Json::Value& v);
  int ParseOperationStatus(OPERATION_DATA* r, Json::Value& v);
  int ParseSuccess(OPERATION_DATA* r, Json::Value& v);
  int ParseRebootResult(OPERATION_DATA* r, Json::Value& v);
  int ParseResetResult(OPERATION_DATA* r, Json::Value& v);
  int ParseSshInfo(OPERATION_DATA* r, Json::Value& v);
  int ParsePadStatusList(OPERATION_DATA* r, Json::Value& v);
  int ParsePayCode(OPERATION_DATA* r, Json::Value& v);
  int ParseHeaderImages(OPERATION_DATA* r, Json::Value& v);
  int ParseSpeedUpload(OPERATION_DATA* r, Json::Value& v);
  int ParseZoneList(OPERATION_DATA* r, Json::Value& v);
  int ParseUploadLogList(OPERATION_DATA* r, Json::Value& v);
  int ParseRenewalGoodsAction(OPERATION_DATA* r, Json::Value& v);
  int ParseRenewalGoodsList(OPERATION_DATA* r, Json::Value& v);
  int ParsePayResult(OPERATION_DATA* r, Json::Value& v);
  int ReadPayOrderInfo(OPERATION_DATA* r, Json::Value& v);
  int ParseWalletRecords(OPERATION_DATA* r, Json::Value& v);
  int ParseAdbSockets(OPERATION_DATA* r, Json::Value& v);
  int ParseNothing(OPERATION_DATA* r, Json::Value& v);

  // Sends a pad-information request on the caller's thread and files the pads.
  void RequestPadInfo(const std::string& userPadIds);

 protected:
  // The whole reply while a parser works on its data part: the one the sender
  // parsed, else the record's text parsed into storage; null when unreadable.
  const Json::Value* WholeReply(const OPERATION_DATA* r, Json::Value& storage) const;
  // Lends the sender's parsed reply to the parsers run while it lives.
  class WholeReplyScope {
   public:
    WholeReplyScope(ParesAdapter& adapter, const Json::Value& root) : adapter_(adapter) {
      adapter_.wholeReply_ = &root;
    }
    ~WholeReplyScope() { adapter_.wholeReply_ = nullptr; }
    WholeReplyScope(const WholeReplyScope&) = delete;
    WholeReplyScope& operator=(const WholeReplyScope&) = delete;

   private:
    ParesAdapter& adapter_;
  };

 private:
  const std::map<int, ParseFn>& table_;
  const Json::Value* wholeReply_ = nullptr;
};

// Decodes a JSON value into a record through the model binding.
template <typename T>
void DecodeValue(const Json::Value& value, T& out) {
  jb::DecodeText(ParesAdapter::StyledText(value), out);
}

#include "NetCore/pares_adapter.h"

#include <cstdio>

#include "NetCore/net_env.h"
#include "NetCore/parse_helpers.h"
#include "NetCore/result_records.h"
#include "PadStore/pad_data_manager.h"
#include "Log/yx_log.h"
#include "RequestRecord/request_types.h"

namespace {

using P = ParesAdapter;

// Never destroyed: request threads may still parse while the process exits.
const std::map<int, ParesAdapter::ParseFn>& Table() {
  static const auto& table = *new const std::map<int, ParesAdapter::ParseFn>{
      {kReqAuthEncryptKey, &P::ParseAuthEncryptKey},
      {kReqCheckNewVersion, &P::ParseCheckNewVersion},
      {kReqLogin, &P::ParseLogins},
      {kReqLoginKey, &P::ParseGetKey},
      {kReqPadList, &P::ParseGroupPadList},
      {kReqAllPadList, &P::ParseAllPadList},
      {kReqGroupList, &P::ParseGroupList},
      {kReqPadCount, &P::ParsePadCount},
      {kReqRenewPadList, &P::ParseRenewPadList},
      {kReqCustomerAuthCode, &P::ParseCustomerAuthCode},
      {kReqScreenshotList, &P::ParseScreenshotList},
      {kReqInstalledApps, &P::ParseInstalledApps},
      {kReqBatchOperation, &P::ParseBatchOperation},
      {kReqOperationResult, &P::ParseOperationStatus},
      {kReqCheckSupportMac, &P::ParseCheckSupportMac},
      {kReqUserNoticePage, &P::ParseUserNoticePage},
      {kReqInformationList, &P::ParseInformationList},
      {kReqMessageList, &P::ParseMessageList},
      {kReqExpirePadList, &P::ParseExpirePadList},
      {kReqConfigValue, &P::ParseConfigValue},
      {kReqGoodsList, &P::ParseGoodsList},
      {kReqPayGateway, &P::ParsePayOrder},
      {kReqCreatePayQrcode, &P::ParsePayCode},
      {kReqResetPad, &P::ParseResetResult},
      {kReqRebootPad, &P::ParseRebootResult},
      {kReqNewPadReboot, &P::ParseNewPadResult},
      {kReqMobileBrandList, &P::ParseMobileModels},
      {kReqAdList, &P::ParseAdList},
      {kReqCreateGroup, &P::ParseCreateGroup},
      {kReqCheckIosPadBuy, &P::ParseCheckIosPadBuy},
      {kReqOrderQuery, &P::ParseOrderQuery},
      {kReqRenewalPad, &P::PareRenewPad},
      {kReqPadGradeCount, &P::ParsePadGradeCount},
      {kReqCheckUserProtocol, &P::ParseCheckUserProtocol},
      {kReqFindPadInfo, &P::ParseFindPadInfo},
      {kReqFindLbsCollect, &P::ParseLbsCollect},
      {kReqBatchUpdatePadInfo, &P::ParseNewPadResult},
      {kReqPadStatistic, &P::ParsePadStatistic},
      {kReqPreviewUp, &P::ParePreviewUp},
      {kReqExpendTimeUp, &P::ParseOrderTimes},
      {kReqPayGatewayRenew, &P::ParsePayOrder},
      {kReqUpGradePadList, &P::ParseUpGradePadList},
      {kReqRebootStatus, &P::ParseNothing},
      {kReqGifts, &P::ParseGifts},
      {kReqRbcRecords, &P::ParseRbcRecords},
      {kReqRbcWaitReceiveList, &P::ParseRbcWaitReceiveList},
      {kReqExchangePadTimeRate, &P::ParseExchangePadTimeRate},
      {kReqUserRbcInfo, &P::ParseUserRbcInfo},
      {kReqUserAssets, &P::ParseUserAssets},
      {kReqPadExpireTime, &P::ParsePadExpireTime},
      {kReqGrantList, &P::ParseGrantList},
      {kReqGrantListByPadIds, &P::ParseGrantListByPadIds},
      {kReqBindPhoneRemind, &P::ParseBindPhoneRemind},
      {kReqUserScoreInfo, &P::ParseUserScoreInfo},
      {kReqSigninTask, &P::ParseSigninTask},
      {kReqFinishTaskAward, &P::ParseFinishTaskAward},
      {kReqBatchGrantAuthorization, &P::ParseBatchGrantResult},
      {kReqExtendAuthorizationTime, &P::ParseBatchGrantResult},
      {kReqCheckBatchAuthorization, &P::ParseCheckBatchAuthorization},
      {kReqRenewal, &P::ParseRenewal},
      {kReqRenewalConditionalOptions, &P::ParseRenewalCdlOpt},
      {kReqLosslessRenewalCancel, &P::ParseAdbSockets},
      {kReqGameAppList, &P::ParseGameAppList},
      {kReqHotSearchList, &P::ParseHotSearchList},
      {kReqOrderBroadcast, &P::ParsePadGradeIcons},
      {kReqOrderPayByCache, &P::ParseOrderPayStatus},
      {kReqPayModes, &P::ParsePayResult},
      {kReqPayOrderInfo, &P::ReadPayOrderInfo},
      {kReqWalletRecords, &P::ParseWalletRecords},
      {kReqWalletGoods, &P::ParsePayResult},
      {kReqBatchRename, &P::ParseBatchRename},
      {kReqContractPads, &P::ParseRenewalGoodsList},
      {kReqContractPadOperation, &P::ParseRenewalGoodsAction},
      {kReqTreasureActivityInfo, &P::ParseTreasureActivityInfo},
      {kReqTreasureAwardBroadcast, &P::ParseTreasureAwardBroadcast},
      {kReqOpenTreasure, &P::ParseOpenTreasure},
      {kReqPanConfig, &P::ParsePanConfig},
      {kReqPanFileList, &P::ParsePanFileList},
      {kReqPanFileDelete, &P::ParsePanFileDelete},
      {kReqUpdatePanSignTime, &P::ParsePanSignTime},
      {kReqPanUploadLogList, &P::ParsePanFileList},
      {kReqPadTransmissionLog, &P::ParsePanTransmissionLog},
      {kReqFindOrders, &P::PareGetOrdersInfo},
      {kReqAcceleratorList, &P::ParseAcceleratorList},
      {kReqFindFreeAccelerator, &P::ParseFreeAccelerator},
      {kReqRefreshToken, &P::ParseRefreshToken},
      {kReqOrderBroadcastAcc, &P::ParsePadGradeIcons},
      {kReqScreenshotToken, &P::ParseSuccess},
      {kReqCustomerServiceAddress, &P::ParseCustomerService},
      {kReqPadStatus, &P::ParsePadStatusList},
      {kReqPadTemplateList, &P::ParsePadTemplateList},
      {kReqMakePadTemplate, &P::ParsePadSnapshotId},
      {kReqCheckCopyPadTemplate, &P::ParsePadCopyCheck},
      {kReqCopyPadTemplate, &P::ParseTaskId},
      {kReqCopyPadProgress, &P::ParsePadCopyProgress},
      {kReqPadCopyRule, &P::ParseRule},
      {kReqExpiringSoonPadInfo, &P::ParseExpirePadInfo},
      {kReqSimplePadList, &P::ParseSimplePadList},
      {kReqPadModelInfo, &P::ParsePadDevicePhone},
      {kReqPadSshInfo, &P::ParseSshInfo},
      {kReqPictureQualityStrategy, &P::ParsePictureQualityStrategy},
      {kReqCheckDepthRestart, &P::ParseDeepRebootConfig},
      {kReqPadReboot, &P::ParseRebootStatus},
      {kReqDefaultAvatars, &P::ParseHeaderImages},
      {kReqConnectInfo, &P::ParseIdList},
      {kReqPadLanguages, &P::ParseLanguageList},
      {kReqPadTimezones, &P::ParseZoneList},
      {kReqSpeedUpload, &P::ParseSpeedUpload},
      {kReqUploadLogList, &P::ParseUploadLogList},
      {kReqPadGradeIcon, &P::ParsePadGradeIcon},
      {kReqSessionUserInfo, &P::ParseUserInfo},
      {kReqPanLogAppList, &P::ParsePanLogAppList},
      {kReqMarketAppList, &P::ParseMarketAppList},
      {kReqPadSearch, &P::ParsePadDetailList},
      {kReqPermissionList, &P::ParsePermissionList},
      {kReqMyAppList, &P::ParseMyAppList},
  };
  return table;
}

}  // namespace

// The table is built once and shared by every sender (same lookups).
ParesAdapter::ParesAdapter() : table_(Table()) {}
ParesAdapter::~ParesAdapter() = default;

ParesAdapter::ParseFn ParesAdapter::FindParser(int requestType) const {
  auto it = table_.find(requestType);
  return it == table_.end() ? nullptr : it->second;
}

int ParesAdapter::RunParser(int requestType, OPERATION_DATA* record, Json::Value& value) {
  ParseFn fn = FindParser(requestType);
  if (!fn) return 0;
  return (this->*fn)(record, value);
}

std::string ParesAdapter::StyledText(const Json::Value& value) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "   ";
  return Json::writeString(b, value);
}

std::string ParesAdapter::CompactText(const Json::Value& value) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, value);
}

const Json::Value* ParesAdapter::WholeReply(const OPERATION_DATA* r, Json::Value& storage) const {
  if (wholeReply_) return wholeReply_;
  return r && util::ParseJson(r->response, storage) ? &storage : nullptr;
}

int ParesAdapter::InitPadInfo(PadInfo* out, const Json::Value& pad) {
  if (!out || !pad.isObject()) return -1;
  try {
    out->groupId = parse::Int64Of(pad["groupId"]);
    out->padCode = pad["padCode"].asString();
    out->padId = parse::Int64Of(pad["padId"]);
    out->expireTime = parse::Int64Of(pad["expireTime"]);
    out->faultStatus = pad["faultStatus"].asInt();
    out->maintStatus = pad["maintStatus"].asInt();
    out->padGrade = pad["padGrade"].asString();
    out->padName = pad["padName"].asString();
    out->idcCode = pad["idcCode"].asString();
    out->uploadServer = pad["uploadServer"].asString();
    out->taskStatus = pad["taskStatus"].asInt();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", pad["authStatus"].asInt());
    out->authStatus = buf;
    out->authUser = pad["authUser"].asString();
    out->authExpireTime = parse::Int64Of(pad["authExpireTime"]);
    out->authGrantControl = pad["authGrantControl"].asString();
    out->romVersion = pad["romVersion"].asString();
    if (pad["padStatus"].isInt()) out->padState = pad["padStatus"].asInt();
  } catch (const std::exception& ex) {
    YXLOG(3, "%s", ex.what());
    return -1;
  }
  return 0;
}

void ParesAdapter::ParseConnectNode(const Json::Value& e) {
  if (e["errorCode"].asInt() != 0) {
    YXLOG(3, "%s", e["errorMsg"].asString().c_str());
    return;
  }
  net::ConnectNode node;
  node.padCode = e["padCode"].asString();
  node.priority = e["priority"].asString();
  const Json::Value& token = e["connectToken"];
  node.sessionId = token["sessionId"].asString();
  for (const auto& c : token["controlList"]) {
    for (const auto& item : c["controlInfoList"]) {
      net::ControlNode cn;
      cn.address.ip = item["controlIp"].asString();
      cn.address.port = item["controlPort"].asInt();
      node.controlNodes.push_back(cn);
    }
  }
  for (const auto& item : token["remoteList"]) {
    net::RemoteNode rn;
    rn.tcp = {item["remoteTcpIp"].asString(), item["remoteTcpPort"].asInt()};
    rn.ws = {item["remoteWsIp"].asString(), item["remoteWsPort"].asInt()};
    rn.udp = {item["remoteUdpIp"].asString(), item["remoteUdpPort"].asInt()};
    node.remoteNodes.push_back(rn);
  }
  for (const auto& s : token["screenList"]) {
    for (const auto& item : s["screenInfoList"]) {
      net::ScreenNode sn;
      sn.address = {item["screenIp"].asString(), item["screenPort"].asInt()};
      sn.fps = static_cast<int16_t>(std::atoi(item["fps"].asString().c_str()));
      sn.gop = static_cast<int16_t>(std::atoi(item["gop"].asString().c_str()));
      sn.bitrate = item["bitrate"].asString();
      sn.resolution = item["resolution"].asString();
      node.screenNodes.push_back(sn);
    }
  }
  net::DeliverConnectNode(node);
}

int ParesAdapter::ParseNothing(OPERATION_DATA*, Json::Value&) { return 0; }

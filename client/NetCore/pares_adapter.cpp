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
    out->groupId = parse::Int64OrText(pad, "groupId");
    out->padCode = parse::Text(pad, "padCode");
    out->padId = parse::Int64OrText(pad, "padId");
    out->expireTime = parse::Int64OrText(pad, "expireTime");
    out->faultStatus = parse::Int(pad, "faultStatus");
    out->maintStatus = parse::Int(pad, "maintStatus");
    out->padGrade = parse::Text(pad, "padGrade");
    out->padName = parse::Text(pad, "padName");
    out->idcCode = parse::Text(pad, "idcCode");
    out->uploadServer = parse::Text(pad, "uploadServer");
    out->taskStatus = parse::Int(pad, "taskStatus");
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", parse::Int(pad, "authStatus"));
    out->authStatus = buf;
    out->authUser = parse::Text(pad, "authUser");
    out->authExpireTime = parse::Int64OrText(pad, "authExpireTime");
    out->authGrantControl = parse::Text(pad, "authGrantControl");
    out->romVersion = parse::Text(pad, "romVersion");
    if (pad["padStatus"].isInt()) out->padState = parse::Int(pad, "padStatus");
  } catch (const std::exception& ex) {
    YXLOG(3, "%s", ex.what());
    return -1;
  }
  return 0;
}

void ParesAdapter::ParseConnectNode(const Json::Value& e) {
  if (parse::Int(e, "errorCode") != 0) {
    YXLOG(3, "%s", parse::Text(e, "errorMsg").c_str());
    return;
  }
  net::ConnectNode node;
  node.padCode = parse::Text(e, "padCode");
  node.priority = parse::Text(e, "priority");
  const Json::Value& token = e["connectToken"];
  node.sessionId = parse::Text(token, "sessionId");
  for (const auto& c : token["controlList"]) {
    for (const auto& item : c["controlInfoList"]) {
      net::ControlNode cn;
      cn.address.ip = parse::Text(item, "controlIp");
      cn.address.port = parse::Int(item, "controlPort");
      node.controlNodes.push_back(cn);
    }
  }
  for (const auto& item : token["remoteList"]) {
    net::RemoteNode rn;
    rn.tcp = {parse::Text(item, "remoteTcpIp"), parse::Int(item, "remoteTcpPort")};
    rn.ws = {parse::Text(item, "remoteWsIp"), parse::Int(item, "remoteWsPort")};
    rn.udp = {parse::Text(item, "remoteUdpIp"), parse::Int(item, "remoteUdpPort")};
    node.remoteNodes.push_back(rn);
  }
  for (const auto& s : token["screenList"]) {
    for (const auto& item : s["screenInfoList"]) {
      net::ScreenNode sn;
      sn.address = {parse::Text(item, "screenIp"), parse::Int(item, "screenPort")};
      sn.fps = static_cast<int16_t>(std::atoi(parse::Text(item, "fps").c_str()));
      sn.gop = static_cast<int16_t>(std::atoi(parse::Text(item, "gop").c_str()));
      sn.bitrate = parse::Text(item, "bitrate");
      sn.resolution = parse::Text(item, "resolution");
      node.screenNodes.push_back(sn);
    }
  }
  net::DeliverConnectNode(node);
}

int ParesAdapter::ParseNothing(OPERATION_DATA*, Json::Value&) { return 0; }

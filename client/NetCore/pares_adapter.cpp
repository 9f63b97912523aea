#include "NetCore/pares_adapter.h"

#include <cstdio>

#include "NetCore/net_env.h"
#include "NetCore/parse_helpers.h"
#include "NetCore/result_records.h"
#include "devicelist/store/pad_data_manager.h"
#include "Log/yx_log.h"

namespace {

using P = ParesAdapter;

const std::map<int, ParesAdapter::ParseFn>& Table() {
  static const std::map<int, ParesAdapter::ParseFn> table = {
      {1, &P::ParseAuthEncryptKey},      {2, &P::ParseCheckNewVersion},     {3, &P::ParseLogins},
      {4, &P::ParseGetKey},              {10, &P::ParseGroupPadList},       {11, &P::ParseAllPadList},
      {12, &P::ParseGroupList},          {13, &P::ParsePadCount},           {14, &P::ParseRenewPadList},
      {19, &P::ParseCustomerAuthCode},   {20, &P::ParseScreenshotList},     {22, &P::ParseInstalledApps},
      {23, &P::ParseBatchOperation},     {25, &P::ParseOperationStatus},    {27, &P::ParseCheckSupportMac},
      {32, &P::ParseUserNoticePage},     {33, &P::ParseInformationList},    {35, &P::ParseMessageList},
      {36, &P::ParseExpirePadList},      {40, &P::ParseConfigValue},        {41, &P::ParseGoodsList},
      {42, &P::ParsePayOrder},           {43, &P::ParsePayCode},            {44, &P::ParseResetResult},
      {45, &P::ParseRebootResult},       {48, &P::ParseNewPadResult},       {49, &P::ParseMobileModels},
      {58, &P::ParseAdList},             {61, &P::ParseCreateGroup},        {62, &P::ParseCheckIosPadBuy},
      {65, &P::ParseOrderQuery},         {67, &P::PareRenewPad},            {73, &P::ParsePadGradeCount},
      {74, &P::ParseCheckUserProtocol},  {77, &P::ParseFindPadInfo},        {81, &P::ParseLbsCollect},
      {85, &P::ParseNewPadResult},       {89, &P::ParsePadStatistic},       {90, &P::ParePreviewUp},
      {91, &P::ParseOrderTimes},         {92, &P::ParsePayOrder},           {106, &P::ParseUpGradePadList},
      {107, &P::ParseNothing},           {108, &P::ParseGifts},             {109, &P::ParseRbcRecords},
      {110, &P::ParseRbcWaitReceiveList}, {114, &P::ParseExchangePadTimeRate}, {116, &P::ParseUserRbcInfo},
      {117, &P::ParseUserAssets},        {118, &P::ParsePadExpireTime},     {123, &P::ParseGrantList},
      {124, &P::ParseGrantListByPadIds}, {125, &P::ParseBindPhoneRemind},   {127, &P::ParseUserScoreInfo},
      {129, &P::ParseSigninTask},        {130, &P::ParseFinishTaskAward},   {139, &P::ParseBatchGrantResult},
      {141, &P::ParseBatchGrantResult},  {142, &P::ParseCheckBatchAuthorization}, {143, &P::ParseRenewal},
      {144, &P::ParseRenewalCdlOpt},     {146, &P::ParseAdbSockets},        {148, &P::ParseGameAppList},
      {149, &P::ParseHotSearchList},     {150, &P::ParsePadGradeIcons},     {151, &P::ParseOrderPayStatus},
      {152, &P::ParsePayResult},         {153, &P::ReadPayOrderInfo},       {154, &P::ParseWalletRecords},
      {155, &P::ParsePayResult},         {156, &P::ParseBatchRename},       {157, &P::ParseRenewalGoodsList},
      {158, &P::ParseRenewalGoodsAction}, {159, &P::ParseTreasureActivityInfo}, {160, &P::ParseTreasureAwardBroadcast},
      {161, &P::ParseOpenTreasure},      {165, &P::ParsePanConfig},         {167, &P::ParsePanFileList},
      {168, &P::ParsePanFileDelete},     {170, &P::ParsePanSignTime},       {174, &P::ParsePanFileList},
      {176, &P::ParsePanTransmissionLog}, {177, &P::PareGetOrdersInfo},     {178, &P::ParseAcceleratorList},
      {179, &P::ParseFreeAccelerator},   {183, &P::ParseRefreshToken},      {184, &P::ParsePadGradeIcons},
      {185, &P::ParseSuccess},           {190, &P::ParseCustomerService},   {194, &P::ParsePadStatusList},
      {196, &P::ParsePadTemplateList},   {197, &P::ParsePadSnapshotId},     {200, &P::ParsePadCopyCheck},
      {202, &P::ParseTaskId},            {204, &P::ParsePadCopyProgress},   {206, &P::ParseRule},
      {207, &P::ParseExpirePadInfo},     {208, &P::ParseSimplePadList},     {210, &P::ParsePadDevicePhone},
      {211, &P::ParseSshInfo},           {212, &P::ParsePictureQualityStrategy}, {214, &P::ParseDeepRebootConfig},
      {215, &P::ParseRebootStatus},      {216, &P::ParseHeaderImages},      {225, &P::ParseIdList},
      {226, &P::ParseLanguageList},      {227, &P::ParseZoneList},          {229, &P::ParseSpeedUpload},
      {231, &P::ParseUploadLogList},     {232, &P::ParsePadGradeIcon},      {234, &P::ParseUserInfo},
      {237, &P::ParsePanLogAppList},     {239, &P::ParseMarketAppList},     {255, &P::ParsePadDetailList},
      {264, &P::ParsePermissionList},    {267, &P::ParseMyAppList},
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

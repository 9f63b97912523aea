// Parse functions of cloud disk, apps, pad state and goods.

#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/parse_helpers.h"
#include "NetCore/result_records.h"
#include "Util/text_convert.h"
#include "PadStore/pad_data_manager.h"
#include "Log/yx_log.h"

using parse::AppendDecoded;
using parse::Held;
using parse::HeldPtr;

namespace {

bool FlagText(const Json::Value& v) {
  if (v.isString()) return parse::TextOf(v, "flag") == "1";
  if (v.isBool()) return parse::BoolOf(v, "flag");
  return parse::IntOf(v, "flag") == 1;
}

// Cloud-disk transfer log reader (the file transfer's record of kReqPadTransmissionLog).
void ReadTransmissionLog(const Json::Value& v, CloudDiskTransmissionLog& out) {
  out.totalPage = parse::Int64(v, "totalPage");
  out.pageSize = parse::Int64(v, "pageSize");
  out.totalCount = parse::Int64(v, "totalCount");
  for (const auto& e : v["pageData"]) {
    CloudDiskTransmissionItem item;
    item.uploadId = parse::Int64(e, "uploadId");
    item.padId = parse::Int64(e, "padId");
    item.fileSize = parse::Int64(e, "fileSize");
    item.finishTime = parse::Int64(e, "finishTime");
    item.createTime = parse::Int64(e, "createTime");
    item.fileName = parse::Text(e, "fileName");
    item.padCode = parse::Text(e, "padCode");
    item.md5 = parse::Text(e, "md5");
    item.uploadStatus = std::atoi(parse::Text(e, "uploadStatus").c_str());
    out.pageData.push_back(item);
  }
}

}  // namespace

int ParesAdapter::ParsePanTransmissionLog(OPERATION_DATA* r, Json::Value& v) {
  if (!r || v.isNull()) return -1;
  if (auto* out = Held<CloudDiskTransmissionLog>(r)) ReadTransmissionLog(v, *out);
  return 0;
}

int ParesAdapter::ParsePanConfig(OPERATION_DATA* r, Json::Value& v) {
  if (!v.isObject()) return -1;
  CloudDiskEntrance e;
  e.panSwitch = FlagText(v["panSwitch"]);
  e.totalSpace = parse::Int64(v, "totalSpace");
  e.usedSpace = parse::Int64(v, "usedSpace");
  e.initSpace = parse::Int64(v, "initSpace");
  e.idcCode = parse::Text(v, "idcCode");
  const Json::Value& w = v["willExpirePan"];
  if (w.isObject()) {
    e.willExpirePan.present = true;
    e.willExpirePan.showNotice = FlagText(w["showNotice"]);
    e.willExpirePan.id = parse::Int64(w, "id");
    e.willExpirePan.cloudSpaceCode = parse::Text(w, "cloudSpaceCode");
    e.willExpirePan.cloudSpace = parse::Int64(w, "cloudSpace");
    e.willExpirePan.expireTime = parse::Int64(w, "expireTime");
    e.willExpirePan.padNum = parse::Int(w, "padNum");
    e.willExpirePan.remainDays = parse::Text(w, "remainDays");
  }
  for (const auto& i : v["idcList"])
    e.idcList.push_back({parse::Text(i, "uploadServer"), parse::Text(i, "idcCode"), parse::Int64(i, "idcId")});
  if (e.willExpirePan.present && e.willExpirePan.expireTime < 604800000)
    e.state = 2;
  else
    e.state = e.panSwitch ? 1 : 3;
  if (auto* out = HeldPtr<CloudDiskEntrance>(r)) *out = e;
  CDataManager::Instance()->SetCloudDiskEntrance(e);
  return 0;
}

int ParesAdapter::ParsePanFileDelete(OPERATION_DATA* r, Json::Value& v) {
  if (v["successFlag"].isString()) {
    if (auto* out = HeldPtr<CloudDiskFilesItem>(r)) out->success = parse::Text(v, "successFlag") == "1";
  }
  return 0;
}

int ParesAdapter::ParsePanSignTime(OPERATION_DATA* r, Json::Value& v) {
  if (v["successFlag"].isBool()) {
    if (bool* out = HeldPtr<bool>(r)) *out = parse::Bool(v, "successFlag");
  }
  return 0;
}

int ParesAdapter::ParsePanFileList(OPERATION_DATA* r, Json::Value& v) {
  if (!v.isObject() || !v["fileList"].isArray()) return -1;
  auto* out = HeldPtr<CloudDiskFileListData>(r);
  if (!out) return 0;
  out->pageSize = parse::Int64(v, "pageSize");
  out->totalCount = parse::Int64(v, "totalCount");
  out->totalPage = parse::Int64(v, "totalPage");
  for (const auto& e : v["fileList"]) {
    CloudDiskFileInfo f;
    f.id = parse::Int64(e, "id");
    f.fileName = Utf8ToWide(parse::Text(e, "fileName"));
    f.finishTime = parse::Int64(e, "finishTime");
    f.idcCode = parse::Text(e, "idcCode");
    f.packageName = parse::Text(e, "packageName");
    f.sha = parse::Text(e, "sha");
    f.md5 = parse::Text(e, "md5");
    f.fileStatus = parse::Int(e, "fileStatus");
    f.fileExtensionName = parse::Text(e, "fileExtensionName");
    f.fileSize = parse::Int64(e, "fileSize");
    f.createTime = parse::Int64(e, "createTime");
    f.iconUrl = parse::Text(e, "iconUrl");
    f.downloadServer = parse::Text(e, "downloadServer");
    f.filePath = Utf8ToWide(parse::Text(e, "filePath"));
    f.version = parse::Text(e, "version");
    out->fileList.push_back(f);
  }
  return 0;
}

int ParesAdapter::ParseLbsCollect(OPERATION_DATA*, Json::Value& v) {
  const Json::Value& list = v["list"];
  if (!list.isArray()) return -1;
  std::vector<LbsCollectItem> items;
  AppendDecoded(list, items);
  CDataManager::Instance()->SetLbsRecords(items);
  return 0;
}

int ParesAdapter::ParseInstalledApps(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<std::vector<InstallAppInfo>>(r)) AppendDecoded(v, *out);
  return 0;
}

int ParesAdapter::ParsePermissionList(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<std::vector<PermissionListRsp>>(r)) AppendDecoded(v, *out);
  return 0;
}

int ParesAdapter::ParsePadCount(OPERATION_DATA*, Json::Value& v) {
  DecodeValue(v, CDataManager::Instance()->GetRenewCount());
  return 0;
}

int ParesAdapter::ParsePadStatistic(OPERATION_DATA* r, Json::Value& v) {
  if (v.isNull()) return -1;
  static const struct {
    const char* key;
    int list;
  } kLists[] = {{"padGroupList", CDataManager::kGroups},    {"maintPadList", CDataManager::kMaint},
                {"expirePadList", CDataManager::kExpiring}, {"disablePadList", CDataManager::kDisabled},
                {"faultPadList", CDataManager::kFault},     {"newBuyPadList", CDataManager::kNewBuy},
                {"onlinePadList", CDataManager::kOnline},   {"acceleratePadList", CDataManager::kSpeeding}};
  PadCodeLists lists[CDataManager::kPadListCount];
  for (const auto& l : kLists) {
    for (const auto& e : v[l.key]) lists[l.list][parse::Int(e, "groupId")].push_back(parse::Text(e, "padCode"));
  }
  // A reply that comes after its session ended leaves nothing of that account behind.
  if (!CDataManager::Instance()->SetCurPadListsOfSession(lists)) return 0;
  if (r) r->message = StyledText(v);
  return 0;
}

int ParesAdapter::ParsePictureQualityStrategy(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<std::string>(r)) *out = CompactText(v["qualityConfigList"]);
  return 0;
}

int ParesAdapter::ParePreviewUp(OPERATION_DATA* r, Json::Value& v) {
  Json::Value storage;
  const Json::Value* root = WholeReply(r, storage);
  if (root && (*root)["times"].isString()) r->message = parse::Text(*root, "times");
  std::vector<PreviewUpItem> items;
  for (const auto& e : v) {
    YXLOG(1, "%s", CompactText(e).c_str());
    PreviewUpItem item;
    DecodeValue(e, item);
    items.push_back(item);
  }
  CDataManager::Instance()->SetPreviewRecords(items);
  return 0;
}

int ParesAdapter::ParseRbcRecords(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  if (auto* out = Held<std::vector<RbcInfo>>(r)) DecodeValue(v["rbcRecords"], *out);
  r->ctx[0] = parse::Bool(v, "hasNext") ? 1 : 0;
  r->ctxText[0] = std::to_string(parse::Int64(v, "nextCursor"));
  return 0;
}

int ParesAdapter::ParseUserRbcInfo(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = HeldPtr<RbcUserInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseRbcWaitReceiveList(OPERATION_DATA* r, Json::Value& v) {
  std::vector<WaitReceivesInfo> items;
  DecodeValue(v["waitReceives"], items);
  CDataManager::Instance()->UpdateUser(
      [&items](UserRecord& u) { u.rbcWaitCount = static_cast<int32_t>(items.size()); });
  if (auto* out = Held<std::vector<WaitReceivesInfo>>(r)) *out = items;
  return 0;
}

int ParesAdapter::ParseRefreshToken(OPERATION_DATA*, Json::Value& v) {
  if (v.isArray()) {
    for (const auto& e : v) ParseConnectNode(e);
  } else if (v.isObject()) {
    ParseConnectNode(v);
  }
  return 0;
}

int ParesAdapter::PareRenewPad(OPERATION_DATA* r, Json::Value& v) {
  if (v.isString()) return 0;
  const Json::Value& control = v["padControl"];
  const Json::Value& pad = v["newPad"];
  if (control.isNull() || pad.isNull()) {
    YXLOG(1, "jPadControl.isNull() || jPadVideo.isNull()");
    return 0;
  }
  if (!r) return 0;
  r->message = parse::Text(pad, "padCode");
  r->resultText[0] = std::to_string(parse::Int(pad, "padStatus"));
  r->resultText[1] = parse::Text(pad, "isShowPadRenewalBtn");
  return 0;
}

int ParesAdapter::ParseNewPadResult(OPERATION_DATA* r, Json::Value& v) {
  if (!r || v.isNull()) return -1;
  auto* out = Held<NewPadRootInfo>(r);
  if (!out) return 0;
  DecodeValue(v["success"], out->success);
  for (const auto& id : v["fail"]) out->fail.push_back(parse::Int64Of(id, "fail"));
  return 0;
}

int ParesAdapter::ParseRenewPadList(OPERATION_DATA*, Json::Value& v) {
  if (!v.isArray()) return -1;
  std::vector<RenewPadItem> items;
  AppendDecoded(v, items);
  CDataManager::Instance()->SetRenewPadRecords(items);
  return 0;
}

int ParesAdapter::ParseRenewal(OPERATION_DATA* r, Json::Value& v) {
  auto* out = parse::HeldValueOrPtr<std::vector<RenewalInfo>>(r);
  if (!out) return 1;
  DecodeValue(v["resultPadInfos"], *out);
  return 0;
}

int ParesAdapter::ParseScreenshotList(OPERATION_DATA* r, Json::Value& v) {
  if (!v.isArray()) return 1;
  std::vector<PadScreenItem> items;
  for (const auto& e : v) {
    PadScreenItem item;
    item.screenFrequency = 3000;
    DecodeValue(e, item);
    items.push_back(item);
  }
  CDataManager::Instance()->SetScreenshotList(r && r->ctx[0] != 0 ? 1 : 0, items);
  return 0;
}

int ParesAdapter::ParseFreeAccelerator(OPERATION_DATA* r, Json::Value& v) {
  if (!v.isObject()) return 1;
  auto* out = HeldPtr<SpeedFreePackageInfo>(r);
  if (!out) return -4;
  if (v["acceleratorTime"].isIntegral()) out->acceleratorTime = parse::Int(v, "acceleratorTime");
  if (v["receiveStatus"].isBool()) out->receiveStatus = parse::Bool(v, "receiveStatus");
  return 0;
}

int ParesAdapter::ParseAcceleratorList(OPERATION_DATA* r, Json::Value& v) {
  if (v.isNull()) return 1;
  auto* out = HeldPtr<SpeedGoodInfo>(r);
  if (!out) return -4;
  if (v["acceleratorEnable"].isBool()) out->acceleratorEnable = parse::Bool(v, "acceleratorEnable");
  if (v["maxBuyLimit"].isIntegral()) out->maxBuyLimit = parse::Int(v, "maxBuyLimit");
  if (v["acceleratorEnableMsg"].isString()) out->acceleratorEnableMsg = parse::Text(v, "acceleratorEnableMsg");
  auto named = [](const Json::Value& arr, std::vector<SpeedNamedUrl>& dst) {
    for (const auto& e : arr) {
      SpeedNamedUrl n;
      if (e["name"].isString()) n.name = parse::Text(e, "name");
      if (e["url"].isString()) n.url = parse::Text(e, "url");
      dst.push_back(n);
    }
  };
  named(v["acceleratorPrivilegeList"], out->privileges);
  named(v["acceleratorGameList"], out->games);
  for (const auto& e : v["acceleratorGoodsList"]) {
    SpeedGoods g;
    if (e["goodsName"].isString()) g.goodsName = parse::Text(e, "goodsName");
    if (e["goodIcon"].isString()) g.goodIcon = parse::Text(e, "goodIcon");
    if (e["goodsId"].isIntegral()) g.goodsId = parse::Int(e, "goodsId");
    if (e["goodsPrice"].isIntegral()) g.goodsPrice = parse::Int(e, "goodsPrice");
    if (e["goodsPriceShow"].isIntegral()) g.goodsPriceShow = parse::Int(e, "goodsPriceShow");
    if (e["onlineTime"].isIntegral()) g.onlineTime = parse::Int(e, "onlineTime");
    out->goods.push_back(g);
  }
  return 0;
}

int ParesAdapter::ParseUpGradePadList(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<std::shared_ptr<std::vector<UpGradePadListInfo>>>(r)) {
    if (*out) AppendDecoded(v, **out);
  }
  return 0;
}

int ParesAdapter::ParseUserScoreInfo(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<std::vector<UserScoreInfo>>(r)) AppendDecoded(v, *out);
  return 0;
}

int ParesAdapter::ParseGrantListByPadIds(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<FindGrantListByPadIdsInfo>(r)) AppendDecoded(v, *out);
  return 0;
}

int ParesAdapter::ParseHotSearchList(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<HotSeartList>(r)) AppendDecoded(v, *out);
  return 0;
}

int ParesAdapter::ParseOrderQuery(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<OrderQueryInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseUserAssets(OPERATION_DATA*, Json::Value& v) {
  UserAssetsInfo assets = CDataManager::Instance()->CopyUserRecord().assets;
  DecodeValue(v, assets);
  CDataManager::Instance()->UpdateUser([&assets](UserRecord& u) { u.assets = assets; });
  return 0;
}

int ParesAdapter::ParseBindPhoneRemind(OPERATION_DATA*, Json::Value& v) {
  bool remind = parse::Bool(v, "remindFlag");
  bool done = parse::Bool(v, "doneFlag");
  bool isNew = parse::Bool(v, "isNewUser");
  CDataManager::Instance()->UpdateUser([=](UserRecord& u) {
    u.bindPhoneShow = remind && !isNew;
    u.bindPhoneDone = u.bindPhoneShow ? done : false;
    u.bindPhoneNewUser = isNew && remind;
  });
  return 0;
}

int ParesAdapter::ParseCreateGroup(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return 1;
  if (!v["groupId"].isUInt64()) return 1;
  r->ctx[0] = static_cast<int64_t>(parse::UInt64(v, "groupId"));
  return 0;
}

int ParesAdapter::ParseBatchOperation(OPERATION_DATA* r, Json::Value& v) {
  if (!r || v.isNull() || !v.isObject()) return -1;
  if (v["receipt"].isString()) {
    if (std::string* out = HeldPtr<std::string>(r)) *out = parse::Text(v, "receipt");
  }
  return 0;
}

int ParesAdapter::ParseRenewalCdlOpt(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<RenewalCdlOptInfo>(r)) DecodeValue(v, *out);
  return 0;
}

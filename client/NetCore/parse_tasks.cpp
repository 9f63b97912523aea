// Parse functions of device tasks, templates, uploads and renewals.
#include <memory>
#include <set>

#include "NetCore/data_manager.h"
#include "NetCore/http_request.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/parse_helpers.h"
#include "NetCore/result_records.h"
#include "Util/text_convert.h"
#include "PadStore/pad_data_manager.h"
#include "Log/yx_log.h"
#include "RequestRecord/request_types.h"

using parse::CBool;
using parse::CInt;
using parse::CInt64;
using parse::CText;
using parse::Held;
using parse::HeldPtr;

int ParesAdapter::ParsePadCopyCheck(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = parse::HeldValueOrPtr<std::list<PadCopyCheckData>>(r);
  if (!out) return 0;
  for (const auto& e : v["results"]) {
    if (!e["code"].isInt()) continue;
    PadCopyCheckData d;
    d.code = parse::Int(e, "code");
    CText(e, "errorMsg", d.errorMsg);
    CText(e, "mountPadTemplateName", d.mountPadTemplateName);
    CText(e, "padCode", d.padCode);
    CText(e, "padGrade", d.padGrade);
    CText(e, "padType", d.padType);
    CText(e, "padName", d.padName);
    CInt64(e, "userPadId", d.userPadId);
    CInt64(e, "expireTime", d.expireTime);
    out->push_back(d);
  }
  return 0;
}

int ParesAdapter::ParseIdList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  for (const auto& e : v) ParseConnectNode(e);
  if (auto* ids = Held<std::vector<int64_t>>(r)) {
    for (int64_t id : *ids) PadDataManager::Instance()->SetConnectLoaded(id, true);
  }
  return 0;
}

int ParesAdapter::ParseTaskId(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (int* out = parse::HeldValueOrPtr<int>(r)) CInt(v, "taskId", *out);
  return 0;
}

int ParesAdapter::ParseRebootStatus(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return 1;
  if (!v.isArray()) return -1;
  std::set<int>* out = HeldPtr<std::set<int>>(r);
  std::string failure;
  for (const auto& e : v) {
    if (!e["rebootStatus"].isInt()) continue;
    int status = parse::Int(e, "rebootStatus");
    if (status != 0) {
      if (failure.empty()) CText(e, "rebootResult", failure);
      continue;
    }
    if (!e["padId"].isInt()) continue;
    int padId = parse::Int(e, "padId");
    if (out) out->insert(padId);
    PadDataManager::Instance()->SetRebootStatus(static_cast<int64_t>(padId), 1);
  }
  r->message = Utf8ToAnsi(failure);
  return 0;
}

int ParesAdapter::ParseDeepRebootConfig(OPERATION_DATA*, Json::Value& v) {
  if (v.isNull() || !v.isObject()) return 0;
  int status = 0;
  int64_t id = 0;
  std::string receipt;
  CInt(v, "depthStatus", status);
  CInt64(v, "depthInfoId", id);
  CText(v, "migrationReceipt", receipt);
  YXLOG(1, "receipt:%s", receipt.c_str());
  YXLOG(1, "deepId:%s", std::to_string(id).c_str());
  return 0;
}

int ParesAdapter::ParseExpirePadInfo(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = HeldPtr<PadExpireData>(r);
  if (!out) return 0;
  CInt(v, "surplusHours", out->surplusHours);
  CInt(v, "padNum", out->padNum);
  auto read = [](const Json::Value& arr, std::vector<ExpirePadEntry>& dst) {
    for (const auto& e : arr) {
      ExpirePadEntry p;
      CInt64(e, "padId", p.padId);
      CInt64(e, "userPadId", p.userPadId);
      CText(e, "padCode", p.padCode);
      CText(e, "padName", p.padName);
      CText(e, "padGrade", p.padGrade);
      CInt64(e, "expireTime", p.expireTime);
      dst.push_back(p);
    }
  };
  read(v["expirePadInfos"], out->expirePadInfos);
  read(v["iosExpirePadInfos"], out->iosExpirePadInfos);
  return 0;
}

int ParesAdapter::ParseSimplePadList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = HeldPtr<std::list<SimplePadInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    SimplePadInfo p;
    p.idcId = parse::Int(e, "idcId");
    p.padGrade = parse::Int(e, "padGrade");
    p.padId = parse::Int(e, "padId");
    p.isFree = parse::Int(e, "isFree");
    p.userPadId = parse::Int64(e, "userPadId");
    p.padCode = parse::Text(e, "padCode");
    p.padName = parse::Text(e, "padName");
    p.padType = parse::Text(e, "padType");
    p.romVersion = parse::Text(e, "romVersion");
    for (const auto& a : e["areaNameSet"]) p.areaNameSet.push_back(Utf8ToAnsi(parse::TextOf(a, "areaNameSet")));
    out->push_back(p);
  }
  return 0;
}

int ParesAdapter::ParseRule(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (std::string* out = parse::HeldValueOrPtr<std::string>(r)) {
    std::string rule;
    CText(v, "rule", rule);
    if (v["rule"].isString()) *out = Utf8ToAnsi(rule);
  }
  return 0;
}

int ParesAdapter::ParsePadCopyProgress(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = parse::HeldValueOrPtr<std::list<PadCopyProgressData>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    PadCopyProgressData d;
    CInt(e, "taskId", d.taskId);
    CBool(e, "taskStop", d.taskStop);
    CInt(e, "padTemplateId", d.padTemplateId);
    CInt64(e, "totalFilesByte", d.totalFilesByte);
    CText(e, "padTemplateName", d.padTemplateName);
    CText(e, "romVersion", d.romVersion);
    for (const auto& c : e["copyList"]) {
      PadCopyItem i;
      CInt(c, "padId", i.padId);
      CInt(c, "copyStatus", i.copyStatus);
      CInt(c, "userPadId", i.userPadId);
      CText(c, "padCode", i.padCode);
      CText(c, "padName", i.padName);
      CText(c, "failReason", i.failReason);
      CInt64(c, "expireTime", i.expireTime);
      CInt(c, "padGrade", i.padGrade);
      CText(c, "padType", i.padType);
      d.copyList.push_back(i);
    }
    out->push_back(d);
  }
  return 0;
}

int ParesAdapter::ParseCustomerService(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (v["customerServiceAddress"].isString())
    util::Interface::Instance()->SetKefuNewUrlFromPage(parse::Text(v, "customerServiceAddress").c_str());
  return 0;
}

int ParesAdapter::ParseOrderPayStatus(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (int* out = Held<int>(r)) *out = parse::Int(v, "orderPayStatus");
  return 0;
}

int ParesAdapter::ParsePadTemplateList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  PadDataManager::Instance()->ClearTemplates();
  for (const auto& e : v) {
    // Held until added: a member read that throws must not leak it.
    auto t = std::make_unique<PadTemplateInfo>();
    t->id = parse::Int(e, "id");
    t->size = parse::Int64(e, "size");
    t->status = parse::Int(e, "status");
    t->userPadId = parse::Int(e, "userPadId");
    t->mountTemplatePadCount = parse::Int(e, "mountTemplatePadCount");
    t->createTime = parse::Int64(e, "createTime");
    t->romVersion = parse::Text(e, "romVersion");
    t->name = Utf8ToAnsi(parse::Text(e, "name"));
    t->failReason = Utf8ToAnsi(parse::Text(e, "failReason"));
    t->padType = parse::Text(e, "padType");
    t->padGrade = std::atoi(parse::Text(e, "padGrade").c_str());
    PadDataManager::Instance()->AddTemplate(t.release());
  }
  return 0;
}

int ParesAdapter::ParsePadDevicePhone(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = Held<PadDevicePhoneInfo>(r);
  if (!out) return 0;
  out->androidid = parse::Text(v, "androidid");
  out->imei = parse::Text(v, "imei");
  out->manufacturer = parse::Text(v, "manufacturer");
  out->serialno = parse::Text(v, "serialno");
  out->wifimac = parse::Text(v, "wifimac");
  out->brand = Utf8ToAnsi(parse::Text(v, "brand"));
  out->model = Utf8ToAnsi(parse::Text(v, "model"));
  out->padId = parse::Int64(v, "padId");
  out->rootStatus = parse::Int(v, "rootStatus");
  out->lon = parse::Double(parse::Field(v, "location"), "lon");
  out->lat = parse::Double(parse::Field(v, "location"), "lat");
  return 0;
}

int ParesAdapter::ParsePadGradeIcons(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  if (auto* out = Held<std::vector<std::string>>(r)) {
    for (const auto& e : v) out->push_back(Utf8ToAnsi(parse::TextOf(e, "list")));
  }
  return 0;
}

int ParesAdapter::ParsePadGradeIcon(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  for (const auto& e : v) CDataManager::Instance()->SetGradeIconUrl(parse::Text(e, "padGrade"), parse::Text(e, "icon"));
  return 0;
}

int ParesAdapter::ParseLanguageList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<LanguageInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v)
    out->push_back({parse::Text(e, "country"), parse::Text(e, "countryLan"), parse::Text(e, "explain"),
                    parse::Text(e, "language")});
  return 0;
}

int ParesAdapter::ParsePadSnapshotId(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (int* out = parse::HeldValueOrPtr<int>(r)) CInt(v, "padSnapshotId", *out);
  return 0;
}

int ParesAdapter::ParseMobileModels(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<MobileModeInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    MobileModeInfo m;
    m.manufacturer = Utf8ToAnsi(parse::Text(e, "manufacturer"));
    for (const auto& b : e["brandList"]) {
      MobileBrand brand;
      brand.brand = Utf8ToAnsi(parse::Text(b, "brand"));
      for (const auto& model : b["modelList"]) brand.modelList.push_back(Utf8ToAnsi(parse::TextOf(model, "modelList")));
      m.brandList.push_back(brand);
    }
    out->push_back(m);
  }
  return 0;
}

int ParesAdapter::ParseOperationStatus(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (int* out = HeldPtr<int>(r)) CInt(v, "operationStatus", *out);
  return 0;
}

int ParesAdapter::ParseSuccess(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  const Json::Value& success = v["success"];
  if (success.isArray() && !success.empty()) {
    CDataManager::Instance()->SetScreenshotSuccessText(StyledText(success));
    for (const auto& e : success) {
      ScreenshotTokenItem item;
      item.padId = parse::Int64(e, "padId");
      item.screenshotToken = parse::Text(e, "screenshotToken");
      item.screenshotUrl = parse::Text(e, "screenshotUrl");
      CDataManager::Instance()->PutScreenshotToken(item);
    }
  }
  return 0;
}

namespace {
int ReadRebootInfo(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = Held<RebootInfo>(r);
  if (!out) return 0;
  out->success.clear();
  out->fail.clear();
  for (const auto& e : v["success"]) out->success.push_back(parse::Int64(e, "padId"));
  for (const auto& e : v["fail"]) out->fail.push_back(parse::Int64(e, "padId"));
  return 0;
}
}  // namespace

int ParesAdapter::ParseRebootResult(OPERATION_DATA* r, Json::Value& v) { return ReadRebootInfo(r, v); }
int ParesAdapter::ParseResetResult(OPERATION_DATA* r, Json::Value& v) { return ReadRebootInfo(r, v); }

int ParesAdapter::ParseSshInfo(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (!r->result.IsNull() && r->result.IsType<std::vector<ADBSocketInfo>>()) {
    // The many-pad form: one entry per pad; entries without a code or command are left out.
    auto* pads = Held<std::vector<ADBSocketInfo>>(r);
    const Json::Value& list = v["sshInfos"];
    if (!list.isArray()) return 1;
    for (const Json::Value& e : list) {
      if (!e.isObject()) continue;
      ADBSocketInfo pad;
      pad.padId = parse::Int64(e, "padId");
      pad.padCode = parse::Text(e, "padCode");
      pad.sshCommand = parse::Text(e, "sshCommand");
      pad.sshPwd = parse::Text(e, "sshPwd");
      if (!pad.padCode.empty() && !pad.sshCommand.empty()) pads->push_back(std::move(pad));
    }
    return 0;
  }
  auto* out = Held<SShInfo>(r);
  if (!out) return 0;
  const Json::Value& info = v["sshInfos"];
  out->sshCommand = parse::Text(info, "sshCommand");
  out->sshPwd = parse::Text(info, "sshPwd");
  return 0;
}

int ParesAdapter::ParsePadStatusList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<PadStatusInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    PadStatusInfo s;
    s.faultStatus = parse::Int(e, "faultStatus");
    s.maintStatus = parse::Int(e, "maintStatus");
    s.taskStatus = parse::Int(e, "taskStatus");
    s.padState = parse::Int(e, "padStatus");
    s.padCode = parse::Text(e, "padCode");
    s.padId = parse::Int64(e, "padId");
    out->push_back(s);
  }
  return 0;
}

int ParesAdapter::ParsePayCode(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (auto* out = HeldPtr<PayCodeData>(r)) {
    out->qcToken = parse::Text(v, "qcToken");
    out->durationTime = parse::Int(v, "durationTime");
  }
  return 0;
}

int ParesAdapter::ParseHeaderImages(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = HeldPtr<std::list<HeaderImage>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    HeaderImage h;
    CInt(e, "id", h.id);
    CText(e, "avatar1", h.avatar1);
    CText(e, "avatar2", h.avatar2);
    CText(e, "avatar3", h.avatar3);
    CText(e, "avatar4", h.avatar4);
    out->push_back(h);
  }
  return 0;
}

int ParesAdapter::ParseSpeedUpload(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (auto* out = Held<SpeedUploadInfo>(r)) {
    out->uploadId = parse::Int64(v, "uploadId");
    out->uploadCode = parse::Int(v, "uploadCode");
    out->msg = parse::Text(v, "msg");
  }
  return 0;
}

int ParesAdapter::ParseZoneList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<ZoneInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v)
    out->push_back({parse::Text(e, "city"), parse::Text(e, "description"), parse::Text(e, "descriptionZn"),
                    parse::Text(e, "gmt"), parse::Text(e, "timeZone")});
  return 0;
}

int ParesAdapter::ParseUploadLogList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = Held<std::vector<UploadLogRsp>>(r);
  if (!out) return 0;
  for (const auto& e : v["pageData"]) {
    UploadLogRsp u;
    u.fileName = parse::Text(e, "fileName");
    u.finishTime = parse::Int64(e, "finishTime");
    u.padId = parse::Int64(e, "padId");
    u.uploadId = parse::Int64(e, "uploadId");
    u.fileSize = parse::Int64(e, "fileSize");
    u.uploadStatus = parse::Text(e, "uploadStatus");
    u.padFullPath = parse::Text(e, "padFullPath");
    out->push_back(u);
  }
  return 0;
}

int ParesAdapter::ParseRenewalGoodsAction(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (auto* out = Held<RenewalGoodsAction>(r)) {
    out->message = parse::Text(v, "message");
    out->needSignup = parse::Bool(v, "needSignup");
    out->signupInfo = parse::Text(v, "signupInfo");
  }
  return 0;
}

int ParesAdapter::ParseRenewalGoodsList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<RenewalGoodsInfoList>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    if (!e.isObject()) continue;
    RenewalGoodsInfo g;
    CText(e, "code", g.code);
    CText(e, "id", g.id);
    CText(e, "goodsName", g.goodsName);
    CText(e, "nextRenewalPriceString", g.nextRenewalPriceString);
    CText(e, "nextRenewalTime", g.nextRenewalTime);
    CText(e, "payMode", g.payMode);
    CText(e, "padId", g.padId);
    CText(e, "padName", g.padName);
    CText(e, "padGrade", g.padGrade);
    CText(e, "leftTime", g.leftTime);
    CText(e, "padCode", g.padCode);
    CText(e, "padType", g.padType);
    CText(e, "contractPadCode", g.contractPadCode);
    CText(e, "contractNum", g.contractNum);
    CInt(e, "payType", g.payType);
    CInt(e, "nextRenewalPrice", g.nextRenewalPrice);
    CInt(e, "status", g.status);
    CInt(e, "discountAmount", g.discountAmount);
    CInt(e, "firstChargeGoodsFlag", g.firstChargeGoodsFlag);
    CInt64(e, "padExpireTime", g.padExpireTime);
    out->push_back(g);
  }
  return 0;
}

int ParesAdapter::ParsePayResult(OPERATION_DATA*, Json::Value&) { return 0; }

int ParesAdapter::ReadPayOrderInfo(OPERATION_DATA*, Json::Value& v) {
  YXLOG(3, "%s", net::MaskSecrets(StyledText(v)).c_str());
  return 0;
}

int ParesAdapter::ParseWalletRecords(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  return v["walletRecords"].isArray() ? 0 : 1;
}

int ParesAdapter::ParseAdbSockets(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return 1;
  std::string ids = r->GetParam("userPadIds");
  if (ids.empty() && v.isObject() && v["userPadIds"].isString()) ids = parse::Text(v, "userPadIds");
  if (!ids.empty()) RequestPadInfo(ids);
  return 0;
}

void ParesAdapter::RequestPadInfo(const std::string& userPadIds) {
  try {
    OPERATION_DATA rec(nullptr);
    rec.requestType = kReqFindPadInfo;
    rec.AddParam("userPadIds", userPadIds);
    rec.noParse = true;
    HttpRequest sender;
    int rc = sender.Req(&rec);
    Json::Value root;
    if (rc != 0 || !util::ParseJson(rec.response, root) || !root["code"].isInt() || parse::Int(root, "code") != 0 ||
        !(root["data"].isObject() || root["response"].isObject())) {
      YXLOG(3, "%d, %s", rc, rec.message.c_str());
      return;
    }
    const Json::Value& resp = root["data"].isObject() ? root["data"] : root["response"];
    for (const auto& e : resp["padList"]) {
      if (!e.isObject() || !e["padId"].isIntegral()) continue;
      PadInfo pad;
      if (InitPadInfo(&pad, e) == 0) PadDataManager::Instance()->AddPad(pad.groupId, pad);
    }
  } catch (const std::exception& ex) {
    YXLOG(3, "%s", ex.what());
  }
}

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
  auto* out = HeldPtr<std::list<PadCopyCheckData>>(r);
  if (!out) return 0;
  for (const auto& e : v["results"]) {
    if (!e["code"].isInt()) continue;
    PadCopyCheckData d;
    d.code = e["code"].asInt();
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
  if (int* out = HeldPtr<int>(r)) CInt(v, "taskId", *out);
  return 0;
}

int ParesAdapter::ParseRebootStatus(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return 1;
  if (!v.isArray()) return -1;
  std::set<int>* out = HeldPtr<std::set<int>>(r);
  std::string failure;
  for (const auto& e : v) {
    if (!e["rebootStatus"].isInt()) continue;
    int status = e["rebootStatus"].asInt();
    if (status != 0) {
      if (failure.empty()) CText(e, "rebootResult", failure);
      continue;
    }
    if (!e["padId"].isInt()) continue;
    int padId = e["padId"].asInt();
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
    p.idcId = e["idcId"].asInt();
    p.padGrade = e["padGrade"].asInt();
    p.padId = e["padId"].asInt();
    p.isFree = e["isFree"].asInt();
    p.userPadId = e["userPadId"].asInt64();
    p.padCode = e["padCode"].asString();
    p.padName = e["padName"].asString();
    p.padType = e["padType"].asString();
    p.romVersion = e["romVersion"].asString();
    for (const auto& a : e["areaNameSet"]) p.areaNameSet.push_back(Utf8ToAnsi(a.asString()));
    out->push_back(p);
  }
  return 0;
}

int ParesAdapter::ParseRule(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (std::string* out = HeldPtr<std::string>(r)) {
    std::string rule;
    CText(v, "rule", rule);
    if (v["rule"].isString()) *out = Utf8ToAnsi(rule);
  }
  return 0;
}

int ParesAdapter::ParsePadCopyProgress(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = HeldPtr<std::list<PadCopyProgressData>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    PadCopyProgressData d;
    CInt(e, "taskId", d.taskId);
    CBool(e, "taskStop", d.taskStop);
    CInt64(e, "totalFilesByte", d.totalFilesByte);
    CText(e, "padTemplateName", d.padTemplateName);
    CText(e, "romVersion", d.romVersion);
    for (const auto& c : e["copyList"]) {
      PadCopyItem i;
      CInt(c, "padId", i.padId);
      CInt(c, "copyStatus", i.copyStatus);
      CInt(c, "userPadId", i.userPadId);
      CText(c, "padName", i.padName);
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
    util::Interface::Instance()->SetKefuNewUrlFromPage(v["customerServiceAddress"].asString().c_str());
  return 0;
}

int ParesAdapter::ParseOrderPayStatus(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (int* out = Held<int>(r)) *out = v["orderPayStatus"].asInt();
  return 0;
}

int ParesAdapter::ParsePadTemplateList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  PadDataManager::Instance()->ClearTemplates();
  for (const auto& e : v) {
    // Held until added: a member read that throws must not leak it.
    auto t = std::make_unique<PadTemplateInfo>();
    t->id = e["id"].asInt();
    t->size = e["size"].asInt64();
    t->status = e["status"].asInt();
    t->userPadId = e["userPadId"].asInt();
    t->mountTemplatePadCount = e["mountTemplatePadCount"].asInt();
    t->createTime = e["createTime"].asInt64();
    t->romVersion = e["romVersion"].asString();
    t->name = Utf8ToAnsi(e["name"].asString());
    t->failReason = Utf8ToAnsi(e["failReason"].asString());
    t->padType = e["padType"].asString();
    t->padGrade = std::atoi(e["padGrade"].asString().c_str());
    PadDataManager::Instance()->AddTemplate(t.release());
  }
  return 0;
}

int ParesAdapter::ParsePadDevicePhone(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = Held<PadDevicePhoneInfo>(r);
  if (!out) return 0;
  out->androidid = v["androidid"].asString();
  out->imei = v["imei"].asString();
  out->manufacturer = v["manufacturer"].asString();
  out->serialno = v["serialno"].asString();
  out->wifimac = v["wifimac"].asString();
  out->brand = Utf8ToAnsi(v["brand"].asString());
  out->model = Utf8ToAnsi(v["model"].asString());
  out->padId = v["padId"].asInt64();
  out->rootStatus = v["rootStatus"].asInt();
  out->lon = v["location"]["lon"].asDouble();
  out->lat = v["location"]["lat"].asDouble();
  return 0;
}

int ParesAdapter::ParsePadGradeIcons(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  if (auto* out = Held<std::vector<std::string>>(r)) {
    for (const auto& e : v) out->push_back(Utf8ToAnsi(e.asString()));
  }
  return 0;
}

int ParesAdapter::ParsePadGradeIcon(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  for (const auto& e : v) CDataManager::Instance()->SetGradeIconUrl(e["padGrade"].asString(), e["icon"].asString());
  return 0;
}

int ParesAdapter::ParseLanguageList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<LanguageInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v)
    out->push_back(
        {e["country"].asString(), e["countryLan"].asString(), e["explain"].asString(), e["language"].asString()});
  return 0;
}

int ParesAdapter::ParsePadSnapshotId(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (int* out = HeldPtr<int>(r)) CInt(v, "padSnapshotId", *out);
  return 0;
}

int ParesAdapter::ParseMobileModels(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<MobileModeInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    MobileModeInfo m;
    m.manufacturer = Utf8ToAnsi(e["manufacturer"].asString());
    for (const auto& b : e["brandList"]) {
      MobileBrand brand;
      brand.brand = Utf8ToAnsi(b["brand"].asString());
      for (const auto& model : b["modelList"]) brand.modelList.push_back(Utf8ToAnsi(model.asString()));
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
      item.padId = e["padId"].asInt64();
      item.screenshotToken = e["screenshotToken"].asString();
      item.screenshotUrl = e["screenshotUrl"].asString();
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
  for (const auto& e : v["success"]) out->success.push_back(e["padId"].asInt64());
  for (const auto& e : v["fail"]) out->fail.push_back(e["padId"].asInt64());
  return 0;
}
}  // namespace

int ParesAdapter::ParseRebootResult(OPERATION_DATA* r, Json::Value& v) { return ReadRebootInfo(r, v); }
int ParesAdapter::ParseResetResult(OPERATION_DATA* r, Json::Value& v) { return ReadRebootInfo(r, v); }

int ParesAdapter::ParseSshInfo(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = Held<SShInfo>(r);
  if (!out) return 0;
  const Json::Value& info = v["sshInfos"];
  out->sshCommand = info["sshCommand"].asString();
  out->sshPwd = info["sshPwd"].asString();
  return 0;
}

int ParesAdapter::ParsePadStatusList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<PadStatusInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    PadStatusInfo s;
    s.faultStatus = e["faultStatus"].asInt();
    s.maintStatus = e["maintStatus"].asInt();
    s.taskStatus = e["taskStatus"].asInt();
    s.padState = e["padStatus"].asInt();
    s.padCode = e["padCode"].asString();
    s.padId = e["padId"].asInt64();
    out->push_back(s);
  }
  return 0;
}

int ParesAdapter::ParsePayCode(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (auto* out = HeldPtr<PayCodeData>(r)) {
    out->qcToken = v["qcToken"].asString();
    out->durationTime = v["durationTime"].asInt();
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
    out->uploadId = v["uploadId"].asInt64();
    out->uploadCode = v["uploadCode"].asInt();
    out->msg = v["msg"].asString();
  }
  return 0;
}

int ParesAdapter::ParseZoneList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isArray()) return 1;
  auto* out = Held<std::vector<ZoneInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v)
    out->push_back({e["city"].asString(), e["description"].asString(), e["descriptionZn"].asString(),
                    e["gmt"].asString(), e["timeZone"].asString()});
  return 0;
}

int ParesAdapter::ParseUploadLogList(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  auto* out = Held<std::vector<UploadLogRsp>>(r);
  if (!out) return 0;
  for (const auto& e : v["pageData"]) {
    UploadLogRsp u;
    u.fileName = e["fileName"].asString();
    u.finishTime = e["finishTime"].asInt64();
    u.padId = e["padId"].asInt64();
    u.uploadId = e["uploadId"].asInt64();
    u.fileSize = e["fileSize"].asInt64();
    u.uploadStatus = e["uploadStatus"].asString();
    u.padFullPath = e["padFullPath"].asString();
    out->push_back(u);
  }
  return 0;
}

int ParesAdapter::ParseRenewalGoodsAction(OPERATION_DATA* r, Json::Value& v) {
  if (!r || !v.isObject()) return 1;
  if (auto* out = Held<RenewalGoodsAction>(r)) {
    out->message = v["message"].asString();
    out->needSignup = v["needSignup"].asBool();
    out->signupInfo = v["signupInfo"].asString();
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
  if (ids.empty() && v.isObject() && v["userPadIds"].isString()) ids = v["userPadIds"].asString();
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
    if (rc != 0 || !util::ParseJson(rec.response, root) || !root["code"].isInt() || root["code"].asInt() != 0 ||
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

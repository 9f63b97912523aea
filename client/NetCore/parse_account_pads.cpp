// Parse functions of account, pads, activities and orders.
#include <cstdio>
#include <list>
#include <set>
#include <utility>

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/parse_helpers.h"
#include "NetCore/result_records.h"
#include "PadStore/pad_data_manager.h"
#include "Log/yx_log.h"
#include "Util/language.h"

using parse::AppendDecoded;
using parse::Held;
using parse::HeldPtr;

int ParesAdapter::ParseAuthEncryptKey(OPERATION_DATA*, Json::Value& v) {
  std::string priv = v["privateKey"].asString();
  std::string pub = v["publicKey"].asString();
  if (priv.empty() || pub.empty()) return -1;
  CDataManager::Instance()->SetEncryptKey(priv);
  CDataManager::Instance()->SetPublicKey(pub);
  return 0;
}

int ParesAdapter::ParseCheckNewVersion(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<VersionInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseLogins(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<LoginRespParam::UserLoginsResp>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseUserInfo(OPERATION_DATA* r, Json::Value& v) { return ParseLogins(r, v); }

int ParesAdapter::ParseGetKey(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<LoginRespParam::AutoCodeInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseGroupPadList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  const Json::Value& list = v["pageData"];
  if (!list.isArray()) return -1;
  int64_t groupId = r->ctx[1];
  for (const auto& e : list) {
    PadInfo pad;
    if (InitPadInfo(&pad, e) != 0) continue;
    PadDataManager::Instance()->AddPad(groupId, pad);
  }
  return 0;
}

int ParesAdapter::ParsePadDetailList(OPERATION_DATA* r, Json::Value& v) {
  auto* out = Held<std::vector<PadInfo>>(r);
  if (!r) return -1;
  r->ctx[0] = v["totalPage"].asInt64();
  if (!out) return 0;
  const Json::Value& list = std::as_const(v)["pageData"];
  out->reserve(out->size() + list.size());
  for (const auto& e : list) {
    PadInfo pad;
    InitPadInfo(&pad, e);
    out->push_back(std::move(pad));
  }
  return 0;
}

int ParesAdapter::ParseAllPadList(OPERATION_DATA* r, Json::Value&) {
  Json::Value storage;
  const Json::Value* root = WholeReply(r, storage);
  if (!root) return -1;
  const Json::Value& data = root->isMember("data") ? (*root)["data"] : (*root)["response"];
  auto* out = Held<std::vector<PadInfo>>(r);
  for (const auto& e : data["padList"]) {
    PadInfo pad;
    if (InitPadInfo(&pad, e) != 0) continue;
    pad.padState = e["padStatus"].asInt();
    pad.maintStatus = e["maintStatus"].asInt();
    if (out)
      out->push_back(std::move(pad));
    else
      PadDataManager::Instance()->AddPad(pad.groupId, pad);
  }
  return 0;
}

int ParesAdapter::ParseGroupList(OPERATION_DATA*, Json::Value& v) {
  if (!v.isArray()) return -1;
  // An empty list is a user without groups: nothing of an earlier list may stay.
  std::vector<PadGroupItem> groups;
  AppendDecoded(v, groups);
  PadDataManager::Instance()->ClearGroups();
  PadDataManager::Instance()->Clear();
  for (const auto& g : groups) {
    PadGroupInfo info{g.groupId, g.groupName, g.padCount};
    if (info.groupId == 0) info.groupName = util::LookupText("id_text_default_group_name");
    PadDataManager::Instance()->AddGroup(info);
  }
  return 0;
}

int ParesAdapter::ParseFindPadInfo(OPERATION_DATA*, Json::Value& v) {
  int64_t padId = std::atoll(v["padInfo"]["padId"].asString().c_str());
  PadInfo pad;
  return PadDataManager::Instance()->GetPadById(pad, padId) == 0 ? 0 : -1;
}

int ParesAdapter::ParseAdList(OPERATION_DATA*, Json::Value& v) {
  if (!v.isArray()) return -1;
  std::vector<std::string> ads;
  for (const auto& e : v) ads.push_back(CompactText(e));
  CDataManager::Instance()->SetAdRecords(ads);
  return 0;
}

int ParesAdapter::ParseMarketAppList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  r->ctx[1] = v["totalPage"].asInt();
  if (auto* out = Held<std::vector<AppDetailInfo>>(r)) AppendDecoded(v["pageData"], *out);
  return 0;
}

int ParesAdapter::ParseMyAppList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  r->ctx[0] = v["totalPage"].asInt();
  if (auto* out = Held<std::vector<MarketMyAppList>>(r)) AppendDecoded(v["fileList"], *out);
  return 0;
}

int ParesAdapter::ParsePanLogAppList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  r->ctx[0] = v["totalPage"].asInt();
  if (auto* out = Held<std::vector<PanLogAppList>>(r)) AppendDecoded(v["fileList"], *out);
  return 0;
}

int ParesAdapter::ParseBatchRename(OPERATION_DATA* r, Json::Value& v) {
  auto* out = Held<std::vector<BatchRenameInfo>>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    BatchRenameInfo info;
    info.padId = e["padId"].asInt64();
    info.newPadName = e["newPadName"].asString();
    out->push_back(info);
  }
  return 0;
}

int ParesAdapter::ParseTreasureActivityInfo(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  auto* out = HeldPtr<BuyBoxActivityData>(r);
  if (!out || !v.isObject()) return -1;
  out->lastOpenDate = v["lastOpenDate"].asInt64();
  out->popped = v["popped"].asBool();
  out->strategys = StyledText(v["strategys"]);
  const Json::Value& coupons = v["couponList"];
  if (coupons.isArray()) {
    out->couponListText = StyledText(coupons);
    AppendDecoded(coupons, out->coupons);
  }
  if (!v["treasureActivityConfigVo"].isNull()) DecodeValue(v["treasureActivityConfigVo"], out->config);
  return 0;
}

int ParesAdapter::ParseOpenTreasure(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  auto* out = HeldPtr<BuyBoxActivityData>(r);
  if (!out) return 0;
  out->couponListText = StyledText(v);
  if (v.isArray()) AppendDecoded(v, out->coupons);
  return 0;
}

int ParesAdapter::ParseCheckBatchAuthorization(OPERATION_DATA*, Json::Value& v) {
  CDataManager::Instance()->SetCheckResult(v["checkResult"].asBool());
  return 0;
}

int ParesAdapter::ParseCheckSupportMac(OPERATION_DATA* r, Json::Value& v) {
  if (r) r->message = std::to_string(v["supportMac"].asInt());
  return 0;
}

int ParesAdapter::ParseCheckUserProtocol(OPERATION_DATA* r, Json::Value& v) {
  auto* out = Held<UserProtocolList>(r);
  if (!out) return 0;
  for (const auto& e : v) {
    UserProtocolEntry entry;
    DecodeValue(e, entry.notice);
    AppendDecoded(e["protocolDtos"], entry.protocols);
    out->push_back(entry);
  }
  return 0;
}

int ParesAdapter::ParseConfigValue(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return 1;
  std::string code = v["configCode"].asString();
  std::string value = v["configValue"].asString();
  if (code == "config_about_to_expire_remind_time") {
    net::DeliverExpiryReminder(std::atoi(value.c_str()));
  } else if (code == "config_ybb_accelerator_switch") {
    if (int* out = HeldPtr<int>(r)) *out = std::atoi(value.c_str());
  } else {
    r->extraResults[code] = value;
    r->message = value;
  }
  return 0;
}

int ParesAdapter::ParseCustomerAuthCode(OPERATION_DATA*, Json::Value& v) {
  std::string code = v["authorizationCode"].asString();
  CDataManager::Instance()->UpdateUser([&code](UserRecord& u) { u.authCode = code; });
  return 0;
}

int ParesAdapter::ParseExchangePadTimeRate(OPERATION_DATA* r, Json::Value& v) {
  if (r) r->ctx[0] = v["rbcRate"].asInt();
  return 0;
}

int ParesAdapter::ParseOrderTimes(OPERATION_DATA* r, Json::Value& v) {
  PayOrderRecord order = CDataManager::Instance()->GetPayOrder();
  order.orderId = v["orderId"].asString();
  Json::Value storage;
  if (const Json::Value* root = WholeReply(r, storage)) order.times = (*root)["times"].asInt64();
  CDataManager::Instance()->SetPayOrder(order);
  return 0;
}

int ParesAdapter::ParseGrantList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  r->extraResults["hasNext"] = std::to_string(v["hasNext"].asBool() ? 1 : 0);
  r->extraResults["nextCursor"] = std::to_string(v["nextCursor"].asInt64());
  if (auto* out = Held<GrantListInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseSigninTask(OPERATION_DATA*, Json::Value& v) {
  SigninRecord rec;
  int y = 0, m = 0, d = 0;
  std::sscanf(v["signinMonth"].asString().c_str(), "%d-%d-%d", &y, &m, &d);
  rec.month = m;
  if (v["signinTask"].isArray())
    AppendDecoded(v["signinTask"], rec.tasks);
  else if (v["signinTask"].isObject())
    rec.tasks.push_back(jb::FromJsonText<SigninTaskItem>(StyledText(v["signinTask"])));
  AppendDecoded(v["signinSubTaskList"], rec.stages);
  AppendDecoded(v["userSigninList"], rec.days);
  CDataManager::Instance()->UpdateUser([&rec](UserRecord& u) { u.signin = rec; });
  return 0;
}

int ParesAdapter::ParseUserNoticePage(OPERATION_DATA* r, Json::Value& v) {
  if (!v.isObject()) return 1;
  auto* out = HeldPtr<std::list<SystemNoticeInfo>>(r);
  if (!out) return -4;
  for (const auto& e : v["resultInfo"]) {
    SystemNoticeInfo item;
    DecodeValue(e, item);
    out->push_back(item);
  }
  return 0;
}

int ParesAdapter::ParsePadExpireTime(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  const Json::Value& info = v["padInfo"];
  PadDataManager::Instance()->UpdatePadExpiry(r->ctx[0], info["expireTime"].asInt64(), info["grantEndTime"].asInt64());
  return 0;
}

int ParesAdapter::ParsePayOrder(OPERATION_DATA* r, Json::Value& v) {
  PayOrderRecord order;
  order.payModeCode = v["payModeCode"].asString();
  order.paymentId = v["paymentId"].asString();
  order.serverPrice = v["serverPrice"].asInt();
  order.count = (r && r->ctxText[2] == "0") ? static_cast<int>(r->ctx[2]) : 1;
  const Json::Value& pay = v["payInfo"];
  if (pay.isNull()) return -1;
  if (pay.isString()) {
    if (r) r->message = pay.asString();
  } else if (pay.isObject()) {
    DecodeValue(pay, order.wx);
  }
  CDataManager::Instance()->SetPayOrder(order);
  return 0;
}

int ParesAdapter::ParseExpirePadList(OPERATION_DATA*, Json::Value& v) {
  std::vector<ExpirePadItem> list;
  AppendDecoded(v, list);
  CDataManager::Instance()->SetExpirePadRecords(list);
  return 0;
}

int ParesAdapter::ParsePadGradeCount(OPERATION_DATA* r, Json::Value& v) {
  GradeCountInfo counts;
  DecodeValue(v, counts);
  if (auto* out = Held<GradeCountInfo>(r)) *out = counts;
  CDataManager::Instance()->SetVipLevel(counts.svipCount > 0 || counts.gvipCount > 0 || counts.kvipCount > 0);
  if (counts.vipCount > 0 || counts.svipCount > 0 || counts.gvipCount > 0 || counts.kvipCount > 0)
    CDataManager::Instance()->SetVipAny(true);
  return 0;
}

int ParesAdapter::ParseInformationList(OPERATION_DATA* r, Json::Value& v) {
  if (v.isNull() || !v.isArray()) return 1;
  auto* out = HeldPtr<std::list<SystemActivityInfo>>(r);
  if (!out) return -4;
  for (const auto& e : v) {
    SystemActivityInfo item;
    DecodeValue(e, item);
    out->push_back(item);
  }
  return 0;
}

int ParesAdapter::ParseMessageList(OPERATION_DATA* r, Json::Value& v) {
  if (v.isNull() || !v.isArray()) return 1;
  auto* out = HeldPtr<std::list<SystemMessageInfo>>(r);
  if (!out) return -4;
  for (const auto& e : v) {
    SystemMessageInfo item;
    DecodeValue(e, item);
    out->push_back(item);
  }
  return 0;
}

int ParesAdapter::PareGetOrdersInfo(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  try {
    auto* out = HeldPtr<OrderListInfo>(r);
    if (!out) return 0;
    out->hasNext = v["hasNext"].asBool();
    out->nextCursor = v["nextCursor"].asBool() ? 1 : 0;
    for (const auto& o : v["orders"]) {
      OrderInfo info;
      info.goodsSum = o["goodsSum"].asInt();
      info.orderId = o["orderId"].asString();
      info.orderPrice = o["orderPrice"].asInt();
      info.orderStatus = o["orderStatus"].asInt();
      info.orderStatusName = o["orderStatusName"].asString();
      info.goodsName = o["goodsName"].asString();
      info.orderTime = o["orderTime"].asInt64();
      info.goodsSumAcc = o["goodsSumAcc"].asInt();
      info.orderIdAcc = o["orderId"].asString();
      auto items = [](const Json::Value& arr, std::vector<OrderItemInfo>& dst) {
        for (const auto& it : arr) {
          OrderItemInfo i;
          i.orderStatus = it["orderStatus"].asInt();
          i.acceleratorName = it["acceleratorName"].asString();
          i.orderStatusName = it["orderStatusName"].asString();
          i.padCode = it["padCode"].asString();
          i.padName = it["padName"].asString();
          dst.push_back(i);
        }
      };
      items(o["orderItems"], info.orderItems);
      items(o["orderItemsAcc"], info.orderItemsAcc);
      out->orders.push_back(info);
    }
  } catch (const Json::Exception& ex) {
    YXLOG(3, "%s", ex.what());
    return -1;
  }
  return 0;
}

int ParesAdapter::ParseGifts(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  const Json::Value& gifts = v["gifts"];
  if (!gifts.isArray()) return 1;
  if (!v["nextCursor"].isIntegral()) return 1;
  r->ctx[1] = v["nextCursor"].asInt();
  if (r->ctx[0] == 1) {
    auto* out = HeldPtr<std::list<GiftActivationInfo>>(r);
    if (!out) return 0;
    for (const auto& g : gifts) {
      if (g["giftType"].asInt() != 1) continue;
      GiftActivationInfo item;
      DecodeValue(g["activation"], item);
      out->push_back(item);
    }
  } else if (r->ctx[0] == 2) {
    auto* out = HeldPtr<std::vector<GiftCoupInfo>>(r);
    if (!out) return 0;
    for (const auto& g : gifts) {
      if (g["giftType"].asInt() != 2) continue;
      GiftCoupInfo item;
      DecodeValue(g["coupon"], item);
      out->push_back(item);
    }
  }
  return 0;
}

int ParesAdapter::ParseGoodsList(OPERATION_DATA* r, Json::Value& v) {
  if (!v.isArray()) return -1;
  std::string kind = r ? r->ctxText[0] : std::string();
  std::map<int32_t, std::vector<GoodsItem>> goods;
  std::map<int32_t, CheckStandInfo> stands;
  for (const auto& e : v) {
    int idx = e["goodsTypeIndex"].asInt();
    std::vector<GoodsItem> list;
    AppendDecoded(e["goodsList"], list);
    goods[idx] = list;
    if (kind == "renew" && !e["checkStandInfo"].isNull()) DecodeValue(e["checkStandInfo"], stands[idx]);
  }
  CDataManager::Instance()->SetGoods(kind, goods, stands);
  return 0;
}

int ParesAdapter::ParseBatchGrantResult(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<BatchGrantAuthorizationInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseCheckIosPadBuy(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<CheckIosIsBuyInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseFinishTaskAward(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<FinishTaskAwardInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseGameAppList(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = Held<GameInfoList>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseTreasureAwardBroadcast(OPERATION_DATA* r, Json::Value& v) {
  if (auto* out = HeldPtr<std::vector<std::string>>(r)) {
    std::vector<std::string> items;
    DecodeValue(v, items);
    out->insert(out->end(), items.begin(), items.end());
  }
  return 0;
}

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
  std::string priv = parse::Text(v, "privateKey");
  std::string pub = parse::Text(v, "publicKey");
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
  // A reader that holds a list of its own gets the pads there too: the store may be emptied by a list read
  // again before the reader looks.
  auto* own = r->result.IsType<std::vector<PadInfo>>() ? &r->result.AnyCast<std::vector<PadInfo>>() : nullptr;
  for (const auto& e : list) {
    PadInfo pad;
    if (InitPadInfo(&pad, e) != 0) continue;
    PadDataManager::Instance()->AddPad(groupId, pad);
    if (own) own->push_back(std::move(pad));
  }
  return 0;
}

int ParesAdapter::ParsePadDetailList(OPERATION_DATA* r, Json::Value& v) {
  auto* out = Held<std::vector<PadInfo>>(r);
  if (!r) return -1;
  r->ctx[0] = parse::Int64(v, "totalPage");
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
    pad.padState = parse::Int(e, "padStatus");
    pad.maintStatus = parse::Int(e, "maintStatus");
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
  const int64_t padId = parse::Int64OrText(parse::Field(v, "padInfo"), "padId");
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
  r->ctx[1] = parse::Int(v, "totalPage");
  if (auto* out = Held<std::vector<AppDetailInfo>>(r)) AppendDecoded(v["pageData"], *out);
  return 0;
}

int ParesAdapter::ParseMyAppList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  r->ctx[0] = parse::Int(v, "totalPage");
  if (auto* out = Held<std::vector<MarketMyAppList>>(r)) AppendDecoded(v["fileList"], *out);
  return 0;
}

int ParesAdapter::ParsePanLogAppList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  r->ctx[0] = parse::Int(v, "totalPage");
  if (auto* out = Held<std::vector<PanLogAppList>>(r)) AppendDecoded(v["fileList"], *out);
  return 0;
}

int ParesAdapter::ParseBatchRename(OPERATION_DATA* r, Json::Value& v) {
  auto* out = Held<std::vector<BatchRenameInfo>>(r);
  if (!out) return 0;
  // The renamed pads come as the data itself or as its "success" list beside the refused ones.
  const Json::Value& renamed = v.isObject() ? parse::Field(v, "success") : v;
  if (!renamed.isArray()) return 0;
  for (const auto& e : renamed) {
    BatchRenameInfo info;
    info.padId = parse::Int64(e, "padId");
    info.newPadName = parse::Text(e, "newPadName");
    out->push_back(info);
  }
  return 0;
}

int ParesAdapter::ParseTreasureActivityInfo(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  auto* out = HeldPtr<BuyBoxActivityData>(r);
  if (!out || !v.isObject()) return -1;
  out->lastOpenDate = parse::Int64(v, "lastOpenDate");
  out->popped = parse::Bool(v, "popped");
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
  CDataManager::Instance()->SetCheckResult(parse::Bool(v, "checkResult"));
  return 0;
}

int ParesAdapter::ParseCheckSupportMac(OPERATION_DATA* r, Json::Value& v) {
  if (r) r->message = std::to_string(parse::Int(v, "supportMac"));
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
  std::string code = parse::Text(v, "configCode");
  std::string value = parse::Text(v, "configValue");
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
  std::string code = parse::Text(v, "authorizationCode");
  CDataManager::Instance()->UpdateUser([&code](UserRecord& u) { u.authCode = code; });
  return 0;
}

int ParesAdapter::ParseExchangePadTimeRate(OPERATION_DATA* r, Json::Value& v) {
  if (r) r->ctx[0] = parse::Int(v, "rbcRate");
  return 0;
}

int ParesAdapter::ParseOrderTimes(OPERATION_DATA* r, Json::Value& v) {
  PayOrderRecord order = CDataManager::Instance()->GetPayOrder();
  order.orderId = parse::Text(v, "orderId");
  Json::Value storage;
  if (const Json::Value* root = WholeReply(r, storage)) order.times = parse::Int64(*root, "times");
  CDataManager::Instance()->SetPayOrder(order);
  return 0;
}

int ParesAdapter::ParseGrantList(OPERATION_DATA* r, Json::Value& v) {
  if (!r) return -1;
  r->extraResults["hasNext"] = std::to_string(parse::Bool(v, "hasNext") ? 1 : 0);
  r->extraResults["nextCursor"] = std::to_string(parse::Int64(v, "nextCursor"));
  if (auto* out = Held<GrantListInfo>(r)) DecodeValue(v, *out);
  return 0;
}

int ParesAdapter::ParseSigninTask(OPERATION_DATA*, Json::Value& v) {
  SigninRecord rec;
  int y = 0, m = 0, d = 0;
  std::sscanf(parse::Text(v, "signinMonth").c_str(), "%d-%d-%d", &y, &m, &d);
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
  PadDataManager::Instance()->UpdatePadExpiry(r->ctx[0], parse::Int64(info, "expireTime"),
                                              parse::Int64(info, "grantEndTime"));
  return 0;
}

int ParesAdapter::ParsePayOrder(OPERATION_DATA* r, Json::Value& v) {
  PayOrderRecord order;
  order.payModeCode = parse::Text(v, "payModeCode");
  order.paymentId = parse::Text(v, "paymentId");
  order.serverPrice = parse::Int(v, "serverPrice");
  order.count = (r && r->ctxText[2] == "0") ? static_cast<int>(r->ctx[2]) : 1;
  const Json::Value& pay = v["payInfo"];
  if (pay.isNull()) return -1;
  if (pay.isString()) {
    if (r) r->message = parse::TextOf(pay, "payInfo");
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
    out->hasNext = parse::Bool(v, "hasNext");
    // The cursor of the next page goes back to the service as it came: a flag of it could not page.
    out->nextCursor = parse::Int64OrText(v, "nextCursor");
    for (const auto& o : v["orders"]) {
      OrderInfo info;
      info.goodsSum = parse::Int(o, "goodsSum");
      info.orderId = parse::Text(o, "orderId");
      info.orderPrice = parse::Int(o, "orderPrice");
      info.orderStatus = parse::Int(o, "orderStatus");
      info.orderStatusName = parse::Text(o, "orderStatusName");
      info.goodsName = parse::Text(o, "goodsName");
      info.orderTime = parse::Int64(o, "orderTime");
      info.goodsSumAcc = parse::Int(o, "goodsSumAcc");
      info.orderIdAcc = parse::Text(o, "orderId");
      auto items = [](const Json::Value& arr, std::vector<OrderItemInfo>& dst) {
        for (const auto& it : arr) {
          OrderItemInfo i;
          i.orderStatus = parse::Int(it, "orderStatus");
          i.acceleratorName = parse::Text(it, "acceleratorName");
          i.orderStatusName = parse::Text(it, "orderStatusName");
          i.padCode = parse::Text(it, "padCode");
          i.padName = parse::Text(it, "padName");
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
  r->ctx[1] = parse::Int(v, "nextCursor");
  if (r->ctx[0] == 1) {
    auto* out = HeldPtr<std::list<GiftActivationInfo>>(r);
    if (!out) return 0;
    for (const auto& g : gifts) {
      if (parse::Int(g, "giftType") != 1) continue;
      GiftActivationInfo item;
      DecodeValue(g["activation"], item);
      out->push_back(item);
    }
  } else if (r->ctx[0] == 2) {
    auto* out = HeldPtr<std::vector<GiftCoupInfo>>(r);
    if (!out) return 0;
    for (const auto& g : gifts) {
      if (parse::Int(g, "giftType") != 2) continue;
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
    int idx = parse::Int(e, "goodsTypeIndex");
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

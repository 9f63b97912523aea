// The purchase, order, promotion and notice endpoints: promotion pictures of a module, the gift box and
// its coupons, the pads that end soon, the renewable pads of a coupon, the orders by cursor and their
// deletion, and the notices with their read marks.
#include <algorithm>
#include <cstdlib>
#include <sstream>

#include "demoservice/purchase_paths.h"
#include "request_params.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

// Serves the shop side of the client: promotion pictures, the gift box with its coupons, a free
// speed-up, pads about to end, orders and notices. The handlers check the request's text
// parameters, then read or change state.purchases, or read the user's pads from state.model, and
// shape the result as JSON. What a user has popped, taken, deleted or read is kept by the purchase
// store, so one call affects later ones: PopRecord changes what TreasureInfo reports. Pictures and
// coupons are made up afresh per request. PurchaseEndpoints maps the paths to the handlers.
constexpr int64_t kHourMs = 3600LL * 1000;
constexpr int64_t kSoonMs = 24 * kHourMs;  // pads ending within a day are reminded

// The page host the pictures and links are served from: the service's own origin.
std::string PictureUrl(const ServiceState& state, const std::string& name) {
  return state.imageBaseUrl + kPagePicture + name + ".png";
}

EndpointReply ModulePictures(ServiceState& state, const CallContext& ctx) {
  const std::string module = ctx.Param("moduleCode");
  // Just these three module codes have pictures; another one is an error, not an empty list.
  if (module != "IPH_YD" && module != "IPHY_YD" && module != "SBFZLB") return Fail(kCodeBadParameter, "moduleCode");
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  // Two pictures of equal order: the client keeps them in the service's order.
  for (int i = 0; i < 2; ++i) {
    Json::Value e(Json::objectValue);
    // The name, for example "SBFZLB-1", also forms the picture's URL and the "from" value of the
    // buy link, which ties the three together.
    const std::string name = module + "-" + std::to_string(i + 1);
    e["reorder"] = 1;
    e["playTime"] = 5;
    e["pictureId"] = 100 + i;
    e["pictureName"] = name;
    e["moduleCode"] = module;
    // The first picture has the buy button on and the second has it off, so a client meets both
    // cases.
    e["buyBtnStatus"] = i == 0 ? 1 : 0;
    e["sevenPictureUrl"] = PictureUrl(state, name);
    e["sixSixPictureUrl"] = PictureUrl(state, name);
    // The link travels as text inside the JSON, with one more pair of quotes around it. A reader
    // has to drop the first and last character before parsing it as an object.
    Json::Value link(Json::objectValue);
    link["linkType"] = "web";
    link["webLink"] = state.imageBaseUrl + kPageBuy + "?from=" + name;
    // The service sends the link parameters as the text of a quoted JSON object.
    e["linkParametersJson"] = "\"" + wire::Compact(link) + "\"";
    reply.data.append(e);
  }
  return reply;
}

// Builds one coupon that is valid from now until endTime. Kind 4 selects the renewal name and
// goods 12, any other kind the new-purchase name and goods 11. Coupon(9002, 4, ...) thus has the
// code "C9002", the type "4" as text and 4 as a number in "typeId". Some amounts are text and some
// are numbers, so keep the types when changing a value.
Json::Value Coupon(int id, int kind, int64_t endTime) {
  Json::Value c(Json::objectValue);
  c["couponId"] = id;
  c["typeId"] = kind;
  c["couponStatus"] = 0;
  c["bindStatus"] = 1;
  c["couponStartTime"] = Json::Int64(wire::NowMs());
  c["couponEndTime"] = Json::Int64(endTime);
  c["mosFavorableMoney"] = 500;
  c["couponCode"] = "C" + std::to_string(id);
  c["couponName"] = kind == 4 ? "续费立减" : "新购立减";
  c["couponMoney"] = "500";
  c["couponCondition"] = "满30可用";
  c["couponType"] = std::to_string(kind);
  c["usageScene"] = 1;
  c["romVersions"] = "";
  Json::Value goods(Json::objectValue);
  goods["goodsId"] = kind == 4 ? 12 : 11;
  goods["goodsType"] = "1";
  goods["padType"] = "ANDRIOD";
  c["supportGoods"] = Json::Value(Json::arrayValue);
  c["supportGoods"].append(goods);
  return c;
}

// One coupon of each kind, ending in two hours and in half an hour (1,800,000 ms). The times count
// from the call, so a fresh list holds no expired coupon, while the ids stay the same.
Json::Value Coupons() {
  Json::Value list(Json::arrayValue);
  const int64_t now = wire::NowMs();
  list.append(Coupon(9001, 1, now + 2 * kHourMs));
  list.append(Coupon(9002, 4, now + kHourMs / 2));
  return list;
}

EndpointReply TreasureInfo(ServiceState& state, const CallContext& ctx) {
  // Read once, so that the coupon list and the activity id in the reply agree.
  const int64_t activity = state.purchases.TreasureActivityId();
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["lastOpenDate"] = Json::Int64(0);
  d["popped"] = state.purchases.TreasurePopped(ctx.session->userId);
  d["strategys"] = "";
  // A box without an activity to open holds its coupons already.
  d["couponList"] = activity > 0 ? Json::Value(Json::arrayValue) : Coupons();
  Json::Value& config = d["treasureActivityConfigVo"] = Json::Value(Json::objectValue);
  config["activityId"] = Json::Int64(activity);
  config["openTreasureWay"] = 1;
  config["checkDeskPopStatus"] = 1;
  config["homePagePopStatus"] = 1;
  config["homePageFloatTreasureStatus"] = 1;
  config["treasureType"] = 1;
  config["scene"] = 1;
  config["treasureSubTitle"] = "开箱领取优惠券";
  config["unopenedTreasureTitle"] = "神秘宝箱";
  config["openedTreasureTitle"] = "";
  return reply;
}

EndpointReply TreasureBroadcast(ServiceState&, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  reply.data.append("用户 138****0000 领取了 5 元优惠券");
  reply.data.append("用户 139****1111 续费立减 10 元");
  return reply;
}

// Opens the box for the activity that TreasureInfo announced. It records nothing: the coupons are
// built again on every call, and the "popped" mark is set through PopRecord.
EndpointReply OpenTreasure(ServiceState& state, const CallContext& ctx) {
  auto id = Number(ctx.Param("activityId"));
  // The test for a positive id matters when there is no activity: a request for 0 would equal a
  // stored 0 and open a box that isn't offered.
  if (!id || *id != state.purchases.TreasureActivityId() || *id <= 0) return Fail(kCodeBadParameter, "activityId");
  EndpointReply reply;
  reply.data = Coupons();
  return reply;
}

EndpointReply PopRecord(ServiceState& state, const CallContext& ctx) {
  state.purchases.MarkTreasurePopped(ctx.session->userId);
  return EndpointReply{};
}

EndpointReply FreeSpeedUp(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["acceleratorTime"] = state.purchases.FreeSpeedUpMinutes();
  reply.data["receiveStatus"] = state.purchases.FreeSpeedUpTaken(ctx.session->userId);
  return reply;
}

EndpointReply TakeFreeSpeedUp(ServiceState& state, const CallContext& ctx) {
  // With no minutes on offer nothing is recorded, so FreeSpeedUp keeps reporting the user's
  // earlier state.
  if (state.purchases.FreeSpeedUpMinutes() <= 0) return Fail(kCodeBadParameter, "no free speed-up");
  state.purchases.TakeFreeSpeedUp(ctx.session->userId);
  return EndpointReply{};
}

EndpointReply ExpiringSoon(ServiceState& state, const CallContext& ctx) {
  // One reading of the clock for the filter and the hours, so a pad can't pass the filter and then
  // count as ended.
  const int64_t now = wire::NowMs();
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["expirePadInfos"] = Json::Value(Json::arrayValue);
  d["iosExpirePadInfos"] = Json::Value(Json::arrayValue);
  int64_t soonest = 0;
  int count = 0;
  for (const Pad& pad : state.model.Pads(ctx.session->userId)) {
    // Keeps pads that end after now and at most 24 hours later. One ending at this very
    // millisecond is out, one ending in exactly 24 hours is in.
    if (pad.expireTime <= now || pad.expireTime - now > kSoonMs) continue;
    Json::Value e(Json::objectValue);
    e["padId"] = Json::Int64(pad.padId);
    e["userPadId"] = Json::Int64(pad.padId);
    e["padCode"] = pad.padCode;
    e["padName"] = pad.padName;
    e["padGrade"] = pad.padGrade;
    e["expireTime"] = Json::Int64(pad.expireTime);
    // iOS pads go to their own list, but the count and the soonest end below cover both lists.
    d[pad.padType == "ios" ? "iosExpirePadInfos" : "expirePadInfos"].append(e);
    // Zero means no pad so far; it can't be a real end, because the filter let through times after
    // now.
    if (!soonest || pad.expireTime < soonest) soonest = pad.expireTime;
    ++count;
  }
  d["padNum"] = count;
  // Rounds up to whole hours. With 4 h 59 min left, (17,940,000 + 3,599,999) / 3,600,000 gives 5,
  // and a single millisecond gives 1, so a counted pad never shows 0 hours.
  d["surplusHours"] = count ? static_cast<int>((soonest - now + kHourMs - 1) / kHourMs) : 0;
  return reply;
}

// Lists pads whatever their end time, so one that has already ended is still offered for renewal.
EndpointReply SimplePads(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const Pad& pad : state.model.Pads(ctx.session->userId)) {
    if (pad.authStatus == 2) continue;  // shared with the user: not renewable by them
    Json::Value e(Json::objectValue);
    e["idcId"] = 1;
    // The grade is a number here, while ExpiringSoon sends it as text. A grade that doesn't start
    // with a number becomes 0.
    e["padGrade"] = std::atoi(pad.padGrade.c_str());
    e["padId"] = Json::Int64(pad.padId);
    e["isFree"] = 0;
    e["userPadId"] = Json::Int64(pad.padId);
    e["padCode"] = pad.padCode;
    e["padName"] = pad.padName;
    e["padType"] = pad.padType;
    e["romVersion"] = pad.romVersion;
    e["areaNameSet"] = Json::Value(Json::arrayValue);
    reply.data.append(e);
  }
  return reply;
}

Json::Value OrderJson(const DemoOrder& o) {
  Json::Value e(Json::objectValue);
  e["orderId"] = o.orderId;
  e["orderTime"] = Json::Int64(o.orderTime);
  e["orderPrice"] = o.orderPrice;
  // A speed-up order fills the "Acc" fields and an ordinary one the plain fields. A speed-up order
  // with goodsSum 3 is sent as goodsSum 0 and goodsSumAcc 3.
  e["goodsSum"] = o.speedUp ? 0 : o.goodsSum;
  e["goodsSumAcc"] = o.speedUp ? o.goodsSum : 0;
  e["orderStatus"] = o.orderStatus;
  e["orderStatusName"] = o.orderStatusName;
  e["goodsName"] = o.goodsName;
  Json::Value item(Json::objectValue);
  item["orderStatus"] = o.orderStatus;
  item["orderStatusName"] = o.orderStatusName;
  item["padCode"] = o.padCode;
  item["padName"] = o.padCode;
  item["acceleratorName"] = o.speedUp ? o.goodsName : "";
  // Both arrays are created, so the client finds an empty one for the kind that doesn't apply.
  e["orderItems"] = Json::Value(Json::arrayValue);
  e["orderItemsAcc"] = Json::Value(Json::arrayValue);
  e[o.speedUp ? "orderItemsAcc" : "orderItems"].append(item);
  return e;
}

// Returns one page of the user's orders. The client passes the nextCursor of a reply back to get
// the following page, for as long as hasNext is true.
EndpointReply FindOrders(ServiceState& state, const CallContext& ctx) {
  auto cursor = Number(ctx.Param("nextCursor"));
  auto size = Number(ctx.Param("pageSize"));
  // The first page needs a cursor too; a client starts with a value beyond its newest order.
  if (!cursor || *cursor <= 0 || !size || *size <= 0) return Fail(kCodeBadParameter, "nextCursor/pageSize");
  const bool speed = ctx.Param("orderBizTypes") == "9";
  // The size is capped at 100 while still 64 bits wide, so a huge pageSize such as 5,000,000,000
  // can't be cut to a wrong int. Speed-up orders come when orderBizTypes is exactly "9"; other
  // values ask for the ordinary ones.
  const PurchaseStore::OrderPage page =
      state.purchases.Orders(ctx.session->userId, *cursor, static_cast<int>(std::min<int64_t>(*size, 100)), speed);
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["hasNext"] = page.hasNext;
  d["nextCursor"] = Json::Int64(page.nextCursor);
  d["orders"] = Json::Value(Json::arrayValue);
  for (const DemoOrder& o : page.orders) d["orders"].append(OrderJson(o));
  return reply;
}

EndpointReply DeleteOrders(ServiceState& state, const CallContext& ctx) {
  const std::string all = ctx.Param("isAll");
  if (all != "0" && all != "1") return Fail(kCodeBadParameter, "isAll");
  std::vector<std::string> ids;
  std::stringstream in(ctx.Param("orderIds"));
  // Empty pieces are dropped, so "A1,,A2" names two orders and "," names none, which is refused
  // below unless isAll is "1".
  for (std::string id; std::getline(in, id, ',');)
    if (!id.empty()) ids.push_back(id);
  if (all == "0" && ids.empty()) return Fail(kCodeBadParameter, "orderIds");
  // The deletion must stay the first operand: were all == "0" tested first, clearing everything
  // would skip the call. A count of 0 is an error for named orders, while clearing an empty
  // history succeeds. If some of the named orders exist, the request succeeds too.
  if (state.purchases.DeleteOrders(ctx.session->userId, ids, all == "1") == 0 && all == "0")
    return Fail(1106030, "订单不存在");
  return EndpointReply{};
}

Json::Value NoticeJson(const DemoNotice& n) {
  Json::Value e(Json::objectValue);
  // The time of the reply, not a stored one, so the same notice carries a later time on the next
  // call.
  e["createTime"] = Json::Int64(wire::NowMs());
  e["noticeId"] = n.noticeId;
  e["userNoticeId"] = n.userNoticeId;
  e["noticeTitle"] = n.title;
  e["noticeContent"] = n.content;
  e["popStatus"] = "1";
  e["userNoticeStatus"] = n.status;
  return e;
}

// The same notices as NoticeList, but wrapped in an object under "resultInfo" instead of a bare
// array.
EndpointReply NoticePage(ServiceState& state, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["resultInfo"] = Json::Value(Json::arrayValue);
  for (const DemoNotice& n : state.purchases.Notices()) reply.data["resultInfo"].append(NoticeJson(n));
  return reply;
}

// Answers two paths, the information list and the message list, so a change here shows in both.
EndpointReply NoticeList(ServiceState& state, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const DemoNotice& n : state.purchases.Notices()) reply.data.append(NoticeJson(n));
  return reply;
}

EndpointReply UpdateNotice(ServiceState& state, const CallContext& ctx) {
  const std::string kind = ctx.Param("msgType");
  auto ids = Ids(ctx.Param("mgsIds"));
  // Both parameters are checked before the store is touched, so a refused request marks nothing.
  if ((kind != "1" && kind != "3") || !ids) return Fail(kCodeBadParameter, "msgType/mgsIds");
  // A notice has two ids; the flag tells the store which of them the list holds, true for msgType
  // "3" and false for "1".
  state.purchases.MarkNoticesRead(*ids, kind == "3");
  return EndpointReply{};
}

}  // namespace

// Built once, on the first call, and then shared by the requests.
const std::map<std::string, Endpoint>& PurchaseEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {kPathAd, {ModulePictures, true, true}},
      {kPathTreasureInfo, {TreasureInfo, true, true}},
      {kPathTreasureBroadcast, {TreasureBroadcast, true, true}},
      {kPathOpenTreasure, {OpenTreasure, true, true}},
      {kPathPopRecord, {PopRecord, true, true}},
      {kPathFreeSpeedUp, {FreeSpeedUp, true, true}},
      {kPathTakeFreeSpeedUp, {TakeFreeSpeedUp, true, true}},
      {kPathExpiringSoon, {ExpiringSoon, true, true}},
      {kPathSimplePads, {SimplePads, true, true}},
      {kPathFindOrders, {FindOrders, true, true}},
      {kPathDeleteOrders, {DeleteOrders, true, true}},
      {kPathUpdateNotice, {UpdateNotice, true, true}},
      {kPathNoticePage, {NoticePage, true, true}},
      {kPathInformationList, {NoticeList, true, true}},
      {kPathMessageList, {NoticeList, true, true}},
  };
  return table;
}

}  // namespace zu::demo

// The purchase endpoints and pages: orders by cursor and their deletion, the cashier's payment growing a
// pad's time, the gift-box chain, the promotion pictures, the pads ending soon and the notices' read marks.
#include "demoservice/purchase_paths.h"
#include "test_client.h"

namespace zu::demo::test {
namespace {

// Runs the purchase endpoints and the cashier page against a live demo service and checks replies
// as a client sees them. Tests prepare users, pads and orders directly through svc, send requests
// with Call or Pay, and then compare the JSON or the model. Data is for calls that must succeed,
// Code for those where the result code is the point. Steps within a test build on each other, so
// their order matters.
class PurchaseEndpointsTest : public ServiceTest {
 protected:
  // Returns the "data" of a reply and records a failure when the code isn't OK. It doesn't stop
  // the test: without a JSON reply the caller goes on with a null value, so tests check a size
  // before they index.
  Json::Value Data(const GatewayCall& call) {
    auto root = call.Send(svc).Json();
    EXPECT_TRUE(root && (*root)["code"].asInt() == kCodeOk) << call.path;
    return root ? (*root)["data"] : Json::Value();
  }
  // A reply without JSON makes value() throw, which fails the test at once.
  int Code(const GatewayCall& call) { return call.Send(svc).Json().value()["code"].asInt(); }
  // The cashier page takes a plain JSON body that carries the session itself, so this goes around
  // the gateway call the other requests use.
  HttpResult Pay(const std::string& body) {
    return Http("POST", svc.HttpBaseUrl() + kPageCashierPay, {"Content-Type: application/json"}, body);
  }
};

std::vector<std::string> Ids(const Json::Value& data) {
  std::vector<std::string> ids;
  for (const auto& o : data["orders"]) ids.push_back(o["orderId"].asString());
  return ids;
}

TEST_F(PurchaseEndpointsTest, OrdersComeByCursorNewestFirst) {
  for (int i = 1; i <= 5; ++i) {
    DemoOrder o;
    o.userId = user;
    o.orderId = "P" + std::to_string(i);
    o.orderTime = 1000;  // equal times are made distinct: the cursor never skips or repeats one
    svc.Purchases().AddOrder(o);
  }
  DemoOrder speed;
  speed.userId = user;
  speed.orderId = "S1";
  speed.speedUp = true;
  speed.orderTime = 2000;
  svc.Purchases().AddOrder(speed);

  std::vector<std::string> seen;
  // Later than any order time in the test, so the first page starts at the newest order.
  std::string cursor = "9999999999999";
  // Five orders in pages of two need three requests: P5 P4, then P3 P2, then P1. Just the last one
  // reports no next page.
  for (int page = 0; page < 3; ++page) {
    Json::Value d = Data(Call(kPathFindOrders, {{"nextCursor", cursor}, {"pageSize", "2"}}));
    for (const auto& id : Ids(d)) seen.push_back(id);
    EXPECT_EQ(d["hasNext"].asBool(), page < 2);
    cursor = std::to_string(d["nextCursor"].asInt64());
  }
  // S1 is newer than the others yet missing here, because speed-up orders come through their own
  // query.
  EXPECT_EQ(seen, (std::vector<std::string>{"P5", "P4", "P3", "P2", "P1"}));
  Json::Value speedPage =
      Data(Call(kPathFindOrders, {{"nextCursor", "9999999999999"}, {"pageSize", "100"}, {"orderBizTypes", "9"}}));
  EXPECT_EQ(Ids(speedPage), std::vector<std::string>{"S1"});
  EXPECT_EQ(speedPage["orders"][0]["orderItemsAcc"].size(), 1u);

  // A cursor that isn't a number, a page size of 0 and a missing cursor.
  for (const auto& bad : std::vector<std::map<std::string, std::string>>{
           {{"nextCursor", "x"}, {"pageSize", "2"}}, {{"nextCursor", "5"}, {"pageSize", "0"}}, {{"pageSize", "2"}}})
    EXPECT_EQ(Code(Call(kPathFindOrders, bad)), kCodeBadParameter);

  EXPECT_EQ(Code(Call(kPathDeleteOrders, {{"orderIds", "P2"}, {"isAll", "0"}})), kCodeOk);
  // The second deletion finds no P2 any more, which is an error for a named order.
  EXPECT_NE(Code(Call(kPathDeleteOrders, {{"orderIds", "P2"}, {"isAll", "0"}})), kCodeOk);
  EXPECT_EQ(Code(Call(kPathDeleteOrders, {{"orderIds", ""}, {"isAll", "0"}})), kCodeBadParameter);
  EXPECT_EQ(Code(Call(kPathDeleteOrders, {{"orderIds", ""}, {"isAll", "1"}})), kCodeOk);
  // Clearing the records leaves the speed-up orders.
  ASSERT_EQ(svc.Purchases().AllOrders(user).size(), 1u);
  EXPECT_TRUE(svc.Purchases().AllOrders(user)[0].speedUp);
}

TEST_F(PurchaseEndpointsTest, CashierPaymentGrowsThePadsTime) {
  const int64_t padId = svc.Model().AddPads(user, 0, 1)[0];
  Pad pad = *svc.Model().FindPad(padId);
  // Sets the copy and the expected value together; the service sees the new end after UpdatePad.
  const int64_t before = pad.expireTime = 4102444800000LL;  // far ahead: days add to its end
  svc.Model().UpdatePad(pad);
  // A second user with a pad of their own, for the case where the session is valid but the pad
  // belongs to someone else.
  const int64_t other = svc.Model().AddUser("other@example.com", "pw");
  const std::string foreign = svc.Model().FindPad(svc.Model().AddPads(other, 0, 1)[0])->padCode;

  // The days are put in without quotes, so they arrive as a JSON number.
  auto body = [&](const std::string& session, const std::string& code, const std::string& days) {
    return "{\"session\":\"" + session + "\",\"padCode\":\"" + code + "\",\"days\":" + days + "}";
  };
  // One reason for refusal per row: an unknown session, a foreign pad, too few days, too many days
  // and a body that isn't JSON. 0 and 366 must both be refused.
  struct Case {
    std::string body;
    int code;
  } refused[] = {
      {body("nobody", pad.padCode, "30"), kCodeSessionInvalid},
      {body(session.sessionId, foreign, "30"), 1106019},
      {body(session.sessionId, pad.padCode, "0"), kCodeBadParameter},
      {body(session.sessionId, pad.padCode, "366"), kCodeBadParameter},
      {"not json", kCodeBadParameter},
  };
  for (const auto& c : refused) EXPECT_EQ(Pay(c.body).Json().value()["code"].asInt(), c.code) << c.body;
  // Checked after the refused payments and before the good one: none of them may have moved the
  // end.
  EXPECT_EQ(svc.Model().FindPad(padId)->expireTime, before);

  auto paid = Pay(body(session.sessionId, pad.padCode, "30")).Json().value();
  ASSERT_EQ(paid["code"].asInt(), kCodeOk);
  // 30 days are 2,592,000,000 ms, more than a 32-bit int holds, hence the LL.
  EXPECT_EQ(svc.Model().FindPad(padId)->expireTime, before + 30LL * 86400 * 1000);
  Json::Value orders = Data(Call(kPathFindOrders, {{"nextCursor", "9999999999999"}, {"pageSize", "100"}}));
  // Exactly one order, with the id the cashier returned: the refused payments left none behind.
  EXPECT_EQ(Ids(orders), std::vector<std::string>{paid["orderId"].asString()});
  EXPECT_EQ(orders["orders"][0]["orderItems"][0]["padCode"].asString(), pad.padCode);
}

// Follows the chain in a client's order: an unopened box with no coupons, a wrong activity id, the
// right one, and at last the mark that it was shown.
TEST_F(PurchaseEndpointsTest, GiftBoxOpensOnceThroughItsActivity) {
  Json::Value info = Data(Call(kPathTreasureInfo, {{"activityCode", "open_treasure_chest"}}));
  EXPECT_FALSE(info["popped"].asBool());
  EXPECT_EQ(info["couponList"].size(), 0u);
  EXPECT_EQ(info["treasureActivityConfigVo"]["activityId"].asInt(), 57);
  EXPECT_EQ(info["treasureActivityConfigVo"]["openTreasureWay"].asInt(), 1);
  EXPECT_EQ(Code(Call(kPathOpenTreasure, {{"activityId", "58"}})), kCodeBadParameter);
  Json::Value coupons = Data(Call(kPathOpenTreasure, {{"activityId", "57"}}));
  // Must hold before coupons[1], the renewal coupon with goods 12, is read.
  ASSERT_EQ(coupons.size(), 2u);
  EXPECT_EQ(coupons[1]["supportGoods"][0]["goodsId"].asInt(), 12);
  EXPECT_EQ(Data(Call(kPathTreasureBroadcast)).size(), 2u);
  // Called for its check on the result code; the effect shows in the next reply's "popped".
  Data(Call(kPathPopRecord));
  EXPECT_TRUE(Data(Call(kPathTreasureInfo, {{"activityCode", "open_treasure_chest"}}))["popped"].asBool());
}

TEST_F(PurchaseEndpointsTest, PicturesOfAModuleAndTheirFiles) {
  Json::Value pictures = Data(Call(kPathAd, {{"moduleCode", "SBFZLB"}}));
  ASSERT_EQ(pictures.size(), 2u);
  const std::string link = pictures[0]["linkParametersJson"].asString();
  // Without two characters the size - 2 below would wrap around.
  ASSERT_GE(link.size(), 2u);
  EXPECT_EQ(link.front(), '"');
  auto inner = Json::Value();
  Json::Reader().parse(link.substr(1, link.size() - 2), inner);
  EXPECT_EQ(inner["linkType"].asString(), "web");
  EXPECT_EQ(Code(Call(kPathAd, {{"moduleCode", "NOPE"}})), kCodeBadParameter);
  const std::string url = pictures[0]["sevenPictureUrl"].asString();
  // The URL is used as the service sent it, so this also proves that the link leads to a real
  // picture.
  HttpResult png = Http("GET", url, {}, "", svc.CertificateFile());
  EXPECT_EQ(png.status, 200) << url;
  // The eight bytes that open a PNG file. The length is given so that the string holds exactly
  // those eight.
  EXPECT_EQ(png.body.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
}

TEST_F(PurchaseEndpointsTest, PadsEndingWithinADay) {
  const auto ids = svc.Model().AddPads(user, 0, 3);
  const int64_t now = static_cast<int64_t>(std::time(nullptr)) * 1000;
  // One pad inside the window, one three days away and one already ended. The first lies a minute
  // short of five hours, so the hours must be rounded up to give 5, and the time the test takes
  // doesn't change the result.
  const int64_t ends[] = {now + 5 * 3600 * 1000 - 60000, now + 3 * 86400LL * 1000, now - 1000};
  for (int i = 0; i < 3; ++i) {
    Pad p = *svc.Model().FindPad(ids[i]);
    p.expireTime = ends[i];
    svc.Model().UpdatePad(p);
  }
  Json::Value d = Data(Call(kPathExpiringSoon));
  EXPECT_EQ(d["padNum"].asInt(), 1);
  EXPECT_EQ(d["surplusHours"].asInt(), 5);
  ASSERT_EQ(d["expirePadInfos"].size(), 1u);
  // The pad that remains is the first one, so neither the far nor the ended pad was counted in its
  // place.
  EXPECT_EQ(d["expirePadInfos"][0]["padId"].asInt64(), ids[0]);
}

TEST_F(PurchaseEndpointsTest, NoticesAreMarkedReadByEitherId) {
  // Two notices must exist, otherwise the loop at the end would pass without checking anything.
  EXPECT_EQ(Data(Call(kPathNoticePage))["resultInfo"].size(), 2u);
  // Each call marks a different notice, one through each kind of id, so both have to work for the
  // loop below to find the two of them read.
  EXPECT_EQ(Code(Call(kPathUpdateNotice, {{"msgType", "3"}, {"mgsIds", "101"}})), kCodeOk);
  EXPECT_EQ(Code(Call(kPathUpdateNotice, {{"msgType", "1"}, {"mgsIds", "7"}})), kCodeOk);
  EXPECT_EQ(Code(Call(kPathUpdateNotice, {{"msgType", "2"}, {"mgsIds", "7"}})), kCodeBadParameter);
  for (const auto& n : Data(Call(kPathMessageList))) EXPECT_EQ(n["userNoticeStatus"].asInt(), 1);
}

}  // namespace
}  // namespace zu::demo::test

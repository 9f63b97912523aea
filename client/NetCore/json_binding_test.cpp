// Model binding: accepted kinds, defaults and the exact error texts.
#include <gtest/gtest.h>

#include "NetCore/api_models.h"
#include "NetCore/json_binding.h"

namespace {

struct Probe {
  int32_t count = 7;
  int64_t big = 0;
  bool isRead = false;
  std::string padCode = "keep";
  std::vector<int32_t> list = {9};
  ZU_JSON_FIELDS(count, big, isRead, padCode, list)
};

struct Holder {
  std::vector<Probe> list;
  ZU_JSON_FIELDS(list)
};
struct Outer {
  Holder data;
  ZU_JSON_FIELDS(data)
};

std::string ErrorOf(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::runtime_error& ex) {
    return ex.what();
  }
  return "no error";
}

}  // namespace

TEST(JsonBinding, AcceptedValuesAndDefaults) {
  Probe p = jb::FromJsonText<Probe>(R"({"count":null,"big":3000000000,"isRead":2,"list":[]})");
  EXPECT_EQ(p.count, 7);  // null keeps the member
  EXPECT_EQ(p.big, 3000000000LL);
  EXPECT_TRUE(p.isRead);
  EXPECT_EQ(p.padCode, "keep");  // missing keeps the member
  EXPECT_TRUE(p.list.empty());
  PadGradeCount g = jb::FromJsonText<PadGradeCount>(R"({"svipCount":2})");
  EXPECT_EQ(g.svipCount, 2);
  EXPECT_EQ(g.vipCount + g.gvipCount + g.kvipCount, 0);
  GoodsItem goods = jb::FromJsonText<GoodsItem>(R"({"goodsId":4})");
  EXPECT_TRUE(goods.usableCouponList.empty());
  IosBuyCheck ios = jb::FromJsonText<IosBuyCheck>(R"({"buyStatus":65537})");
  EXPECT_EQ(ios.buyStatus, 1);  // low 16 bits
}

TEST(JsonBinding, ErrorTextsNameThePath) {
  struct Case {
    std::function<void()> fn;
    const char* text;
  } cases[] = {
      {[] { jb::FromJsonText<Probe>(R"({"count":"3"})"); }, "type unmatch[count]"},
      {[] { jb::FromJsonText<Probe>(R"({"count":3000000000})"); }, "type unmatch[count]"},
      {[] { jb::FromJsonText<Probe>(R"({"isRead":"1"})"); }, "wish bool, but not bool or int[isRead]"},
      {[] { jb::FromJsonText<Probe>(R"({"list":["a"]})"); }, "type unmatch[list[0].]"},
      {[] { jb::FromJsonText<Probe>(R"({"list":{}})"); }, "type unmatch[list]"},
      {[] { jb::FromJsonText<Outer>(R"({"data":{"list":[{},{},{},{"padCode":5}]}})"); },
       "type unmatch[data.list[3].padCode]"},
      {[] { jb::FromJsonText<GoodsItem>(R"({"usableCouponList":[{"couponMoney":5}]})"); },
       "type unmatch[usableCouponList[0].couponMoney]"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.fn), c.text);
  std::string bad = ErrorOf([] { jb::FromJsonText<std::vector<int32_t>>("[1,2"); });
  EXPECT_EQ(bad.rfind("Parse json string fail. err=", 0), 0u) << bad;
  EXPECT_NE(bad.find(". offset="), std::string::npos);
  std::string file = ErrorOf([] { jb::JsonDocument::FromFile("/nonexistent/x.json"); });
  EXPECT_EQ(file, "Open file[/nonexistent/x.json] fail.");
}

TEST(JsonBinding, MembersBeforeAFailureKeepTheirValues) {
  Probe p;
  EXPECT_THROW(jb::DecodeText(R"({"count":5,"big":"x"})", p), std::runtime_error);
  EXPECT_EQ(p.count, 5);
}

#include "json_read.h"

#include <gtest/gtest.h>

#include "json_text.h"

namespace {

Json::Value Parse(const std::string& text) {
  Json::Value v;
  EXPECT_TRUE(util::ParseJson(text, v)) << text;
  return v;
}

// Each value as the member "v" of an object, read by every reader with a default of its own.
TEST(JsonReadTest, EachReaderGivesItsTypeOrTheDefault) {
  struct {
    const char* value;
    int asInt;
    long long asInt64;
    unsigned asUInt;
    bool asBool;
    const char* asString;
    int intOrText;
    long long int64OrText;
  } cases[] = {
      {"7", 7, 7, 7, true, "d", 7, 7},
      {"-7", -7, -7, 9, true, "d", -7, -7},
      {"0", 0, 0, 0, false, "d", 0, 0},
      {"2.9", 2, 2, 2, true, "d", 2, 2},
      {"2147483648", -1, 2147483648LL, 2147483648U, true, "d", -1, 2147483648LL},
      {"-2147483649", -1, -2147483649LL, 9, true, "d", -1, -2147483649LL},
      {"9223372036854775807", -1, 9223372036854775807LL, 9, true, "d", -1, 9223372036854775807LL},
      {"18446744073709551615", -1, -1, 9, true, "d", -1, -1},
      {"1e300", -1, -1, 9, true, "d", -1, -1},
      {"-1e300", -1, -1, 9, true, "d", -1, -1},
      {"true", -1, -1, 9, true, "d", -1, -1},
      {"false", -1, -1, 9, false, "d", -1, -1},
      {"null", -1, -1, 9, true, "d", -1, -1},
      {"\"12\"", -1, -1, 9, true, "12", 12, 12},
      {"\"-12\"", -1, -1, 9, true, "-12", -12, -12},
      {"\"true\"", -1, -1, 9, true, "true", -1, -1},
      {"\"12x\"", -1, -1, 9, true, "12x", -1, -1},
      {"\" 12\"", -1, -1, 9, true, " 12", -1, -1},
      {"\"\"", -1, -1, 9, true, "", -1, -1},
      {"\"-\"", -1, -1, 9, true, "-", -1, -1},
      {"\"99999999999\"", -1, -1, 9, true, "99999999999", -1, 99999999999LL},
      {"\"99999999999999999999999\"", -1, -1, 9, true, "99999999999999999999999", -1, -1},
      {"[1]", -1, -1, 9, true, "d", -1, -1},
      {"{\"a\":1}", -1, -1, 9, true, "d", -1, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    const Json::Value obj = Parse(std::string("{\"v\":") + c.value + "}");
    EXPECT_EQ(util::json::Int(obj, "v", -1), c.asInt);
    EXPECT_EQ(util::json::Int64(obj, "v", -1), c.asInt64);
    EXPECT_EQ(util::json::UInt(obj, "v", 9), c.asUInt);
    EXPECT_EQ(util::json::Bool(obj, "v", true), c.asBool);
    EXPECT_EQ(util::json::String(obj, "v", "d"), c.asString);
    EXPECT_EQ(util::json::IntOrText(obj, "v", -1), c.intOrText);
    EXPECT_EQ(util::json::Int64OrText(obj, "v", -1), c.int64OrText);
  }
}

TEST(JsonReadTest, AMissingMemberOrAContainerOfAnotherKindGivesTheDefault) {
  for (const char* text : {"{}", "[1,2]", "\"v\"", "3", "null"}) {
    SCOPED_TRACE(text);
    const Json::Value root = Parse(text);
    EXPECT_EQ(util::json::Int(root, "v", 5), 5);
    EXPECT_EQ(util::json::String(root, "v", "d"), "d");
    EXPECT_TRUE(util::json::Bool(root, "v", true));
    EXPECT_EQ(util::json::Double(root, "v", 1.5), 1.5);
    EXPECT_TRUE(util::json::Member(root, "v").isNull());
  }
  EXPECT_EQ(util::json::Double(Parse("{\"v\":2.5}"), "v", 0), 2.5);
  EXPECT_EQ(util::json::Double(Parse("{\"v\":\"2.5\"}"), "v", 0), 0);
}

}  // namespace

// The engine stand-in's own pieces: the script-value model's JSON, the text
// encoders and the command line.
#include <gtest/gtest.h>

#include "cef/app.h"
#include "json.h"
#include "utf.h"

namespace {

std::string RoundTrip(const std::string& text) {
  std::string error;
  auto value = zu::cef::JsonParse(text, &error);
  if (!value) return "parse error: " + error;
  return zu::cef::JsonStringify(value, &error).value_or("(none)");
}

TEST(EngineJson, ParseAndStringifyKeepScriptSemantics) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"b":1,"a":[true,null,"x"]})", R"({"b":1,"a":[true,null,"x"]})"},  // member order kept
      {R"({"n":1.0,"d":0.1,"big":1e21})", R"({"n":1,"d":0.1,"big":1e21})"},
      {R"("\u4e2d\n")", "\"中\\n\""},
      {"5", "5"},
      {"", "parse error: Unexpected end of JSON input"},
      {"{\"a\":", "parse error: Unexpected end of JSON input"},
      {"{} x", "parse error: Unexpected token in JSON at position 3"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RoundTrip(in), out) << in;
}

TEST(EngineJson, ValuesWithoutJsonFormAreLeftOutOrNull) {
  auto object = CefV8Value::CreateObject();
  object->SetValue("u", CefV8Value::CreateUndefined());
  auto array = CefV8Value::CreateArray(2);
  array->SetValue(0, CefV8Value::CreateDouble(2.5));
  object->SetValue("list", array);
  std::string error;
  EXPECT_EQ(zu::cef::JsonStringify(object, &error).value_or(""), R"({"list":[2.5,null]})");
  EXPECT_FALSE(zu::cef::JsonStringify(CefV8Value::CreateUndefined(), &error).has_value());

  object->SetValue("self", object);  // circular
  EXPECT_FALSE(zu::cef::JsonStringify(object, &error).has_value());
  EXPECT_EQ(error, "Converting circular structure to JSON");
  object->DeleteValue("self");
}

TEST(EngineText, EncodersAndWideText) {
  const std::string html = "<h2>a b</h2>";
  const std::string b64 = CefBase64Encode(html.data(), html.size()).ToString();
  EXPECT_EQ(b64, "PGgyPmEgYjwvaDI+");
  EXPECT_EQ(CefURIEncode(b64, false).ToString(), "PGgyPmEgYjwvaDI%2B");
  EXPECT_EQ(CefURIEncode("a b", false).ToString(), "a%20b");
  EXPECT_EQ(CefURIEncode("a b", true).ToString(), "a+b");
  bool ok = false;
  EXPECT_EQ(zu::cef::Base64Decode(CefURIDecode(CefURIEncode(b64, false)).ToString(), &ok), html);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CefString(L"函数").ToString(), "函数");
  EXPECT_EQ(CefString("\xE5\x87").ToWString(), L"\uFFFD");  // truncated sequence
}

TEST(EngineCommandLine, LaterValueOfASwitchWins) {
  CefCommandLine line;
  line.AppendSwitch("disable-gpu");
  line.AppendSwitchWithValue("--disable-features", "A");
  line.AppendSwitchWithValue("--disable-features", "B");
  EXPECT_TRUE(line.HasSwitch("--disable-gpu"));
  EXPECT_EQ(line.GetSwitchValue("disable-features").ToString(), "B");
  EXPECT_EQ(line.GetSwitches().size(), 2u);
}

}  // namespace

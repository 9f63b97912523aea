// The engine's own pieces: the extension script's native declarations, the
// text encoders and the command line.
#include <gtest/gtest.h>

#include "cef/app.h"
#include "extension_script.h"
#include "utf.h"

namespace {

// Each declaration is cut from its keyword through the semicolon, with text around it kept: the
// second case leaves just the space between its last two declarations. Its repeated name is listed
// once, in order of first appearance. The third case has no name or parameter list after the
// words, so nothing is cut.
TEST(EngineExtension, NativeDeclarationsLeaveTheScriptAndBindTheirNames) {
  const struct {
    const char* code;
    std::vector<std::string> natives;
    const char* body;
  } cases[] = {
      {"var X = {}; X.f = function(a) { native function call(a, b); return call(a); };",
       {"call"},
       "var X = {}; X.f = function(a) {  return call(a); };"},
      {"native function a();native  function b (x) ; native function a(y);", {"a", "b"}, " "},
      {"var nativeFunction = 1; // native function\n", {}, "var nativeFunction = 1; // native function\n"},
  };
  for (const auto& c : cases) {
    const auto prepared = zu::cef::PrepareExtension(c.code);
    EXPECT_EQ(prepared.natives, c.natives) << c.code;
    EXPECT_EQ(prepared.body, c.body) << c.code;
  }
}

TEST(EngineText, EncodersAndWideText) {
  const std::string html = "<h2>a b</h2>";
  const std::string b64 = CefBase64Encode(html.data(), html.size()).ToString();
  // Twelve input bytes give sixteen characters without padding, and the last is a plus sign, which
  // the next check needs escaped because form decoding would read it as a space.
  EXPECT_EQ(b64, "PGgyPmEgYjwvaDI+");
  EXPECT_EQ(CefURIEncode(b64, false).ToString(), "PGgyPmEgYjwvaDI%2B");
  EXPECT_EQ(CefURIEncode("a b", false).ToString(), "a%20b");
  EXPECT_EQ(CefURIEncode("a b", true).ToString(), "a+b");
  bool ok = false;
  EXPECT_EQ(zu::cef::Base64Decode(CefURIDecode(CefURIEncode(b64, false)).ToString(), &ok), html);
  EXPECT_TRUE(ok);
  EXPECT_EQ(CefString(L"函数").ToString(), "函数");
  // Two bytes of a three-byte character give one replacement character, not one per byte.
  EXPECT_EQ(CefString("\xE5\x87").ToWString(), L"\uFFFD");  // truncated sequence
}

TEST(EngineCommandLine, LaterValueOfASwitchWins) {
  CefCommandLine line;
  line.AppendSwitch("disable-gpu");
  line.AppendSwitchWithValue("--disable-features", "A");
  line.AppendSwitchWithValue("--disable-features", "B");
  EXPECT_TRUE(line.HasSwitch("--disable-gpu"));
  EXPECT_EQ(line.GetSwitchValue("disable-features").ToString(), "B");
  // Leading dashes are not part of the name, so three appends leave two switches.
  EXPECT_EQ(line.GetSwitches().size(), 2u);
}

}  // namespace

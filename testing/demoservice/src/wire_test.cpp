/*
 * Checks how the demo service's wire helpers decode percent escapes, turn a query into ordered
 * pairs and split a request target.
 */
#include "wire.h"

#include <gtest/gtest.h>

namespace zu::demo::wire {

TEST(WireTest, PercentDecodingKeepsPlusOutsideFormTexts) {
  struct Case {
    const char* in;
    bool plusAsSpace;
    const char* out;
  } cases[] = {
      {"a%2Bb+c", false, "a+b+c"},  // Base64 in a URL, encoded or not
      {"a%2Bb+c", true, "a+b c"},   // form text
      {"%E4%B8%AD", false, "\xE4\xB8\xAD"},
      {"100%", false, "100%"},  // a lone percent stays
      {"%zz%4", false, "%zz%4"},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.in, c.plusAsSpace), c.out) << c.in;
}

TEST(WireTest, QueryPairsAreDecodedAndOrderedForSigning) {
  // Pairs are split before decoding, so the escaped "=" stays inside the key "k="; the empty piece
  // between "&&" adds nothing.
  auto map = QueryMap("b=2&a=1&&empty=&k%3D=v%26", false);
  EXPECT_EQ(Concat(map), "a1b2emptyk=v&");
  EXPECT_EQ(TargetPath("/x/y?a=1"), "/x/y");
  EXPECT_EQ(TargetQuery("/x/y"), "");
}

}  // namespace zu::demo::wire

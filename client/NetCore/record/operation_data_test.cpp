// The request record.
#include <gtest/gtest.h>

#include <cstdint>
#include <typeinfo>
#include <vector>

#include "NetCore/record/operation_data.h"

TEST(OperationData, FreshRecordDefaultsAndParams) {
  OPERATION_DATA r(nullptr);
  EXPECT_TRUE(r.newApi && r.encrypt && r.post && r.parse && r.useEncryptKey && r.keepFlag);
  EXPECT_FALSE(r.noParse || r.retried || r.altEndpoint);
  EXPECT_EQ(r.timeoutSeconds, 60);
  EXPECT_EQ(r.paramCount, 0);
  EXPECT_TRUE(r.result.IsNull());
  r.timeoutSeconds = 0;
  EXPECT_EQ(r.EffectiveTimeout(), 30);
  r.timeoutSeconds = -4;
  EXPECT_EQ(r.EffectiveTimeout(), 30);
  for (int i = 0; i < 16; ++i) EXPECT_TRUE(r.AddParam("k" + std::to_string(i), "v"));
  EXPECT_FALSE(r.AddParam("k16", "v"));  // nothing past the array
  EXPECT_EQ(r.paramCount, 32);
  r.result = std::vector<int64_t>{1, 2};
  EXPECT_THROW(r.result.AnyCast<int>(), std::bad_cast);
}

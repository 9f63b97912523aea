// The shared request builders: what each one sends, in which order, with which context and on which pool.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/request_adapter.h"
#include "NetCore/result_records.h"

namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Installs a sink that catches what a builder hands over. Records and secondaries grow together,
// so entry i of one belongs to entry i of the other; clear both or neither.
class SharedBuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink takes ownership: the raw pointer goes straight into a unique_ptr, so a record is
    // freed when the vector is cleared or the fixture ends. The lambda holds this, which is why
    // TearDown has to take the sink out before the fixture is destroyed.
    RequestAdapter::SetSink([this](OPERATION_DATA* r, bool secondary) {
      records.emplace_back(r);
      secondaries.push_back(secondary);
    });
  }
  void TearDown() override {
    RequestAdapter::SetSink(nullptr);
    // The grade source and the user record outlive a test, so both go back to empty; otherwise the
    // fallback test and the no-avatar check would depend on what ran before them.
    RequestAdapter::SetGradeSource(nullptr);
    CDataManager::Instance()->SetUserRecord(UserRecord());
  }
  static Pairs Params(const OPERATION_DATA& r) {
    Pairs out;
    // Params lie flat as key, value, key, value. With paramCount 4 the loop reads pairs at 0 and
    // 2; a last key without a value would be left out.
    for (int p = 0; p + 1 < r.paramCount; p += 2) out.emplace_back(r.params[p], r.params[p + 1]);
    return out;
  }
  std::vector<std::unique_ptr<OPERATION_DATA>> records;
  std::vector<bool> secondaries;
};

HWND const kWindow = reinterpret_cast<HWND>(0x77);

TEST_F(SharedBuilderTest, EachBuilderSendsItsTypeBodyContextAndPool) {
  // This list differs from the fallback 1,2,3,4,5,6,7 checked further down, so the two rows with
  // supportPadGrades pass only when the registered source is asked.
  RequestAdapter::SetGradeSource([] { return std::string("1,2,3,5,6,7,9"); });
  struct Case {
    const char* name;
    std::function<int()> build;
    int type;
    Pairs params;
    bool secondary;
    // The first row's group id, 5000000000, does not fit in 32 bits, so a narrowing on the way to
    // ctx[0] would show.
    int64_t ctx0;
    std::string text0;
  };
  const std::vector<Case> cases = {
      {"delete group",
       [] { return RequestAdapter::ReqDeleteGroup(kWindow, 5000000000LL); },
       kReqDeleteGroup,
       {{"groupId", "5000000000"}},
       false,
       5000000000LL,
       ""},
      {"preview details",
       [] { return RequestAdapter::ReqPreviewUp(kWindow, "AC1", -3); },
       kReqPreviewUp,
       {{"padCode", "AC1"}, {"supportExpendTime", "true"}, {"supportMac", "true"}},
       false,
       -3,
       ""},
      {"expiring pads",
       [] { return RequestAdapter::ReqExpirePadList(kWindow); },
       kReqExpirePadList,
       {{"padType", "ALL"}},
       true,
       4,
       ""},
      {"statistics",
       [] { return RequestAdapter::MakePadListParams(kWindow); },
       kReqPadStatistic,
       {{"groupId", "-1"}, {"supportKvip", "true"}, {"supportMac", "true"}, {"supportPadGrades", "1,2,3,5,6,7,9"}},
       true,
       0,
       ""},
      {"renew list",
       [] { return RequestAdapter::MakePadListParamsAll(kWindow); },
       kReqRenewPadList,
       {{"padType", "ALL"}, {"supportKvip", "true"}, {"supportMac", "true"}, {"supportPadGrades", "1,2,3,5,6,7,9"}},
       false,
       0,
       ""},
      {"user info", [] { return RequestAdapter::ReqUserInfo(kWindow, "timer"); }, kReqUserInfo, {}, true, 0, "timer"},
      {"grade icons", [] { return RequestAdapter::ReqGradeIcons(); }, kReqPadGradeIcon, {}, true, 0, ""},
      {"support check",
       [] { return RequestAdapter::ReqCheckSupportMac(kWindow, "AC2"); },
       kReqCheckSupportMac,
       {},
       false,
       0,
       "AC2"},
      {"assets", [] { return RequestAdapter::ReqUserAssets(kWindow); }, kReqUserAssets, {}, false, 0, ""},
      {"phone model",
       [] { return RequestAdapter::ReqPadModelInfo(kWindow, 42); },
       kReqPadModelInfo,
       {{"padIds", "42"}},
       true,
       0,
       ""},
      {"logout", [] { return RequestAdapter::ReqLogout(kWindow); }, kReqLogout, {}, false, 0, ""},
      {"cloud disk", [] { return RequestAdapter::ReqPanConfig(kWindow); }, kReqPanConfig, {}, false, 1, ""},
      {"system config", [] { return RequestAdapter::ReqSysConfig(kWindow, 2); }, kReqSysConfig, {}, false, 2, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Emptied per row so that records[0] is this row's record and the size check catches a builder
    // that sends nothing or sends twice.
    records.clear();
    secondaries.clear();
    ASSERT_EQ(c.build(), 0);
    ASSERT_EQ(records.size(), 1u);
    const OPERATION_DATA& r = *records[0];
    EXPECT_EQ(r.requestType, c.type);
    EXPECT_EQ(Params(r), c.params);
    EXPECT_EQ(secondaries[0], c.secondary);
    EXPECT_EQ(r.ctx[0], c.ctx0);
    EXPECT_EQ(r.ctxText[0], c.text0);
    // The grade icon builder takes no window, so its record must carry a null one.
    EXPECT_EQ(r.hwnd, c.type == kReqPadGradeIcon ? nullptr : kWindow);
  }
}

TEST_F(SharedBuilderTest, ResultHoldersArePresetForTheParsersThatFillThem) {
  RequestAdapter::ReqUserInfo(kWindow, "");
  RequestAdapter::ReqPadModelInfo(kWindow, 1);
  RequestAdapter::ReqPanConfig(kWindow);
  ASSERT_EQ(records.size(), 3u);
  // The indexes follow the order of the three calls above. The check is on the type held, before
  // any reply: the third holder keeps a pointer to a CloudDiskEntrance, not the record itself.
  EXPECT_TRUE(records[0]->result.IsType<LoginRespParam::UserLoginsResp>());
  EXPECT_TRUE(records[1]->result.IsType<PadDevicePhoneInfo>());
  EXPECT_TRUE(records[2]->result.IsType<CloudDiskEntrance*>());
}

TEST_F(SharedBuilderTest, GradesFallBackToTheKnownAndroidListWithoutARegisteredOne) {
  RequestAdapter::MakePadListParams(kWindow);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(Params(*records[0]).back(), (std::pair<std::string, std::string>{"supportPadGrades", "1,2,3,4,5,6,7"}));
}

TEST_F(SharedBuilderTest, TheAvatarIsFetchedFromItsAddressOnlyWhenTheUserHasOne) {
  // With the empty user record there is no picture address: the builder answers -1 and hands
  // nothing to the sink.
  EXPECT_EQ(RequestAdapter::ReqUserAvatar(kWindow), -1);
  EXPECT_TRUE(records.empty());
  UserRecord user;
  user.imageUrl = "https://img.test/head.png";
  CDataManager::Instance()->SetUserRecord(user);
  ASSERT_EQ(RequestAdapter::ReqUserAvatar(kWindow), 0);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->requestType, kReqHeadImage);
  EXPECT_EQ(records[0]->fullUrl, "https://img.test/head.png");
  // Saved to the user's picture file, not read as a reply.
  EXPECT_TRUE(records[0]->noParse);
  EXPECT_FALSE(records[0]->post);
}

}  // namespace

// Pad store: replace by id, ordered insert, lookups, sorts and templates.
#include <gtest/gtest.h>

#include "PadStore/pad_data_manager.h"

namespace {

PadInfo Pad(int64_t id, const std::string& name, const std::string& code = "") {
  PadInfo p;
  p.padId = id;
  p.padName = name;
  p.padCode = code.empty() ? "AC" + std::to_string(id) : code;
  return p;
}

class PadStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    S()->Clear();
    S()->ClearGroups();
    S()->ClearTemplates();
  }
  static PadDataManager* S() { return PadDataManager::Instance(); }
};

}  // namespace

TEST_F(PadStoreTest, AddReplacesByIdAndKeepsNameOrder) {
  S()->AddPad(5, Pad(1, "b"));
  S()->AddPad(5, Pad(2, "d"));
  S()->AddPad(5, Pad(3, "c"));
  S()->AddPad(5, Pad(2, "a"));  // same id: replaced in place
  std::vector<PadInfo> pads;
  S()->GetGroupPads(pads, 5);
  ASSERT_EQ(pads.size(), 3u);
  EXPECT_EQ(pads[0].padName, "b");
  EXPECT_EQ(pads[1].padName, "c");
  EXPECT_EQ(pads[2].padName, "a");
  EXPECT_EQ(S()->GetGroupSize(7), 0);
  S()->AddPad(7, Pad(9, "z"));
  EXPECT_EQ(S()->GetPadCount(), 4);
  PadInfo out;
  EXPECT_EQ(S()->GetPadByCode(out, ""), -1);
  EXPECT_EQ(S()->GetPadByCode(out, "AC9"), 0);
  EXPECT_EQ(out.padName, "z");
  EXPECT_EQ(S()->GetPadById(out, -1), -1);
  EXPECT_EQ(S()->GetPadById(out, 42), -1);
}

TEST_F(PadStoreTest, StatusUpdatesSortsAndConnectFlags) {
  PadInfo a = Pad(1, "a");
  a.expireTime = 300;
  PadInfo b = Pad(2, "b");
  b.expireTime = 100;
  b.authStatus = "2";
  b.authExpireTime = 500;  // granted: sorts by the grant expiry
  S()->AddPad(1, a);
  S()->AddPad(1, b);
  S()->SortGroupPads(1, 2);
  std::vector<PadInfo> pads;
  S()->GetGroupPads(pads, 1);
  EXPECT_EQ(pads[0].padId, 1);
  S()->SortGroupPads(1, 0);
  S()->SortGroupPads(1, 4);
  S()->GetGroupPads(pads, 1);
  EXPECT_EQ(pads[0].padName, "b");
  S()->SetTaskStatus(1, 6);
  S()->SetTaskStatus(2, 3);
  S()->GetPadById(a, 1);
  S()->GetPadById(b, 2);
  EXPECT_EQ(a.taskStatus, 0);
  EXPECT_EQ(b.taskStatus, 3);
  std::vector<int64_t> ids;
  S()->GetUnconnectedPadIds(ids);
  EXPECT_EQ(ids.size(), 2u);
  S()->SetConnectLoaded(1, true);
  S()->GetUnconnectedPadIds(ids);
  EXPECT_EQ(ids, std::vector<int64_t>{2});
  S()->AddGroup({1, "one", 2});
  EXPECT_EQ(S()->GetGroupPadCount(1), 2);
  EXPECT_EQ(S()->GetGroupPadCount(3), 0);
}

TEST_F(PadStoreTest, TemplatesAreOwned) {
  auto* t = new PadTemplateInfo();
  t->id = 4;
  S()->AddTemplate(t);
  S()->AddTemplate(nullptr);
  auto* bad = new PadTemplateInfo();  // negative id: refused and freed
  S()->AddTemplate(bad);
  std::vector<PadTemplateInfo*> out;
  S()->GetTemplates(out);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(S()->FindTemplate(4), t);
  EXPECT_EQ(S()->FindTemplate(-1), nullptr);
  S()->ClearTemplates();
  S()->GetTemplates(out);
  EXPECT_TRUE(out.empty());
}

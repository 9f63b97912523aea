// The device area's rules that need no window: paging, play checks, grades,
// request builders, the checked-pad limit, the pad orders and the play
// windows' hooks.
#include <memory>
#include <vector>

#include <gtest/gtest.h>
#include <json/json.h>

#include "RequestRecord/operation_data.h"
#include "devicelist/list_paging.h"
#include "devicelist/pad_center_req_adapter.h"
#include "devicelist/name_filter.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_grades.h"
#include "devicelist/pad_marks.h"
#include "devicelist/checked_pad_list.h"
#include "devicelist/pad_selection.h"
#include "devicelist/play_checks.h"
#include "devicelist/play_hooks.h"
#include "devicelist/select_all_report.h"
#include "PadStore/pad_data_manager.h"
#include "Util/json_text.h"
#include "Util/report.h"
#include "Util/sys_info.h"

namespace {

TEST(ListPaging, RowsPerPageAndPagesFromTheListHeight) {
  struct Case {
    int height, pads, page;
    bool pagerShown;
    int rows, pages, first, last;
    bool pager;
  };
  const Case cases[] = {
      {440, 25, 3, false, 9, 3, 18, 25, true},   // the pager takes its room: (440 - 40 - 34) / 40
      {440, 10, 1, false, 10, 1, 0, 10, false},  // ten fit: no pager, one page
      {440, 25, 1, true, 10, 3, 0, 10, true},    // the pager already shown is inside the height
      {440, 0, 1, false, 10, 1, 0, 0, false},
      {70, 5, 1, false, 1, 5, 0, 1, true},  // shorter than two rows: one row a page
      {0, 5, 2, false, 1, 5, 1, 2, true},
      {440, 25, 9, false, 9, 3, 18, 25, true},  // a page past the end is the last
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.height << " px, " << c.pads << " pads, page " << c.page);
    const devlist::ListPage p = devlist::ComputeListPage(c.height, 40, 34, c.pads, c.pagerShown, c.page);
    EXPECT_EQ(p.rowsPerPage, c.rows);
    EXPECT_EQ(p.pages, c.pages);
    EXPECT_EQ(p.first, c.first);
    EXPECT_EQ(p.last, c.last);
    EXPECT_EQ(p.showPager, c.pager);
  }
  EXPECT_EQ(devlist::ClampPage(0, 3), 1);
  EXPECT_EQ(devlist::ClampPage(-4, 3), 1);
  EXPECT_EQ(devlist::ClampPage(7, 3), 3);
}

TEST(PlayChecks, VerdictsInTheirOrder) {
  PadInfo pad;
  pad.expireTime = 1000;
  devlist::PlayContext base;
  base.serverTimeMs = 1000;
  base.availableGiB = 2.0;  // 500 pads
  struct Case {
    const char* what;
    devlist::PlayContext context;
    bool found;
    int64_t expiry;
    devlist::PlayVerdict verdict;
  };
  auto with = [&](auto change) {
    devlist::PlayContext c = base;
    change(c);
    return c;
  };
  const Case cases[] = {
      {"expiry equal to the server time still plays", base, true, 1000, devlist::PlayVerdict::kPlay},
      {"expired", base, true, 999, devlist::PlayVerdict::kExpired},
      {"not in the store", base, false, 1000, devlist::PlayVerdict::kNotFound},
      {"play management busy", with([](auto& c) { c.playBusy = true; }), true, 999, devlist::PlayVerdict::kBusy},
      {"sync mode without a checked pad", with([](auto& c) { c.syncMode = true; }), true, 1000,
       devlist::PlayVerdict::kSyncNoneChecked},
      {"sync mode at the memory limit", with([](auto& c) {
         c.syncMode = true;
         c.checkedCount = 500;
       }),
       true, 1000, devlist::PlayVerdict::kPlay},
      {"sync mode over the memory limit", with([](auto& c) {
         c.syncMode = true;
         c.checkedCount = 501;
       }),
       true, 1000, devlist::PlayVerdict::kTooManyForMemory},
      {"sync play already started", with([](auto& c) {
         c.syncMode = true;
         c.syncStarted = true;
         c.checkedCount = 900;
       }),
       true, 1000, devlist::PlayVerdict::kPlay},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    pad.expireTime = c.expiry;
    EXPECT_EQ(devlist::CheckPlay(c.found ? &pad : nullptr, c.context), c.verdict);
  }
  EXPECT_EQ(devlist::SyncPlayLimit(1.0), 250);
  EXPECT_EQ(devlist::SyncPlayLimit(1.999), 499);
  EXPECT_EQ(devlist::SyncPlayLimit(0), 0);
}

TEST(AreaMessages, PadIdTextsAndTheDeepRestartForward) {
  const std::pair<std::string, int64_t> ids[] = {
      {"42", 42}, {"5000000000", 5000000000LL}, {"", 0}, {"12x", 0}, {"x12", 0}, {"99999999999999999999", 0},
  };
  for (const auto& [text, id] : ids) EXPECT_EQ(PadIdOfText(text), id) << text;
  struct Case {
    std::string ids, receipt, json;
  };
  const Case cases[] = {
      {"d1,d2", "r1", "{\"depthInfoIds\":\"d1,d2\"}"},
      {"", "r1", "{\"migrationReceipt\":\"r1\"}"},
      {"d1", "", "{\"depthInfoIds\":\"d1\"}"},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string sent = DeepRestartForward(c.ids, c.receipt);
    if (!sent.empty() && sent.back() == '\n') sent.pop_back();
    EXPECT_EQ(sent, c.json) << c.ids << "/" << c.receipt;
  }
}

TEST(NameFilter, TypedNamesKeepTheirLimits) {
  const std::wstring cjk26(26, L'\u4E2D');  // 52 units: one over the limit
  const std::pair<std::wstring, std::wstring> cases[] = {
      {L"Pad-01", L"Pad-01"},
      {L"Pad?", L"Pad"},  // a refused last character is taken back
      {L"Pad\t", L"Pad"},
      {L"/", L""},       // alone it leaves nothing
      {L"a|b", L"a|b"},  // only the character just typed is tested
      {L"Work team!", L"Work team!"},
      {cjk26, std::wstring(25, L'\u4E2D')},  // a CJK character counts 2 of the 50
      {std::wstring(51, L'x'), std::wstring(50, L'x')},
  };
  for (const auto& [typed, kept] : cases) EXPECT_EQ(devlist::FilterTypedName(typed), kept);
}

TEST(PadMarks, PicturesOfEachMarkType) {
  using devlist::TileMarkPicture;
  struct Case {
    int type;
    bool macro, small, ios;
    const wchar_t* tile;
  };
  const Case cases[] = {
      {devlist::kMarkSuccess, false, false, false, L"MainUI/img/p-sync-succ-max.png"},
      {devlist::kMarkSuccess, true, true, false, L"MainUI/img/p-macro-succ-min.png"},
      {devlist::kMarkFailed, false, true, false, L"MainUI/img/p-sync-failed-min.png"},
      {devlist::kMarkDisabled, true, false, false, L"MainUI/img/p-macro-dis-max.png"},
      {devlist::kMarkDisabled, false, false, false, L""},  // a disabled sync pad shows nothing
      {devlist::kMarkDisabled, false, false, true, L"MainUI/img/ios-reboot-max.png"},
      {devlist::kMarkRestarting, false, true, false, L"MainUI/img/ios-reboot-min.png"},
      {4, false, false, false, L""},
      {devlist::kMarkNone, true, false, false, L""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(TileMarkPicture(c.type, c.macro, c.small, c.ios), c.tile) << c.type << c.macro << c.small << c.ios;
  EXPECT_EQ(devlist::RowMarkPicture(devlist::kMarkSuccess, true), L"MainUI/img/list-macro-succ.png");
  EXPECT_EQ(devlist::RowMarkPicture(devlist::kMarkFailed, false), L"MainUI/img/p-sync-failed-max.png");
  EXPECT_EQ(devlist::RowMarkPicture(devlist::kMarkNone, false), L"");
  EXPECT_EQ(devlist::MarkOfConnectState(0), devlist::kMarkSuccess);
  EXPECT_EQ(devlist::MarkOfConnectState(1), devlist::kMarkFailed);
}

TEST(PadGrades, AndroidListAndGradeNames) {
  EXPECT_EQ(devlist::AndroidGrades({}, ""), "1,2,3,4,5,6,7");
  EXPECT_EQ(devlist::AndroidGrades({}, "1,2"), "1,2");
  EXPECT_EQ(devlist::AndroidGrades({"4"}, ""), "1,2,3,4,5,6,7");
  EXPECT_EQ(devlist::AndroidGrades({"", "3"}, ""), "1,2,3,5,6,7");
  EXPECT_EQ(devlist::CheckedGradeText("1,2x"), "1,2x");
  EXPECT_EQ(devlist::CheckedGradeText(std::string(2000, '1')).size(), 1024u);
  const std::pair<const char*, const wchar_t*> android[] = {
      {"1", L"VIP"},  {"2", L""},     {"3", L"SVIP"},   {"4", L""},        {"5", L"GVIP"},
      {"6", L"KVIP"}, {"7", L"XVIP"}, {"8", L"定制机"}, {"12", L"定制机"}, {"", L""}};
  for (const auto& [grade, name] : android) EXPECT_EQ(devlist::GradeName("android", grade), name) << grade;
  EXPECT_EQ(devlist::GradeName("IOS", "2"), L"VIP");
}

// Records built by the builders, taken from the sink instead of the request service.
class BuilderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PadCenterReqAdpater::SetSink([this](OPERATION_DATA* r, bool secondary) {
      records.emplace_back(r);
      secondaries.push_back(secondary);
    });
  }
  void TearDown() override { PadCenterReqAdpater::SetSink(nullptr); }
  std::vector<std::pair<std::string, std::string>> Params(size_t i) const {
    std::vector<std::pair<std::string, std::string>> out;
    for (int p = 0; p + 1 < records[i]->paramCount; p += 2)
      out.emplace_back(records[i]->params[p], records[i]->params[p + 1]);
    return out;
  }
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  std::vector<std::unique_ptr<OPERATION_DATA>> records;
  std::vector<bool> secondaries;
};

TEST_F(BuilderTest, RestartRenameAndMoveSendOnlyWhatTheyMay) {
  EXPECT_EQ(PadCenterReqAdpater::MakeRestartParams(nullptr, "1,2", "d1", "r1"), 0);
  EXPECT_EQ(PadCenterReqAdpater::MakeRestartParams(nullptr, "1", "", "r1"), 0);
  EXPECT_EQ(PadCenterReqAdpater::MakeRestartParams(nullptr, "", "d1", "r1"), -1);
  EXPECT_EQ(PadCenterReqAdpater::MakeRestartParams(nullptr, "1", "", ""), -1);
  EXPECT_EQ(PadCenterReqAdpater::ReqUpdatePadName(nullptr, 1, 0, 77, "", 0, false), -1);
  EXPECT_EQ(PadCenterReqAdpater::ReqMoveToGroup(nullptr, 5, {}), -1);
  EXPECT_EQ(PadCenterReqAdpater::ReqMoveToGroup(nullptr, 5, {{"9", "b"}, {"10", "a"}}), 0);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(Params(0), (Pairs{{"padIds", "1,2"}, {"depthInfoIds", "d1"}, {"restartType", "1"}}));
  EXPECT_EQ(Params(1), (Pairs{{"padIds", "1"}, {"migrationReceipt", "r1"}, {"restartType", "2"}}));
  EXPECT_EQ(records[2]->requestType, 60);
  EXPECT_EQ(Params(2), (Pairs{{"padIds", "10,9"}, {"groupId", "5"}}));
  EXPECT_EQ(records[2]->ctxText[0], "10=a&9=b");
}

TEST_F(BuilderTest, ListBuildersSearchByNameOnlyInModeTwo) {
  PadSearchRecord search{"Pad", 2, 50, 7, 2, "", "", ""};
  PadCenterReqAdpater::ReqGroupPads(nullptr, search, 3, 4);
  search.mode = 3;
  PadCenterReqAdpater::ReqGroupList(nullptr, search, 9);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(Params(0), (Pairs{{"groupId", "7"}, {"page", "2"}, {"rows", "50"}, {"padNameOrCode", "Pad"}}));
  EXPECT_EQ(records[0]->ctx[0], (int64_t{4} << 32) | 3);
  EXPECT_EQ(records[0]->ctx[1], 7);
  EXPECT_EQ(records[0]->ctx[3], 2);
  EXPECT_EQ(records[0]->ctx[4], 50);
  EXPECT_EQ(Params(1), (Pairs{{"padCodes", "Pad"}}));
  EXPECT_EQ(records[1]->ctx[0], 9);
  EXPECT_FALSE(secondaries[0] || secondaries[1]);
  // The single search's filters go only when chosen.
  search.mode = 2;
  search.state = "2,5";
  search.system = "IOS";
  PadCenterReqAdpater::ReqGroupList(nullptr, search, 0);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(Params(2), (Pairs{{"padNameOrCode", "Pad"}, {"padState", "2,5"}, {"padType", "IOS"}}));
}

TEST(CheckedPads, TheFiveHundredAndFirstIsRefused) {
  auto& set = devlist::CheckedPads::Instance();
  set.Clear();
  for (int64_t id = 1; id <= devlist::kMaxCheckedPads; ++id) ASSERT_TRUE(set.Check(id << 32, 1));
  EXPECT_TRUE(set.Check(int64_t{1} << 32, 1));  // already checked
  EXPECT_FALSE(set.Check(7, 1));
  EXPECT_EQ(set.Count(), devlist::kMaxCheckedPads);
  set.Uncheck(int64_t{1} << 32);
  EXPECT_TRUE(set.Check(7, 1));
  set.Clear();
}

TEST(PlayHooks, ThePadBesideAWindowsPadInTheShownOrder) {
  auto* store = PadDataManager::Instance();
  store->Clear();
  for (const char* code : {"AC1", "AC2", "AC3", "AC9"}) {
    PadInfo pad;
    pad.padCode = code;
    pad.padId = (int64_t{7} << 32) | code[2];
    store->AddPad(1, pad);
  }
  // The shown order is not the store's; "AC8" is shown but no longer stored.
  devlist::ShownPadOrder::Instance().Set({"AC3", "AC1", "AC8", "AC2"});
  play::PlayWndHooks hooks;
  devlist::InstallPlayHooks(hooks);
  ASSERT_TRUE(hooks.neighbourPad);
  struct Case {
    const char* code;
    bool next;
    const char* neighbour;  // null: none
  };
  const Case cases[] = {
      {"AC3", true, "AC1"},   {"AC3", false, nullptr},  // first
      {"AC1", true, nullptr}, {"AC1", false, "AC3"},    // beside a pad that went
      {"AC2", true, nullptr}, {"AC2", false, nullptr},  // last
      {"AC9", true, nullptr},                           // stored, not shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.code << (c.next ? " next" : " previous"));
    PadInfo out;
    EXPECT_EQ(hooks.neighbourPad(c.code, c.next, out), c.neighbour != nullptr);
    if (c.neighbour) {
      EXPECT_EQ(out.padCode, c.neighbour);
      EXPECT_EQ(out.padId, (int64_t{7} << 32) | c.neighbour[2]);
    }
  }
  devlist::ShownPadOrder::Instance().Set({});
  PadInfo out;
  EXPECT_FALSE(hooks.neighbourPad("AC3", true, out));
  store->Clear();
}

TEST_F(BuilderTest, AResetAWindowConfirmedIsAskedOfTheService) {
  play::PlayWndHooks hooks;
  devlist::InstallPlayHooks(hooks);
  ASSERT_TRUE(hooks.recovery);
  hooks.recovery("5000000001");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(records[0]->requestType, 44);
  EXPECT_EQ(Params(0), (Pairs{{"padIds", "5000000001"}}));
}

TEST(PadStore, CopyMarksAreKeyedByTheWholePadId) {
  auto* store = PadDataManager::Instance();
  store->Clear();
  PadInfo a, b;
  a.padId = (int64_t{1} << 32) | 5;
  b.padId = (int64_t{2} << 32) | 5;  // same low word
  a.padName = "a";
  b.padName = "b";
  a.padState = b.padState = 2;
  store->AddPad(1, a);
  store->AddPad(1, b);
  store->SetCopyMark(a.padId, PadCopyMark{});
  std::map<int64_t, std::pair<int64_t, int64_t>> out;
  store->CollectPadIds(out, {});
  EXPECT_EQ(out.size(), 1u);
  EXPECT_TRUE(out.count(b.padId));
  EXPECT_TRUE(store->UpdatePadStatus(b.padId, PadStatus{0, 0, 1, 1}));
  store->CollectPadIds(out, {});
  EXPECT_TRUE(out.empty());
  store->Clear();
}

}  // namespace

namespace {

TEST(SelectAllReportTest, NamesThePageAndTheMachineWithTheReportsOwnSession) {
  Json::Value report;
  ASSERT_TRUE(util::ParseJson(devlist::SelectAllReport(true), report));
  EXPECT_EQ(report["pageName"].asString(), "PadCenterUI");
  EXPECT_EQ(report["client"].asString(), "win_zupro");
  EXPECT_EQ(report["selectAll"].asInt(), 1);
  EXPECT_EQ(report["cuid"].asString(), util::CSysInfo::Instance()->GetMachineId());
  EXPECT_EQ(report["mac"].asString(), util::CSysInfo::Instance()->GetMac());
  EXPECT_FALSE(report["version"].asString().empty());
  EXPECT_EQ(report["sessionId"].asString(), util::Report::Instance()->SessionId());
  for (const char* empty : {"imei", "ip"}) EXPECT_EQ(report[empty].asString(), "") << empty;
}

}  // namespace

// The checked-pad list that batch operations read is the device area's own checked set: a check there is
// seen at once, the limit is the set's, and the pads come back in checking order.
TEST(CheckedPadListTest, IsTheDeviceAreasCheckedSetWithItsLimitAndOrder) {
  devlist::ClearCheckedPads();
  PadDataManager::Instance()->Clear();
  std::vector<PadInfo> pads;
  for (int i = 0; i < devlist::kMaxCheckedPads + 1; ++i) {
    PadInfo pad;
    pad.padId = 900000 - i;  // checked from the highest id down
    pad.groupId = 7;
    pad.padCode = "CK" + std::to_string(i);
    PadDataManager::Instance()->AddPad(7, pad);
    pads.push_back(pad);
  }
  for (int i = 0; i < devlist::kMaxCheckedPads; ++i) ASSERT_TRUE(devlist::AddCheckedPad(pads[i])) << i;
  EXPECT_FALSE(devlist::AddCheckedPad(pads.back())) << "the 501st";
  EXPECT_TRUE(devlist::AddCheckedPad(pads[3])) << "a pad already checked stays checked";
  EXPECT_EQ(devlist::CheckedPads::Instance().Count(), devlist::kMaxCheckedPads);
  const std::vector<PadInfo> listed = devlist::GetCheckedPads();
  ASSERT_EQ(listed.size(), static_cast<size_t>(devlist::kMaxCheckedPads));
  EXPECT_EQ(listed.front().padCode, "CK0");
  EXPECT_EQ(listed.back().padCode, "CK499");
  EXPECT_EQ(devlist::GetCheckLimitText(), L"最多只能勾选500台");

  devlist::RemoveCheckedPad(123);  // not checked: nothing changes
  EXPECT_EQ(devlist::CheckedPads::Instance().Count(), devlist::kMaxCheckedPads);
  devlist::RemoveCheckedPad(pads[0].padId);
  EXPECT_FALSE(devlist::CheckedPads::Instance().IsChecked(pads[0].padId));
  // A check in the device area is in the list at once, at its end.
  ASSERT_TRUE(devlist::CheckedPads::Instance().Check(pads.back().padId, 7));
  EXPECT_TRUE(devlist::IsPadChecked(pads.back().padId));
  EXPECT_EQ(devlist::GetCheckedPads().back().padCode, "CK500");
  devlist::ClearCheckedPads();
  EXPECT_EQ(devlist::CheckedPads::Instance().Count(), 0);
  PadDataManager::Instance()->Clear();
}

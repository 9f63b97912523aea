// Parse functions fed reply data parts, and malformed replies that must fail
// with the binding's texts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <thread>

#include "NetCore/data_manager.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/parse_helpers.h"
#include "NetCore/result_records.h"
#include "PadStore/pad_data_manager.h"
#include "RequestRecord/request_types.h"

namespace {

Json::Value J(const std::string& text) {
  Json::Value v;
  Json::CharReaderBuilder b;
  std::unique_ptr<Json::CharReader> r(b.newCharReader());
  std::string errs;
  EXPECT_TRUE(r->parse(text.data(), text.data() + text.size(), &v, &errs)) << text;
  return v;
}

int RunParse(int type, OPERATION_DATA& rec, const std::string& data) {
  ParesAdapter p;
  Json::Value v = J(data);
  rec.requestType = type;
  return p.RunParser(type, &rec, v);
}

}  // namespace

TEST(ParseTable, PadObjectsAndPadLists) {
  PadInfo pad;
  EXPECT_EQ(ParesAdapter::InitPadInfo(&pad, J(R"({"padId":"123","padCode":"AC1","authStatus":2,"groupId":4})")), 0);
  EXPECT_EQ(pad.padId, 123);
  EXPECT_EQ(pad.authStatus, "2");
  EXPECT_TRUE(pad.romVersion.empty());
  EXPECT_EQ(ParesAdapter::InitPadInfo(&pad, J(R"({"padId":{}})")), -1);
  EXPECT_EQ(ParesAdapter::InitPadInfo(&pad, J("[1]")), -1);
  EXPECT_EQ(ParesAdapter::InitPadInfo(nullptr, J("{}")), -1);

  PadDataManager::Instance()->Clear();
  OPERATION_DATA rec(nullptr);
  rec.ctx[1] = 77;
  EXPECT_EQ(RunParse(kReqPadList, rec, R"({"pageData":[{"padId":1,"padName":"b"},{"padId":2,"padName":"a"}]})"), 0);
  EXPECT_EQ(PadDataManager::Instance()->GetGroupSize(77), 2);
  EXPECT_EQ(RunParse(kReqPadList, rec, R"({"pageData":{}})"), -1);

  OPERATION_DATA detail(nullptr);
  detail.result = std::vector<PadInfo>();
  EXPECT_EQ(RunParse(kReqPadSearch, detail, R"({"totalPage":4,"pageData":[{"padId":9,"romVersion":"r12"}]})"), 0);
  EXPECT_EQ(detail.ctx[0], 4);
  EXPECT_EQ(detail.result.AnyCast<std::vector<PadInfo>>().at(0).romVersion, "r12");

  OPERATION_DATA groups(nullptr);
  EXPECT_EQ(
      RunParse(kReqGroupList, groups, R"([{"groupId":0,"groupName":"x","padCount":3},{"groupId":5,"groupName":"g5"}])"),
      0);
  std::vector<PadGroupInfo> g;
  PadDataManager::Instance()->GetGroups(g);
  ASSERT_EQ(g.size(), 2u);
  EXPECT_EQ(g[0].padCount, 3);
  EXPECT_EQ(g[1].groupName, "g5");
  EXPECT_EQ(RunParse(kReqGroupList, groups, R"({})"), -1);
}

TEST(ParseTable, RecordsOfManyTypes) {
  struct Case {
    int type;
    std::function<void(OPERATION_DATA&)> setup;
    const char* data;
    int expect;
    std::function<void(OPERATION_DATA&)> check;
  };
  static int opStatus = 0;
  static std::set<int> rebooting;
  static std::list<PadCopyCheckData> copyCheck;
  static std::string receipt;
  static CloudDiskFileListData files;
  const Case cases[] = {
      {kReqAuthEncryptKey, nullptr, R"({"privateKey":"pk","publicKey":"pub"})", 0,
       [](OPERATION_DATA&) { EXPECT_EQ(CDataManager::Instance()->GetPublicKey(), "pub"); }},
      {kReqAuthEncryptKey, nullptr, R"({"privateKey":"","publicKey":"pub"})", -1, nullptr},
      {kReqCheckNewVersion, [](OPERATION_DATA& r) { r.result = VersionInfo(); },
       R"({"updateMust":1,"versionCode":"1.2.3"})", 0,
       [](OPERATION_DATA& r) { EXPECT_EQ(r.result.AnyCast<VersionInfo>().versionCode, "1.2.3"); }},
      {kReqLogin, [](OPERATION_DATA& r) { r.result = LoginRespParam::UserLoginsResp(); },
       R"({"userId":10001,"session":"s","mobile":"1"})", 0,
       [](OPERATION_DATA& r) { EXPECT_EQ(r.result.AnyCast<UserLoginsResp>().userId, 10001); }},
      {kReqOperationResult, [](OPERATION_DATA& r) { r.result = &opStatus; }, R"({"operationStatus":3})", 0,
       [](OPERATION_DATA&) { EXPECT_EQ(opStatus, 3); }},
      {kReqCheckSupportMac, nullptr, R"({"supportMac":1})", 0, [](OPERATION_DATA& r) { EXPECT_EQ(r.message, "1"); }},
      {kReqBatchOperation, [](OPERATION_DATA& r) { r.result = &receipt; }, R"({"receipt":"rc"})", 0,
       [](OPERATION_DATA&) { EXPECT_EQ(receipt, "rc"); }},
      {kReqBatchOperation, nullptr, "null", -1, nullptr},
      {kReqCreateGroup, nullptr, R"({"groupId":12})", 0, [](OPERATION_DATA& r) { EXPECT_EQ(r.ctx[0], 12); }},
      // An order page's cursor comes back whole, a number or its text, for the next page's request.
      {kReqFindOrders, [](OPERATION_DATA& r) { r.result = new OrderListInfo(); },
       R"({"hasNext":true,"nextCursor":1767225600123,"orders":[{"orderId":"A1","goodsSum":2}]})", 0,
       [](OPERATION_DATA& r) {
         std::unique_ptr<OrderListInfo> page(r.result.AnyCast<OrderListInfo*>());
         EXPECT_TRUE(page->hasNext);
         EXPECT_EQ(page->nextCursor, 1767225600123);
         ASSERT_EQ(page->orders.size(), 1u);
         EXPECT_EQ(page->orders[0].goodsSum, 2);
       }},
      {kReqFindOrders, [](OPERATION_DATA& r) { r.result = new OrderListInfo(); },
       R"({"hasNext":false,"nextCursor":"42","orders":[]})", 0,
       [](OPERATION_DATA& r) {
         std::unique_ptr<OrderListInfo> page(r.result.AnyCast<OrderListInfo*>());
         EXPECT_EQ(page->nextCursor, 42);
       }},
      {kReqCreateGroup, nullptr, R"({"groupId":"12"})", 1, nullptr},
      {kReqPadGradeCount, [](OPERATION_DATA& r) { r.result = GradeCountInfo(); }, R"({"svipCount":2})", 0,
       [](OPERATION_DATA&) { EXPECT_TRUE(CDataManager::Instance()->GetVipLevel()); }},
      {kReqRebootStatus, nullptr, "{}", 0, nullptr},
      // A batch rename names its renamed pads as the data or as the "success" list beside the refused ones.
      {kReqBatchRename, [](OPERATION_DATA& r) { r.result = std::vector<BatchRenameInfo>(); },
       R"({"success":[{"padId":7,"newPadName":"A1"}],"fail":[{"padId":8}]})", 0,
       [](OPERATION_DATA& r) {
         const auto& renamed = r.result.AnyCast<std::vector<BatchRenameInfo>>();
         ASSERT_EQ(renamed.size(), 1u);
         EXPECT_EQ(renamed[0].padId, 7);
       }},
      {kReqBatchRename, [](OPERATION_DATA& r) { r.result = std::vector<BatchRenameInfo>(); },
       R"([{"padId":9,"newPadName":"B"}])", 0,
       [](OPERATION_DATA& r) { EXPECT_EQ(r.result.AnyCast<std::vector<BatchRenameInfo>>().at(0).newPadName, "B"); }},
      {kReqExchangePadTimeRate, nullptr, R"({"rbcRate":8})", 0, [](OPERATION_DATA& r) { EXPECT_EQ(r.ctx[0], 8); }},
      {kReqPanFileList,
       [](OPERATION_DATA& r) {
         files = CloudDiskFileListData();
         r.result = &files;
       },
       R"({"totalPage":2,"fileList":[{"id":5,"fileName":"f"}]})", 0,
       [](OPERATION_DATA&) { EXPECT_EQ(files.fileList.at(0).fileName, L"f"); }},
      {kReqPanFileList, [](OPERATION_DATA& r) { r.result = &files; }, R"({"fileList":{}})", -1, nullptr},
      {kReqCheckCopyPadTemplate,
       [](OPERATION_DATA& r) {
         copyCheck.clear();
         r.result = &copyCheck;
       },
       R"({"results":[{"code":1,"padName":"n","userPadId":"x"},{"padCode":"skip"}]})", 0,
       [](OPERATION_DATA&) {
         ASSERT_EQ(copyCheck.size(), 1u);
         EXPECT_EQ(copyCheck.front().userPadId, -1);  // unchecked kind keeps the default
       }},
      {kReqPadReboot,
       [](OPERATION_DATA& r) {
         rebooting.clear();
         r.result = &rebooting;
       },
       R"([{"rebootStatus":1,"rebootResult":"busy"},{"rebootStatus":0,"padId":7},{"rebootStatus":"x"}])", 0,
       [](OPERATION_DATA& r) {
         EXPECT_EQ(rebooting.count(7), 1u);
         EXPECT_EQ(r.message, "busy");
       }},
      {kReqPadReboot, [](OPERATION_DATA& r) { r.result = &rebooting; }, R"({})", -1, nullptr},
      {kReqConnectInfo,
       [](OPERATION_DATA& r) {
         r.result = std::vector<int64_t>{1, 2};
       },
       R"([{"padCode":"AC1","errorCode":0,"connectToken":{"sessionId":"x"}}])", 0, nullptr},
      {kReqMarketAppList, [](OPERATION_DATA& r) { r.result = std::vector<AppDetailInfo>(); },
       R"({"totalPage":3,"pageData":[{"appId":1,"versionList":[{"appVersionId":2}]}]})", 0,
       [](OPERATION_DATA& r) {
         EXPECT_EQ(r.ctx[1], 3);
         EXPECT_EQ(r.result.AnyCast<std::vector<AppDetailInfo>>().at(0).versionList.at(0).appVersionId, 2);
       }},
      {kReqSpeedUpload, [](OPERATION_DATA& r) { r.result = SpeedUploadInfo(); },
       R"({"uploadId":5,"uploadCode":230001})", 0,
       [](OPERATION_DATA& r) { EXPECT_EQ(r.result.AnyCast<SpeedUploadInfo>().uploadCode, 230001); }},
      {300, nullptr, "{}", 0, nullptr},
  };
  for (const auto& c : cases) {
    OPERATION_DATA rec(nullptr);
    if (c.setup) c.setup(rec);
    EXPECT_EQ(RunParse(c.type, rec, c.data), c.expect) << c.type << " " << c.data;
    if (c.check) c.check(rec);
  }
}

TEST(ParseTable, MalformedRepliesThrowTheBindingTexts) {
  struct Case {
    int type;
    std::function<void(OPERATION_DATA&)> setup;
    const char* data;
    const char* text;
  } cases[] = {
      {kReqLogin, [](OPERATION_DATA& r) { r.result = LoginRespParam::UserLoginsResp(); }, R"({"userId":"x"})",
       "type unmatch[userId]"},
      {kReqCheckNewVersion, [](OPERATION_DATA& r) { r.result = VersionInfo(); }, R"({"updateUrl":3})",
       "type unmatch[updateUrl]"},
      {kReqMarketAppList, [](OPERATION_DATA& r) { r.result = std::vector<AppDetailInfo>(); },
       R"({"pageData":[{"versionList":[{"fileSize":"1"}]}]})", "type unmatch[versionList[0].fileSize]"},
      {kReqGroupList, nullptr, R"([{"groupId":true}])", "type unmatch[groupId]"},
      {kReqBindPhoneRemind, nullptr, R"({"remindFlag":"yes"})", nullptr},
      {kReqPadTemplateList, nullptr, R"([{"id":"x"}])", nullptr},  // the half-read template is not leaked
      {kReqCheckNewVersion, [](OPERATION_DATA& r) { r.result = 5; }, R"({})", "bad cast"},
  };
  for (const auto& c : cases) {
    OPERATION_DATA rec(nullptr);
    if (c.setup) c.setup(rec);
    std::string what;
    try {
      RunParse(c.type, rec, c.data);
    } catch (const std::exception& ex) {
      what = ex.what();
    }
    if (c.text)
      EXPECT_EQ(what, c.text) << c.type;
    else
      EXPECT_FALSE(what.empty()) << c.type;  // the JSON library's own error
  }
}

TEST(ParseReads, AMissingOrNullMemberGivesTheDefaultAndAnotherKindFailsTheParse) {
  struct Case {
    const char* reply;
    std::function<std::string(const Json::Value&)> read;
    const char* expect;  // nullptr: the read throws
  } cases[] = {
      {R"({"k":5})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k")); }, "5"},
      {R"({"k":-5.7})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k")); }, "-5"},
      {R"({})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k", 7)); }, "7"},
      {R"({"k":null})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k", 7)); }, "7"},
      {R"({"k":7})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k", 7)); }, "7"},
      {R"({"k":"5"})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k")); }, nullptr},
      {R"({"k":true})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k")); }, nullptr},
      {R"({"k":3000000000})", [](const Json::Value& v) { return std::to_string(parse::Int(v, "k")); }, nullptr},
      {R"({"k":3000000000})", [](const Json::Value& v) { return std::to_string(parse::Int64(v, "k")); }, "3000000000"},
      {R"({"k":"-42"})", [](const Json::Value& v) { return std::to_string(parse::Int64OrText(v, "k")); }, "-42"},
      {R"({"k":"42x"})", [](const Json::Value& v) { return std::to_string(parse::Int64OrText(v, "k")); }, nullptr},
      {R"({"k":18446744073709551615})", [](const Json::Value& v) { return std::to_string(parse::UInt64(v, "k")); },
       "18446744073709551615"},
      {R"({"k":-1})", [](const Json::Value& v) { return std::to_string(parse::UInt64(v, "k")); }, nullptr},
      {R"({"k":"text"})", [](const Json::Value& v) { return parse::Text(v, "k"); }, "text"},
      {R"({"k":""})", [](const Json::Value& v) { return parse::Text(v, "k", "d"); }, ""},
      {R"({"k":12})", [](const Json::Value& v) { return parse::Text(v, "k"); }, "12"},  // ids come either way
      {R"({"k":true})", [](const Json::Value& v) { return parse::Text(v, "k"); }, nullptr},
      {R"({"k":[]})", [](const Json::Value& v) { return parse::Text(v, "k"); }, nullptr},
      {R"({"k":2})", [](const Json::Value& v) { return std::to_string(parse::Bool(v, "k")); }, "1"},
      {R"({"k":"true"})", [](const Json::Value& v) { return std::to_string(parse::Bool(v, "k")); }, nullptr},
      {R"({"k":1.5})", [](const Json::Value& v) { return std::to_string(parse::Double(v, "k")); }, "1.500000"},
      {R"({"k":{"x":3}})", [](const Json::Value& v) { return std::to_string(parse::Int(parse::Field(v, "k"), "x")); },
       "3"},
      // A member of a value that is no object.
      {R"({"k":5})", [](const Json::Value& v) { return std::to_string(parse::Int(parse::Field(v, "k"), "x")); },
       nullptr},
      {R"({"k":5})", [](const Json::Value& v) { return std::to_string(parse::Int(parse::Field(v, "none"), "x")); },
       "0"},
  };
  for (const auto& c : cases) {
    const Json::Value v = J(c.reply);
    if (c.expect) {
      EXPECT_EQ(c.read(v), c.expect) << c.reply;
    } else {
      EXPECT_THROW(c.read(v), parse::WrongKind) << c.reply;
    }
  }
}

TEST(ParseTable, SshDetailsInTheOnePadAndTheManyPadForm) {
  OPERATION_DATA one;
  one.result = SShInfo{};
  ASSERT_EQ(RunParse(kReqPadSshInfo, one, R"({"sshInfos":{"sshCommand":"ssh a@1.2.3.4","sshPwd":"p"}})"), 0);
  EXPECT_EQ(one.result.AnyCast<SShInfo>().sshCommand, "ssh a@1.2.3.4");
  OPERATION_DATA many;
  many.result = std::vector<ADBSocketInfo>{};
  ASSERT_EQ(
      RunParse(kReqPadSshInfo, many,
               R"({"sshInfos":[{"padId":7,"padCode":"P7","sshCommand":"ssh -L 0:1.1.1.1:2 u@1.2.3.4","sshPwd":"x"},
                                     {"padId":8,"sshCommand":"ssh u@1.2.3.4"}, 5,
                                     {"padId":9,"padCode":"P9","sshCommand":"ssh -L 0:1.1.1.1:3 u@1.2.3.4"}]})"),
      0);
  const auto& pads = many.result.AnyCast<std::vector<ADBSocketInfo>>();
  ASSERT_EQ(pads.size(), 2u);  // the entry without a code and the number are left out
  EXPECT_EQ(pads[0].padId, 7);
  EXPECT_EQ(pads[0].sshPwd, "x");
  EXPECT_EQ(pads[1].padCode, "P9");
  OPERATION_DATA wrong;
  wrong.result = std::vector<ADBSocketInfo>{};
  EXPECT_NE(RunParse(kReqPadSshInfo, wrong, R"({"sshInfos":{"sshCommand":"x"}})"), 0);
}

TEST(ParseReads, AStatisticsReplyRacingASignOutLeavesNoListBehind) {
  auto* dm = CDataManager::Instance();
  // Long lists, so the sign-out can fall while the reply is being taken apart.
  std::string groups;
  for (int i = 0; i < 20000; ++i)
    groups += (i ? "," : "") + std::string(R"({"groupId":1,"padCode":"AC)") + std::to_string(i) + "\"}";
  const std::string reply =
      R"({"padGroupList":[)" + groups + R"(],"faultPadList":[{"groupId":0,"padCode":"AC-LATE"}]})";
  const Json::Value parsed = J(reply);
  for (int i = 0; i < 40; ++i) {
    dm->UpdateUser([](UserRecord& u) { u.session = "session-of-the-signed-in-user"; });
    std::thread reader([&] {
      OPERATION_DATA rec;
      rec.requestType = kReqPadStatistic;
      Json::Value v = parsed;
      ParesAdapter().RunParser(kReqPadStatistic, &rec, v);
    });
    std::this_thread::sleep_for(std::chrono::microseconds(1000 * i));
    dm->Reset();
    reader.join();
    ASSERT_EQ(dm->GetFaultPadCount(), 0) << "round " << i;
    ASSERT_TRUE(dm->GetCurPadList(CDataManager::kGroups).empty()) << "round " << i;
  }
}

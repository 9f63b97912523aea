// The transfer engine against the demo service on loopback (HTTPS) with the simulated pads' files:
// a local file to a pad, an app package installed, a cloud file to 120 pads in two groups with
// refused pads, refused and failed groups, a deleted task, and the push log's pages.
#include "Module/Upload/upload_thread_adapter.h"

#include "Module/Upload/task_pad_progress.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>

#include "CloudDisk/file_digests.h"
#include "CloudDisk/upload_engine.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/service_data_manage.h"
#include "Util/deployment.h"
#include "Util/text_convert.h"
#include "demoservice/demo_service.h"
#include "padsim/pad_files.h"
#include "wait_until.h"

namespace {

constexpr const char* kPathPush = "/api/v1/pan/pad-transmission";
constexpr const char* kPathPushLog = "/api/v1/pan/pad-transmission-log";

// Keeps every report; the engine calls it on its threads.
class RecordingEngine : public UploadThreadAdapter {
 public:
  explicit RecordingEngine(Timing timing) : UploadThreadAdapter(timing) {}
  ~RecordingEngine() override { Stop(); }

  void AddQueueItem(const std::wstring&, int taskIndex, int padCount) override {
    std::lock_guard lock(mutex);
    queued[taskIndex] = padCount;
  }
  int UploadTaskState(const TaskStateReport& report) override {
    std::lock_guard lock(mutex);
    reports.push_back(report);
    last[{report.taskIndex, report.padId}] = report;
    return 0;
  }
  // The last state of each pad of the task.
  std::map<int64_t, int> States(int taskIndex) {
    std::lock_guard lock(mutex);
    std::map<int64_t, int> out;
    for (const auto& [key, r] : last)
      if (key.first == taskIndex) out[key.second] = r.state;
    return out;
  }
  std::vector<int> History(int taskIndex, int64_t padId) {
    std::lock_guard lock(mutex);
    std::vector<int> out;
    for (const auto& r : reports)
      if (r.taskIndex == taskIndex && r.padId == padId) out.push_back(r.state);
    return out;
  }
  bool Followed(int taskIndex) const { return IsFollowed(taskIndex); }

  std::mutex mutex;
  std::map<int, int> queued;
  std::vector<TaskStateReport> reports;
  std::map<std::pair<int, int64_t>, TaskStateReport> last;
};

class PadUploadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    zu::demo::DemoOptions options;
    options.requireFetchedKeys = false;
    svc = std::make_unique<zu::demo::DemoService>(options);
    ASSERT_TRUE(svc->Start());
    util::deployment::SetValue(util::deployment::kAesIv, svc->Options().aesIv);
    util::deployment::SetValue(util::deployment::kClientSignSalt, svc->Options().clientSalt);
    net::SetCaFile(svc->CertificateFile());
    util::DeploymentHosts h;
    h.gateway = svc->HttpsBaseUrl();
    h.kefuHost = h.activity = h.publicWeb = h.gateway;
    util::Interface::Instance()->SetDeploymentHosts(1, h);
    util::Interface::Instance()->InitEnvUrls(1);
    userId = svc->Model().AddUser("files@demo", "pw");
    auto session = svc->Model().OpenSession(userId);
    UserRecord u;
    u.userId = userId;
    u.session = session.sessionId;
    CDataManager::Instance()->SetUserRecord(u);
    CDataManager::Instance()->SetSecret(session.secret);
    CDataManager::Instance()->SetCloudDiskEntrance(CloudDiskEntrance{});
    ASSERT_TRUE(CServiceDataManage::Instance()->GetKey());
    folder =
        std::string(std::getenv("ZU_ROOT")) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    padFiles = std::make_unique<zu::padsim::PadFiles>(folder + "/pads");
    svc->PadUploads().SetDeliver(
        [this](const zu::demo::PadDelivery& d) { padFiles->Receive(d.padCode, d.fileName, d.localPath, d.install); });
  }
  void TearDown() override {
    engine.reset();
    svc->PadUploads().SetDeliver(nullptr);
    svc->Stop();
  }

  void StartEngine(int groupPauseMs = 20) { engine = std::make_unique<RecordingEngine>(Timing(groupPauseMs)); }
  static UploadThreadAdapter::Timing Timing(int groupPauseMs) {
    UploadThreadAdapter::Timing t;
    t.groupPauseMs = groupPauseMs;
    t.pollMs = 50;
    return t;
  }

  std::vector<SelectPadInfo> AddPads(int count) {
    std::vector<SelectPadInfo> pads;
    for (int64_t id : svc->Model().AddPads(userId, 0, count)) {
      auto pad = svc->Model().FindPad(id);
      SelectPadInfo p;
      p.padId = id;
      p.padCode = pad->padCode;
      p.padName = pad->padName;
      p.idcCode = pad->idcCode;
      p.uploadServer = svc->HttpsBaseUrl();
      pads.push_back(p);
    }
    return pads;
  }

  std::string MakeFile(const std::string& name, size_t bytes) {
    const std::string path = folder + "/" + name;
    std::string data(bytes, '\0');
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 131 + i / 1021) & 0xff);
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  // The file as the pad keeps it has the same digest as the source.
  bool PadHolds(const std::string& padCode, const std::string& name, const std::string& md5) {
    for (const auto& f : padFiles->Files(padCode))
      if (f.name == name) {
        auto d = cloud::DigestFile(f.path);
        return d && d->md5 == md5;
      }
    return false;
  }

  // Puts a file into the user's cloud disk through the client's cloud-disk upload engine.
  int64_t CloudFile(const std::string& path) {
    struct Events : cloud::UploadEvents {
      std::atomic<int> finished{0};
      void OnFinished(const cloud::UploadItem&) override { ++finished; }
    } events;
    cloud::UploadEngine::Options options;
    options.recordsFolder = folder + "/records";
    options.chunkSize = 1 << 20;
    options.maxSendSpeed = 0;
    cloud::UploadEngine uploads(options, &events);
    const int64_t id = uploads.Add(path);
    EXPECT_TRUE(zu::testkit::WaitUntil([&] { return events.finished > 0; }));
    auto item = uploads.Item(id);
    uploads.Stop();
    return item ? item->cloudFileId : 0;
  }

  // Moves the service's clock past every step of the files that arrived.
  void LetPadsSettle() { svc->PadUploads().Advance(10 * zu::demo::PadUploadDesk::kStepMs); }

  std::unique_ptr<zu::demo::DemoService> svc;
  std::unique_ptr<zu::padsim::PadFiles> padFiles;
  int64_t userId = 0;
  std::string folder;
  std::unique_ptr<RecordingEngine> engine;
};

TEST_F(PadUploadTest, LocalFileReachesThePadInCheckedPartsAndIsFollowedToTheEnd) {
  StartEngine();
  const auto pads = AddPads(1);
  const std::string path = MakeFile("notes.bin", (5 << 19) + 77);  // two and a half parts
  const auto digest = cloud::DigestFile(path);
  engine->SetPads(pads);
  engine->AddUploadTasks({Utf8ToWide(path)}, L"", true);  // auto install holds for app packages only
  const int64_t pad = pads[0].padId;
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return engine->Followed(0); }));
  EXPECT_TRUE(PadHolds(pads[0].padCode, "notes.bin", digest->md5));
  LetPadsSettle();
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return engine->States(0)[pad] == kPadArrived; }));
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return !engine->Followed(0); }));

  const auto history = engine->History(0, pad);
  EXPECT_EQ(std::vector<int>(history.begin(), history.begin() + 3), (std::vector<int>{2, 11, 11}));
  EXPECT_EQ(history.back(), kPadArrived);
  EXPECT_EQ(std::count(history.begin(), history.end(), kPadArrived), 1);  // handed on once
  const auto parts = svc->Requests(zu::demo::kPathPadUploadPart);
  ASSERT_EQ(parts.size(), 3u);
  for (const auto& p : parts) EXPECT_LE(p.bodySize, static_cast<size_t>((1 << 20) + 4096));
  EXPECT_EQ(parts.back().params.at("finish"), "1");

  // The same file again: the pad has it, so no part is sent.
  svc->ClearRequests();
  engine->AddUploadTasks({Utf8ToWide(path)}, L"", false);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return engine->States(1)[pad] == kPadArrived; }));
  EXPECT_TRUE(svc->Requests(zu::demo::kPathPadUploadPart).empty());
}

TEST_F(PadUploadTest, AppPackageIsInstalledAndShownAmongThePadsApps) {
  StartEngine();
  const auto pads = AddPads(2);
  const std::string path = MakeFile("Demo Game.apk", 300000);
  svc->PadUploads().FailPad(pads[1].padId);
  engine->SetPads(pads);
  engine->AddUploadTasks({Utf8ToWide(path)}, L"/sdcard/apps", true);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return engine->Followed(0); }));
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return svc->Requests(zu::demo::kPathPadUploadPart).size() >= 2; }));
  LetPadsSettle();
  ASSERT_TRUE(zu::testkit::WaitUntil([&] {
    auto s = engine->States(0);
    return s[pads[0].padId] == kPadInstalled && s[pads[1].padId] == kPadFailed;
  }));
  EXPECT_EQ(padFiles->Apps(pads[0].padCode), std::vector<std::string>{"Demo Game"});
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return !engine->Followed(0); }));
}

TEST_F(PadUploadTest, CloudFileGoesTo120PadsInGroupsAndEveryPageIsFollowedToTheEnd) {
  const std::string path = MakeFile("movie.mp4", 3 << 20);
  const auto digest = cloud::DigestFile(path);
  const int64_t fileId = CloudFile(path);
  ASSERT_GT(fileId, 0);
  // The second group is sent well after the first, so the first page of the log is final while the
  // second page is still under way.
  StartEngine(1500);
  const auto pads = AddPads(120);
  const std::set<int64_t> refused = {pads[105].padId, pads[119].padId};
  for (int64_t id : refused) svc->PadUploads().RefusePad(id);
  engine->SetPads(pads);
  engine->AddTransferTasks({L"movie.mp4"}, std::to_string(fileId), false);

  ASSERT_TRUE(zu::testkit::WaitUntil(
      [&] {
        auto s = engine->States(0);
        if (s.size() != pads.size()) return false;
        for (const auto& [id, state] : s)
          if (state != (refused.count(id) ? kPadFailed : kPadInstalled)) return false;
        return true;
      },
      30));
  const auto pushes = svc->Requests(kPathPush);
  ASSERT_EQ(pushes.size(), 2u);
  EXPECT_EQ(std::count(pushes[0].params.at("padIds").begin(), pushes[0].params.at("padIds").end(), ','), 99);
  EXPECT_EQ(std::count(pushes[1].params.at("padIds").begin(), pushes[1].params.at("padIds").end(), ','), 19);
  EXPECT_EQ(pushes[0].params.at("batchNo"), pushes[1].params.at("batchNo"));
  std::set<std::string> pages;
  for (const auto& r : svc->Requests(kPathPushLog)) pages.insert(r.params.at("pageNo"));
  EXPECT_EQ(pages, (std::set<std::string>{"1", "2"}));
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return !engine->Followed(0); }));

  for (const auto& p : pads)
    EXPECT_EQ(PadHolds(p.padCode, "movie.mp4", digest->md5), !refused.count(p.padId)) << p.padCode;
  // The count a window makes of the reports is the service's own count of installed pads.
  TaskPadProgress progress(static_cast<int>(pads.size()));
  {
    std::lock_guard lock(engine->mutex);
    for (const auto& r : engine->reports) progress.Apply(r);
  }
  int installed = 0;
  for (const auto& [push, status] : svc->PadUploads().Batch(userId, pushes[0].params.at("batchNo")))
    installed += status == 1 ? 1 : 0;
  EXPECT_EQ(progress.Installed(), installed);
  EXPECT_EQ(progress.Failed(), static_cast<int>(refused.size()));
  EXPECT_TRUE(progress.EndedWithFailures());
  // A refused pad of the second group is told at once how many of its group were refused.
  const auto history = engine->History(0, pads[110].padId);
  EXPECT_EQ(history.front(), kPadStarted);
  EXPECT_NE(std::find(history.begin(), history.end(), kPadUnderWay), history.end());
}

// A later group sent only once the earlier ones are final (a long pause, or a loaded machine) is followed
// to its end too: the log shows no pad under way between the groups.
TEST_F(PadUploadTest, AGroupSentAfterTheEarlierOnesAreFinalIsFollowedToItsEnd) {
  const int64_t fileId = CloudFile(MakeFile("late.txt", 1000));
  StartEngine(static_cast<int>(3 * zu::demo::PadUploadDesk::kStepMs));
  const auto pads = AddPads(101);
  engine->SetPads(pads);
  engine->AddTransferTasks({L"late.txt"}, std::to_string(fileId), false);
  EXPECT_TRUE(zu::testkit::WaitUntil(
      [&] {
        auto s = engine->States(0);
        return s.size() == pads.size() &&
               std::all_of(s.begin(), s.end(), [](const auto& e) { return e.second == kPadInstalled; });
      },
      30));
  EXPECT_EQ(engine->States(0)[pads.back().padId], kPadInstalled);
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return !engine->Followed(0); }));
}

TEST_F(PadUploadTest, RefusedOrFailedGroupsEndTheirPads) {
  const int64_t fileId = CloudFile(MakeFile("doc.txt", 1000));
  StartEngine();
  const auto pads = AddPads(3);
  engine->SetPads(pads);
  svc->PadUploads().RefuseGroups(true);
  engine->AddTransferTasks({L"doc.txt"}, std::to_string(fileId), false);
  auto allAre = [&](int task, int state) {
    auto s = engine->States(task);
    return s.size() == pads.size() && std::all_of(s.begin(), s.end(), [&](const auto& e) { return e.second == state; });
  };
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return allAre(0, kPadFailed); }));
  EXPECT_FALSE(engine->Followed(0));

  // Any other failure of the push ends the pads too, rather than leaving them under way.
  svc->PadUploads().RefuseGroups(false);
  svc->SetFault(kPathPush, zu::demo::Fault::Error(1100500, "busy"));
  engine->AddTransferTasks({L"doc.txt"}, std::to_string(fileId), false);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return allAre(1, kPadFailed); }));
  EXPECT_EQ(engine->History(1, pads[0].padId), (std::vector<int>{kPadStarted, kPadFailed}));
  EXPECT_TRUE(svc->Requests(kPathPushLog).empty());
}

TEST_F(PadUploadTest, DeletedTaskIsNoLongerPolled) {
  const int64_t fileId = CloudFile(MakeFile("song.mp3", 2000));
  StartEngine();
  engine->SetPads(AddPads(2));
  engine->AddTransferTasks({L"song.mp3"}, std::to_string(fileId), false);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return !svc->Requests(kPathPushLog).empty(); }));
  engine->Delete(0);
  EXPECT_FALSE(engine->Followed(0));
  const size_t asked = svc->Requests(kPathPushLog).size();
  // Several poll rounds later, at most the round under way when it was deleted has asked again.
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_LE(svc->Requests(kPathPushLog).size(), asked + 1);
}

TEST_F(PadUploadTest, QueueingWithoutPadsDoesNothing) {
  StartEngine();
  engine->AddUploadTasks({L"/tmp/none.bin"}, L"", false);
  engine->AddTransferTasks({L"x"}, "1", false);
  EXPECT_TRUE(engine->queued.empty());
  EXPECT_TRUE(engine->IsIdle());
}

TEST(TaskPadProgress, EachPadCountsOnceAndEndsAsItsLastState) {
  TaskPadProgress p(3);
  auto report = [](int64_t pad, int state, bool autoInstall = true) {
    TaskStateReport r;
    r.padId = pad;
    r.state = state;
    r.autoInstall = autoInstall;
    return r;
  };
  EXPECT_FALSE(p.Apply(report(1, kPadUnderWay)));
  EXPECT_TRUE(p.Apply(report(1, kPadInstalled)));
  EXPECT_FALSE(p.Apply(report(1, kPadInstalled)));  // told again
  EXPECT_FALSE(p.Apply(report(2, kPadArrived)));    // to be installed yet
  EXPECT_TRUE(p.Apply(report(2, kPadFailed)));
  EXPECT_EQ(p.Installed(), 1);
  EXPECT_EQ(p.Percent(), 33);
  EXPECT_FALSE(p.EndedWithFailures());
  EXPECT_TRUE(p.Apply(report(3, kPadArrived, false)));  // nothing to install: done
  EXPECT_TRUE(p.EndedWithFailures());
  EXPECT_FALSE(p.Complete());
  EXPECT_TRUE(p.Apply(report(2, kPadInstalled)));  // a retry installed it after all
  EXPECT_TRUE(p.Complete());
  p.Restart();
  EXPECT_EQ(p.Installed(), 0);
}

TEST(PadUploadReplies, RefusedPadsAndAppPackages) {
  EXPECT_EQ(UploadThreadAdapter::CountFailPads(R"({"code":0,"data":{"failPadIds":[7,-1,"9"]}})"), 2);
  EXPECT_EQ(UploadThreadAdapter::CountFailPads(R"({"data":{"failPadIds":"7"}})"), 0);
  EXPECT_EQ(UploadThreadAdapter::CountFailPads("not json"), 0);
  for (const auto& [name, app] : std::vector<std::pair<std::wstring, bool>>{{L"a.APK", true},
                                                                            {L"b.xapk", true},
                                                                            {L"c.aab", true},
                                                                            {L"d.apk.txt", false},
                                                                            {L"e.", false},
                                                                            {L"apk", false}})
    EXPECT_EQ(UploadThreadAdapter::IsAppPackage(name), app) << W2U(name);
}

TEST(SelectPadInfoJson, RoundTripsAndRefusesOtherText) {
  SelectPadInfo pad;
  pad.padName = "Pad \"1\"";
  pad.padCode = "AC1";
  pad.padId = 9007199254740993LL;
  pad.idcCode = "DEMO1";
  pad.uploadServer = "https://127.0.0.1:1";
  SelectPadInfo back;
  ASSERT_TRUE(SelectPadInfo::FromJson(pad.ToJson(), back));
  EXPECT_EQ(back.padName, pad.padName);
  EXPECT_EQ(back.padId, pad.padId);
  EXPECT_EQ(back.uploadServer, pad.uploadServer);
  EXPECT_FALSE(SelectPadInfo::FromJson("[1]", back));
  EXPECT_FALSE(SelectPadInfo::FromJson("{", back));
}

}  // namespace

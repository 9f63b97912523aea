// The upload engine against the demo service on loopback (HTTPS): instant uploads, parts, a resume
// after the engine was stopped that sends only what the service lacks, a dropped connection, pause,
// continue and delete.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>

#include "CloudDisk/file_digests.h"
#include "Util/os_seam.h"

#include "CloudDisk/local_file_choice.h"
#include "CloudDisk/upload_engine.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "NetCore/service_data_manage.h"
#include "Util/deployment.h"
#include "Util/text_convert.h"
#include "demoservice/demo_service.h"
#include "wait_until.h"
#include "win/file_dialog.h"

namespace cloud {
namespace {

using zu::demo::kPathCloudDiskPart;

// Events counted for the test; the hook runs on the worker thread.
struct Recorder : UploadEvents {
  // Atomics, because the engine's worker thread writes these while the test thread polls them.
  std::atomic<int> finished{0}, failed{0}, lastFailure{0}, checked{0};
  std::atomic<int64_t> parts{0}, dropped{0}, droppedFor{0};
  // A plain std::function without a lock: assign it while no part can be reported, that is before
  // an engine starts, after it is gone, or while its items are finished or paused.
  std::function<void(int64_t id, int64_t part)> onPart;
  void OnChecked(const UploadItem&) override { ++checked; }
  void OnDropped(int64_t id, int64_t sameAs) override {
    // Stored before dropped, because a test waits for dropped and then reads droppedFor. In the
    // other order it could see the new id with an old sameAs.
    droppedFor = sameAs;
    dropped = id;
  }
  void OnFinished(const UploadItem&) override { ++finished; }
  void OnFailed(int64_t, int code) override {
    lastFailure = code;
    ++failed;
  }
  void OnPartSent(int64_t id, int64_t part) override {
    // Counted before the hook runs, so a test can see the part even while its hook blocks the
    // worker.
    ++parts;
    if (onPart) onPart(id, part);
  }
};

// Each test gets its own demo service, signed-in user and empty folder. The engine is not started
// here, because tests differ in send speed and some start it twice.
class UploadEngineTest : public ::testing::Test {
 protected:
  // Small, so that a few kilobytes already make several parts: a file of 3 * 4096 + 100 = 12388
  // bytes goes in four.
  static constexpr int64_t kChunk = 4096;

  void SetUp() override {
    zu::demo::DemoOptions options;
    options.requireFetchedKeys = false;
    svc = std::make_unique<zu::demo::DemoService>(options);
    ASSERT_TRUE(svc->Start());
    // These settings and the Instance() objects below outlive a single test, while the service is
    // new for each one, so they are all set again here.
    util::deployment::SetValue(util::deployment::kAesIv, svc->Options().aesIv);
    util::deployment::SetValue(util::deployment::kClientSignSalt, svc->Options().clientSalt);
    net::SetCaFile(svc->CertificateFile());
    util::DeploymentHosts h;
    h.gateway = svc->HttpsBaseUrl();
    h.kefuHost = h.activity = h.publicWeb = h.gateway;
    util::Interface::Instance()->SetDeploymentHosts(1, h);
    util::Interface::Instance()->InitEnvUrls(1);
    SignIn("first@demo");
    CDataManager::Instance()->SetCloudDiskEntrance(CloudDiskEntrance{});
    ASSERT_TRUE(CServiceDataManage::Instance()->GetKey());
    // ZU_ROOT must be set in the environment, since a std::string cannot be built from a null
    // pointer. The test's name keeps the folders of different tests apart.
    folder =
        std::string(std::getenv("ZU_ROOT")) + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(folder);  // a repeated run starts afresh
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    // The engine goes first: its worker may still be talking to the service and calling into
    // events.
    engine.reset();
    svc->Stop();
  }

  // Makes an account and signs it in. The session id and secret must come from the same session. A
  // second call switches the user and overwrites userId, so a test that still needs the old id has
  // to keep it first.
  void SignIn(const std::string& account) {
    userId = svc->Model().AddUser(account, "pw");
    auto session = svc->Model().OpenSession(userId);
    UserRecord u;
    u.userId = userId;
    u.session = session.sessionId;
    CDataManager::Instance()->SetUserRecord(u);
    CDataManager::Instance()->SetSecret(session.secret);
  }

  // The bytes depend on position and salt alone, so equal size and salt give equal files, which
  // the service would then take at once without parts. Give another salt where two files of one
  // size must differ.
  std::string MakeFile(const std::string& name, size_t bytes, char salt = 0) {
    const std::string path = folder + "/" + name;
    std::string data(bytes, '\0');
    // The i / 97 term keeps the parts of one file apart. i * 31 alone repeats every 256 bytes, so
    // all 4096-byte parts would be equal; with it, byte 0 is 0 and byte 4096, the first of part 2,
    // is 42 (salt 0).
    for (size_t i = 0; i < bytes; ++i) data[i] = static_cast<char>((i * 31 + i / 97 + salt) & 0xff);
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before its path is returned.
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  void StartEngine(int64_t maxSendSpeed = 0) {
    UploadEngine::Options options;
    // Kept inside the test's folder: a second engine in the same test finds the items of the
    // first, and SetUp clears them for the next run.
    options.recordsFolder = folder + "/records";
    options.chunkSize = kChunk;
    options.maxSendSpeed = maxSendSpeed;
    options.retryDelayMs = 50;
    // The new engine is built before the assignment destroys an old one. Reset engine first when
    // restarting, or two workers share one records folder for a moment.
    engine = std::make_unique<UploadEngine>(options, &events);
  }

  // An unknown id gives nullopt, which equals no state, so WaitForState on a deleted or dropped
  // item runs out its time and returns false.
  std::optional<UploadState> StateOf(int64_t id) const {
    auto item = engine->Item(id);
    return item ? std::optional(item->state) : std::nullopt;
  }
  bool WaitForState(int64_t id, UploadState state) {
    return zu::testkit::WaitUntil([&] { return StateOf(id) == state; });
  }

  // The part numbers the service took (replied 0 to), in order.
  std::vector<int64_t> PartsTaken() const {
    std::vector<int64_t> parts;
    // Counts from the last ClearRequests. Requests the service dropped or refused are left out
    // here but still appear in Requests().
    for (const auto& r : svc->Requests(kPathCloudDiskPart))
      if (r.code == 0 && r.params.count("partNumber")) parts.push_back(std::stoll(r.params.at("partNumber")));
    return parts;
  }
  size_t ListedFiles() const { return svc->Requests("/api/v1/pan/file/list").size(); }

  std::unique_ptr<zu::demo::DemoService> svc;
  int64_t userId = 0;
  std::string folder;
  Recorder events;
  // Declared after events, so that it is destroyed before the recorder it points to.
  std::unique_ptr<UploadEngine> engine;
};

TEST_F(UploadEngineTest, ChunkedThenInstantForTheSameBytes) {
  StartEngine();
  const int64_t id = engine->Add(MakeFile("first.bin", 3 * kChunk + 100));
  ASSERT_GT(id, 0);
  ASSERT_TRUE(WaitForState(id, UploadState::kFinished));
  // 12388 bytes: parts 1 to 3 carry 4096 bytes each and part 4 the last 100.
  EXPECT_EQ(PartsTaken(), (std::vector<int64_t>{1, 2, 3, 4}));
  const auto parts = svc->Requests(kPathCloudDiskPart);
  EXPECT_EQ(parts.back().params.at("finish"), "1");
  EXPECT_EQ(parts.front().params.at("start"), "0");

  // Another path with the same bytes needs no part at all.
  svc->ClearRequests();
  std::filesystem::copy_file(folder + "/first.bin", folder + "/copy.bin");
  // The first item is already finished, so this one is not dropped as a copy but stays an item of
  // its own. That is why ForgetFinished counts 2 below.
  const int64_t copy = engine->Add(folder + "/copy.bin");
  ASSERT_TRUE(WaitForState(copy, UploadState::kFinished));
  EXPECT_TRUE(svc->Requests(kPathCloudDiskPart).empty());
  // The event follows the state.
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return events.finished == 2; }));
  EXPECT_EQ(engine->Add(folder + "/missing.bin"), -1);
  EXPECT_EQ(engine->Add(MakeFile("empty.bin", 0)), -1);

  // The file left the cloud disk: both finished items of its bytes are forgotten, here and in the records.
  const std::string md5 = engine->Item(id)->md5;
  ASSERT_FALSE(md5.empty());
  EXPECT_EQ(engine->ForgetFinished(md5), 2);
  EXPECT_TRUE(engine->Items().empty());
  EXPECT_TRUE(UploadRecords(folder + "/records").Load().empty());
}

TEST_F(UploadEngineTest, AStoppedUploadResumesWithOnlyTheMissingParts) {
  const int64_t kParts = 8;
  // 8 * 4096 - 7 = 32761 bytes, so the eighth part is short at 4089 bytes and the byte count at
  // the end must not be a plain multiple of the chunk size.
  const std::string path = MakeFile("big.bin", kParts * kChunk - 7);
  std::atomic<bool> twoSent{false};
  events.onPart = [&](int64_t, int64_t part) {
    if (part == 2) twoSent = true;
  };
  // 16384 bytes per second lets a 4096-byte part take about a quarter of a second, which leaves
  // time to stop between part 2 and part 8.
  StartEngine(16 * 1024);  // slow enough to stop it halfway
  const int64_t id = engine->Add(path);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return twoSent.load(); }));
  // Destroying the engine ends its worker, so no request can be added while the parts are read. A
  // third part may have gone out by then, hence at least 2 rather than exactly 2.
  engine.reset();
  const std::vector<int64_t> before = PartsTaken();
  ASSERT_GE(before.size(), 2u);
  ASSERT_LT(static_cast<int64_t>(before.size()), kParts);
  svc->ClearRequests();

  // The next start finds the item queued in its record; queuing the same file again changes nothing.
  events.onPart = nullptr;
  StartEngine();
  EXPECT_EQ(engine->Add(path), id);
  ASSERT_TRUE(WaitForState(id, UploadState::kFinished));
  const std::vector<int64_t> after = PartsTaken();
  std::set<int64_t> all(before.begin(), before.end());
  // insert reports false for a part already in the set. If the first run sent 1 and 2, the second
  // must bring 3 to 8, which makes eight in all.
  for (int64_t part : after) EXPECT_TRUE(all.insert(part).second) << "part " << part << " sent twice";
  EXPECT_EQ(static_cast<int64_t>(all.size()), kParts);
  EXPECT_EQ(engine->Item(id)->sentBytes, kParts * kChunk - 7);
}

TEST_F(UploadEngineTest, ADroppedConnectionIsRetried) {
  StartEngine();
  // Two drops fit within the engine's three tries even if both hit the same part. The two dropped
  // requests and the two parts taken make the four counted below.
  svc->SetFault(kPathCloudDiskPart, zu::demo::Fault::Drop().Times(2));
  const int64_t id = engine->Add(MakeFile("drop.bin", 2 * kChunk));
  ASSERT_TRUE(WaitForState(id, UploadState::kFinished));
  EXPECT_EQ(PartsTaken(), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(svc->Requests(kPathCloudDiskPart).size(), 4u);

  // A part that keeps failing ends the item failed, and it can be tried again. (The drops last until
  // cleared: on a kept connection the transfer itself tries once more on a fresh one.)
  svc->SetFault(kPathCloudDiskPart, zu::demo::Fault::Drop());
  const int64_t failing = engine->Add(MakeFile("fails.bin", kChunk, 1));
  ASSERT_TRUE(WaitForState(failing, UploadState::kFailed));
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return events.lastFailure == kFailChunks; }));
  // Cleared before Continue, or the new attempt would meet the same drops.
  svc->ClearFault(kPathCloudDiskPart);
  EXPECT_TRUE(engine->Continue(failing));
  EXPECT_TRUE(WaitForState(failing, UploadState::kFinished));
}

TEST_F(UploadEngineTest, PauseContinueAndDelete) {
  std::atomic<int64_t> pauseAt{1};
  events.onPart = [&](int64_t id, int64_t part) {
    // Runs on the worker thread inside OnPartSent, so the pause is in place before part 2 begins
    // and exactly one part is taken. The engine must therefore accept Pause from within its own
    // callback.
    if (part == pauseAt) engine->Pause(id);
  };
  StartEngine();
  const int64_t id = engine->Add(MakeFile("paused.bin", 4 * kChunk));
  ASSERT_TRUE(WaitForState(id, UploadState::kPaused));
  EXPECT_EQ(PartsTaken(), (std::vector<int64_t>{1}));
  // Part numbers start at 1, so 0 matches none and the item runs to its end.
  pauseAt = 0;
  EXPECT_TRUE(engine->Continue(id));
  ASSERT_TRUE(WaitForState(id, UploadState::kFinished));
  // The requests were not cleared in between, so a part 1 sent again after Continue would show up
  // twice.
  EXPECT_EQ(PartsTaken(), (std::vector<int64_t>{1, 2, 3, 4}));

  // Deleting a paused upload drops it here and on the service.
  pauseAt = 2;
  svc->ClearRequests();
  // Same size as paused.bin, so the salt matters: with equal bytes the upload would finish at
  // once, and part 2 would never come to pause it.
  const int64_t other = engine->Add(MakeFile("deleted.bin", 4 * kChunk, 2));
  ASSERT_TRUE(WaitForState(other, UploadState::kPaused));
  // Read before Delete, which takes the item away.
  const int64_t uploadId = engine->Item(other)->cloudFileId;
  ASSERT_GT(uploadId, 0);
  EXPECT_TRUE(engine->Delete(other));
  EXPECT_FALSE(engine->Item(other));
  // Delete returns before the service is told, as the worker sends the deletion later. The check
  // after this wait relies on the file/del request having gone out before upload-log-del.
  ASSERT_TRUE(svc->WaitForRequests("/api/v1/pan/upload-log-del", 1, 5000));
  const auto deletions = svc->Requests("/api/v1/pan/file/del");
  ASSERT_EQ(deletions.size(), 1u);
  EXPECT_EQ(deletions[0].params.at("ids"), std::to_string(uploadId));
  EXPECT_EQ(UploadRecords(folder + "/records").Load().size(), 1u);
}

TEST_F(UploadEngineTest, TheWorkerReadsQueuedFilesAndDropsACopyOfOneStillQueued) {
  // The first file's first part holds the worker until the test lets it go (also when an assertion ends it).
  std::promise<void> release;
  // A shared_future can be waited on repeatedly, as the hook may do, and a wait after the release
  // returns at once.
  std::shared_future<void> released = release.get_future().share();
  struct LetGo {
    std::promise<void>& promise;
    bool done = false;
    void operator()() {
      // A promise takes its value once and throws on a second try, so done lets the destructor
      // follow an explicit letGo(). Without a release, TearDown would wait for a worker stuck in
      // the hook.
      if (!done) promise.set_value();
      done = true;
    }
    ~LetGo() { (*this)(); }
  } letGo{release};
  std::atomic<int64_t> holdFor{0};
  events.onPart = [&](int64_t id, int64_t part) {
    if (id == holdFor && part == 1) released.wait();
  };
  StartEngine();
  const std::string heldPath = MakeFile("held.bin", 2 * kChunk);
  const int64_t held = engine->Add(heldPath);
  holdFor = held;
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return events.parts >= 1; }));

  // Queued while the worker is busy: the caller gets its item at once, unread.
  const std::string laterPath = MakeFile("later.bin", kChunk + 5, 5);
  const int64_t later = engine->Add(laterPath);
  ASSERT_GT(later, 0);
  // Add takes the size straight away, while the digests stay empty until the worker gets to the
  // file.
  EXPECT_TRUE(engine->Item(later)->md5.empty());
  EXPECT_EQ(engine->Item(later)->fileSize, kChunk + 5);
  letGo();
  ASSERT_TRUE(WaitForState(later, UploadState::kFinished));
  const auto digests = DigestFile(laterPath);
  ASSERT_TRUE(digests);
  EXPECT_EQ(engine->Item(later)->md5, digests->md5);
  EXPECT_EQ(engine->Item(later)->sha, digests->sha1);
  const auto asked = svc->Requests("/api/v1/pan/speed-upload");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().params.at("md5"), digests->md5);

  // A copy of a paused upload's bytes under another name is dropped once read; the paused one stays.
  events.onPart = [&](int64_t id, int64_t part) {
    if (part == 1) engine->Pause(id);
  };
  const int64_t paused = engine->Add(MakeFile("paused.bin", 3 * kChunk, 6));
  ASSERT_TRUE(WaitForState(paused, UploadState::kPaused));
  std::filesystem::copy_file(folder + "/paused.bin", folder + "/paused copy.bin");
  const int64_t copy = engine->Add(folder + "/paused copy.bin");
  ASSERT_GT(copy, 0);
  ASSERT_TRUE(zu::testkit::WaitUntil([&] { return events.dropped == copy; }));
  EXPECT_EQ(events.droppedFor, paused);
  EXPECT_FALSE(engine->Item(copy));
  EXPECT_EQ(StateOf(paused), UploadState::kPaused);
  EXPECT_EQ(UploadRecords(folder + "/records").Load().size(), 3u);  // held, later and paused
}

TEST_F(UploadEngineTest, AnAppPackageGoesWithItsLabelAndPackageName) {
  // A package tool beside the program that reads every package as the same app.
  const std::string tool = std::filesystem::path(util::os::ProgramFilePath()).parent_path().string() + "/aapt";
  std::ofstream(tool) << "#!/bin/sh\n"
                         "echo \"package: name='com.demo.notes' versionCode='3' versionName='1.0'\"\n"
                         "echo \"application-label:'Demo Notes'\"\n";
  // A file written by ofstream is not executable, and the script must be to run as the tool.
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  // The tool lies beside the test program, outside the folder SetUp clears. Left behind, it would
  // also answer for the .apk file in the dialog test.
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove(path); }
  } removeTool{tool};

  StartEngine();
  const int64_t id = engine->Add(MakeFile("notes-release.apk", kChunk, 7));
  ASSERT_TRUE(WaitForState(id, UploadState::kFinished));
  // The label replaces the file's own name while the extension stays: notes-release.apk becomes
  // Demo Notes.apk.
  EXPECT_EQ(engine->Item(id)->fileName, "Demo Notes.apk");
  EXPECT_EQ(engine->Item(id)->packageName, "com.demo.notes");
  const auto asked = svc->Requests("/api/v1/pan/speed-upload");
  ASSERT_FALSE(asked.empty());
  EXPECT_EQ(asked.back().params.at("packageName"), "com.demo.notes");
  EXPECT_EQ(asked.back().params.at("fileName"), "Demo Notes.apk");
}

TEST_F(UploadEngineTest, EachUserKeepsTheirOwnRecords) {
  // Reads userId when called, so the call after the second SignIn opens the second user's folder.
  auto startFor = [&] {
    // User ids start again with each service: a repeated run starts with an empty folder.
    std::filesystem::remove_all(UploadRecords::FolderFor(userId));
    UploadEngine::Options options;
    options.recordsFolder = UploadRecords::FolderFor(userId);
    options.chunkSize = kChunk;
    engine = std::make_unique<UploadEngine>(options, &events);
  };
  startFor();
  const int64_t first = engine->Add(MakeFile("mine.bin", kChunk));
  ASSERT_TRUE(WaitForState(first, UploadState::kFinished));
  // Ended before the next sign-in, so the first user's worker does not run under the second user's
  // session.
  engine.reset();
  const int64_t firstUser = userId;
  SignIn("second@demo");
  startFor();
  EXPECT_TRUE(engine->Items().empty());
  const int64_t second = engine->Add(MakeFile("theirs.bin", kChunk, 3));
  ASSERT_TRUE(WaitForState(second, UploadState::kFinished));
  engine.reset();
  const auto mine = UploadRecords(UploadRecords::FolderFor(firstUser)).Load();
  const auto theirs = UploadRecords(UploadRecords::FolderFor(userId)).Load();
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(mine[0].fileName, "mine.bin");
  EXPECT_EQ(theirs[0].fileName, "theirs.bin");
}

TEST_F(UploadEngineTest, FilesChosenInTheDialogAreUploaded) {
  const std::string a = MakeFile("one.apk", kChunk + 1), b = MakeFile("two.mp4", 10, 4);
  MakeFile("empty.txt", 0);
  zu::win::test::SetFileDialogAnswer([&](const zu::win::test::FileDialogRequest& request) {
    EXPECT_TRUE(request.multiSelect);
    EXPECT_TRUE(request.filters.empty());
    return std::optional(std::vector<std::wstring>{Utf8ToWide(a), Utf8ToWide(b), Utf8ToWide(folder + "/empty.txt")});
  });
  std::vector<LocalFileEntry> chosen;
  const int64_t total = SelectLocalFiles(chosen, L"Choose files", Utf8ToWide(folder));
  // The answer outlives this test and refers to its local variables, so it is taken back once
  // used. The later call then finds no answer, which counts as a cancelled dialog.
  zu::win::test::SetFileDialogAnswer(nullptr);
  ASSERT_EQ(chosen.size(), 2u);  // the empty file is left out
  EXPECT_EQ(total, kChunk + 11);
  EXPECT_EQ(chosen[0].name, L"one.apk");
  EXPECT_EQ(chosen[1].size, 10);

  StartEngine();
  std::vector<int64_t> ids;
  for (const LocalFileEntry& entry : chosen) ids.push_back(engine->Add(W2U(entry.path)));
  for (int64_t id : ids) EXPECT_TRUE(WaitForState(id, UploadState::kFinished));
  // one.apk has 4097 bytes and needs two parts, two.mp4 has 10 and needs one.
  EXPECT_EQ(PartsTaken().size(), 3u);

  // A cancelled dialog chooses nothing.
  EXPECT_EQ(SelectLocalFiles(chosen, L"Choose files", L""), 0);
  // The list still held two entries before the call, so a cancelled choice also empties it.
  EXPECT_TRUE(chosen.empty());
}

}  // namespace
}  // namespace cloud

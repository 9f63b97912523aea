/*
 * Checks the picture cache from the outside, through URL controls, a loopback HTTP server and the
 * files left on disk. The server counts requests, so the tests can tell a cached or shared picture
 * from a second download. Arrivals reach the controls as window tasks, which is why the waits pump
 * tasks rather than just sleep. The manager is one singleton shared by the tests, so each test
 * calls Start itself, and the second and third stop it before their server goes away.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Util/algorithm.h"
#include "Util/text_convert.h"
#include "controls/download_img_manager.h"
#include "controls/url_controls.h"
#include "duilib/testing/Driver.h"
#include "win/paths.h"
#include "wait_until.h"
#include "loopback_http_server.h"

using namespace DuiLib;

namespace {

// The program's folders live in a private root for this test program.
const bool kPrivateRoot = [] {
  // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and not
  // a string literal.
  char pattern[] = "/tmp/zu-wndbase-XXXXXX";
  const char* dir = mkdtemp(pattern);
  // setenv copies the text, so the variable stays valid after this local array is gone. The
  // initializer runs before main, and so before a test can ask for a folder.
  if (dir) setenv("ZU_ROOT", dir, 1);
  return dir != nullptr;
}();

// The hex escape ends at 'P', which is no hex digit, so the first byte is 0x89 and the letters
// follow.
const char kPng[] = "\x89PNG picture bytes";

// Picture paths on a loopback server, counting the requests that reach them.
class PictureServer {
 public:
  // The handlers run long after the constructor has returned, so they take the picture by value;
  // the counter is reached through this.
  PictureServer() {
    using zu::testkit::HttpReply;
    using zu::testkit::RecordedRequest;
    // The array size includes the closing zero; one less keeps it out of the body.
    const std::string png(kPng, sizeof(kPng) - 1);
    server_.Route("/icon", [this, png](const RecordedRequest&) {
      ++hits;
      return HttpReply{200, png, "image/png"};
    });
    server_.Route("/chunked", [this, png](const RecordedRequest&) {
      ++hits;
      return HttpReply{200, png, "image/png", true};
    });
    server_.Route("/missing", [this](const RecordedRequest&) {
      ++hits;
      return HttpReply{404, ""};
    });
  }
  std::wstring Url(const char* path) const { return ::Utf8ToWide(server_.Url(path)); }
  std::atomic<int> hits{0};

 private:
  // Declared after the counter and therefore destroyed before it, so the handlers' counter
  // outlives the server.
  zu::testkit::LoopbackHttpServer server_;
};

// Rebuilds the cache key, the hex MD5 of the address. The same text is the file name in the cache
// folder, so tests can work out the path in advance.
std::string KeyOf(const std::wstring& url) { return util::algorithm::Instance()->Md5Hex(W2U(url)); }

}  // namespace

// Three controls ask for one address and one of them is deleted while it may still be waiting. The
// other two must end with the local file as background after a single request.
TEST(DownloadImgManager, DownloadsOnceIntoTheCacheAndShowsEveryWaitingControl) {
  ASSERT_TRUE(kPrivateRoot);
  PictureServer server;
  DownloadImgManager* m = DownloadImgManager::Instance();
  m->Start();
  std::wstring dir = m->GetImageDirPath();
  ASSERT_FALSE(dir.empty());
  // The folder ends in a backslash, so a key can be appended directly to form a path.
  EXPECT_EQ(dir.substr(dir.size() - 4), L"Pad\\");

  std::wstring url = server.Url("/icon");
  auto* a = new CUrlLabelUI();
  auto* b = new CUrlButtonUI();
  auto* gone = new CUrlLabelUI();
  a->SetBkImage(L"Batch/ico-app-default.png");
  for (CControlUI* c : {static_cast<CControlUI*>(a), static_cast<CControlUI*>(b), static_cast<CControlUI*>(gone)})
    c->SetAttribute(L"url", url.c_str());
  a->SetAttribute(L"url", url.c_str());  // the same address twice: listed once
  EXPECT_EQ(a->GetRegistrationCount(), 1);
  delete gone;  // a destroyed control is taken off the list
  std::wstring local = dir + ::Utf8ToWide(KeyOf(url));
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return a->GetBkImage().str() == local && b->GetBkImage().str() == local; }, 2));
  EXPECT_EQ(server.hits.load(), 1);
  EXPECT_TRUE(std::filesystem::exists(zu::win::paths::Resolve(local)));  // no extension
  EXPECT_FALSE(std::filesystem::exists(zu::win::paths::Resolve(local + L".cache")));

  // On disk already: shown at once, not listed.
  auto* later = new CUrlLabelUI();
  later->SetAttribute(L"url", url.c_str());
  EXPECT_EQ(later->GetBkImage().str(), local);
  EXPECT_EQ(later->GetRegistrationCount(), 0);

  // A sub-folder given before the address.
  auto* sub = new CUrlButtonUI();
  sub->SetAttribute(L"path", L"heads");
  std::wstring chunked = server.Url("/chunked");
  sub->SetAttribute(L"url", chunked.c_str());
  std::wstring subLocal = dir + L"heads\\" + ::Utf8ToWide(KeyOf(chunked));
  ASSERT_TRUE(
      zu::testkit::PumpUntil([&] { return sub->GetBkImage().str() == subLocal; }, 2));  // no length header: accepted

  delete a;
  delete b;
  delete later;
  delete sub;
}

// Follows one failing address through three controls: the first request fails, the second control
// sets off the single retry, and the third causes no request.
TEST(DownloadImgManager, FailedAddressKeepsThePlaceholderAndIsRetriedOnce) {
  PictureServer server;
  DownloadImgManager* m = DownloadImgManager::Instance();
  m->Start();
  std::wstring url = server.Url("/missing");
  auto* c = new CUrlButtonUI();
  c->SetBkImage(L"Main/head.png");
  c->SetAttribute(L"url", url.c_str());
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return server.hits.load() == 1; }, 2));
  // The counter rises inside the server's handler, before the client has dealt with the reply. The
  // pause and the drained task queue give a wrong picture change time to show up before the check.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  DuiLib::testing::RunUntilIdle();
  EXPECT_EQ(c->GetBkImage().str(), L"Main/head.png");
  auto* again = new CUrlLabelUI();
  again->SetAttribute(L"url", url.c_str());
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return server.hits.load() == 2; }, 2));
  auto* third = new CUrlLabelUI();
  third->SetAttribute(L"url", url.c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(server.hits.load(), 2);  // one retry per run
  // A key stays known after both attempts have failed.
  EXPECT_TRUE(m->IsUrlKnown(KeyOf(url)));
  delete c;
  delete again;
  delete third;
  // Called while the server object still exists, since locals are destroyed after the last
  // statement.
  m->Stop();
}

TEST(DownloadImgManager, PadBadges) {
  struct Case {
    const char* system;
    const char* grade;
    const wchar_t* image;
  };
  CLabelUI label;
  // Grades are texts and depend on the system: "5" has a badge of its own on both, "7" is tried on
  // Android, and "1" and "3" fall back to the plain type picture.
  for (Case c : {Case{"IOS", "5", L"Grant/pad_ios_vip.png"}, Case{"IOS", "1", L"TreeList/pad_type.png"},
                 Case{"Android", "5", L"Grant/pad_android_gvip.png"},
                 Case{"Android", "7", L"Grant/pad_android_xvip.png"}, Case{"Android", "3", L"TreeList/pad_type.png"}}) {
    GetPadBadgeImage(&label, c.grade, c.system);
    EXPECT_EQ(label.GetBkImage().str(), c.image) << c.system << c.grade;
  }
  // A grade icon address known to the device list replaces the built-in badge once downloaded.
  PictureServer server;
  DownloadImgManager::Instance()->Start();
  // Stopped before the server and the process end, also when an expectation fails: a download still
  // running at exit would call into what the process has already destroyed.
  struct StopDownloads {
    // Locals are destroyed in reverse order; being declared after the server makes this run first.
    ~StopDownloads() { DownloadImgManager::Instance()->Stop(); }
  } stopDownloads;
  std::wstring url = server.Url("/icon");
  SetGradeImageUrlProvider([&](const std::string& grade, const std::string&, int scale) {
    EXPECT_EQ(scale, 100);
    return grade == "3" ? url : std::wstring();
  });
  auto* badge = new CUrlLabelUI();
  GetPadBadgeImage(badge, "3", "Android");
  // The key is there as soon as the address is set, so no wait for the download is needed.
  EXPECT_EQ(badge->GetUrlKey(), KeyOf(url));
  // The provider holds a reference to the local address text, so it has to be removed before this
  // scope ends.
  SetGradeImageUrlProvider(nullptr);
  delete badge;
}

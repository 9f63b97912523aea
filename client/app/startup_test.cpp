// Start-up order, the installer and updater refusals, a second client, and
// the version check ending start-up.
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "Util/os_seam.h"
#include "Util/process_mutex.h"
#include "Util/report.h"
#include "app/shell_test_env.h"
#include "app/startup.h"
#include "app/termination_watch.h"
#include "app/ver_check.h"
#include "win/process.h"
#include "win/shell.h"
#include "win/test.h"
#include "win/window.h"
#include "wait_until.h"

namespace {

// Holds a named mutex, as the installer, the updater or another client does.
class ForeignMutex {
 public:
  // The named mutex exists as long as a handle to it is open, so the name is taken for exactly
  // this object's lifetime.
  explicit ForeignMutex(const std::string& name) : handle_(CreateMutexA(nullptr, TRUE, name.c_str())) {
    EXPECT_NE(handle_, nullptr);
  }
  ~ForeignMutex() { CloseHandle(handle_); }

 private:
  HANDLE handle_;
};

// Each hook records its name in `steps`, so a case can compare the whole order of a run.
// installCrashHandler stays unset, which also covers the skipping of an empty hook.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Discards boxes left by an earlier case, so that a later call returns this case's boxes
    // alone.
    zu::win::test::TakeMessageBoxes();
    ReleaseClientMutex();
    // Declines an offered update, so no case here goes on to start the updater.
    VerCheck::Instance()->SetUpdatePrompt([](const std::wstring&, const std::wstring&) { return false; });
    auto step = [this](const char* name) { return [this, name] { steps.push_back(name); }; };
    hooks.initBrowser = [this] {
      steps.push_back("browser");
      return true;
    };
    hooks.registerControls = step("controls");
    hooks.setupSkins = step("skins");
    hooks.regionPrompt = step("region");
    hooks.startImageDownloader = step("images");
    hooks.stopImageDownloader = step("images-stop");
    hooks.initStreaming = step("streaming");
    hooks.deinitStreaming = step("streaming-stop");
    hooks.showLogin = step("login");
    hooks.messageLoop = step("loop");
    hooks.closeAllPages = step("pages-close");
    hooks.stopCamera = step("camera-stop");
    hooks.endAdb = step("adb-stop");
  }
  void TearDown() override {
    // A run that gets past the installer check still holds the mutex when RunClient returns.
    ReleaseClientMutex();
    // A shut-down aborts the process's transfers for good; the next case of this process talks to a service again.
    util::TransferAbortFlag().store(false);
  }

  // Start-up runs before the login window asks for the configuration.
  shelltest::ServicePeer peer{false};
  shell::StartupHooks hooks;
  std::vector<std::string> steps;
};

// The prompt declines and updateMust is 1, so Check answers true. The run stops the image
// downloader and never reaches streaming or login.
TEST_F(StartupTest, RefusedMandatoryUpdateEndsBeforeTheLoginWindow) {
  peer.Service().SetReply("/qtx/market/post/checkNewVersion", "{\"versionCode\":\"9.0.0\",\"updateMust\":1}");
  EXPECT_EQ(shell::RunClient(hooks), 0);
  const std::vector<std::string> expected = {"browser", "controls", "skins", "region", "images", "images-stop"};
  EXPECT_EQ(steps, expected);
}

TEST_F(StartupTest, RunsInOrderAndShutsDownInReverse) {
  EXPECT_EQ(shell::RunClient(hooks), 0);
  // The shut-down is not a strict mirror of the start: images start before streaming and also stop
  // before it.
  const std::vector<std::string> expected = {"browser",     "controls",       "skins",   "region",      "images",
                                             "streaming",   "login",          "loop",    "camera-stop", "pages-close",
                                             "images-stop", "streaming-stop", "adb-stop"};
  EXPECT_EQ(steps, expected);
  EXPECT_TRUE(util::NamedMutexExists("ZuCorvanePro-Client"));
}

// A desktop session ending (SIGTERM) ends the message loop, and the process goes on through the shut-down order.
TEST_F(StartupTest, TerminateSignalEndsTheLoopAndShutsDownInOrder) {
  // Raising the signal in the login step places it before the loop hook runs, so the quit message
  // has to wait in the queue.
  hooks.showLogin = [this] {
    steps.push_back("login");
    ::raise(SIGTERM);
  };
  // A real loop takes the place of the recorder. GetMessageW returns 0 for WM_QUIT, so
  // "loop-ended" is recorded once the quit arrives.
  hooks.messageLoop = [this] {
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) DispatchMessageW(&msg);
    steps.push_back("loop-ended");
  };
  EXPECT_EQ(shell::RunClient(hooks), 0);
  const std::vector<std::string> expected = {
      "browser",    "controls",    "skins",       "region",      "images",         "streaming", "login",
      "loop-ended", "camera-stop", "pages-close", "images-stop", "streaming-stop", "adb-stop"};
  EXPECT_EQ(steps, expected);
}

// A SIGTERM before the UI thread's loop first asks for a message still ends that loop.
TEST(TerminationWatchTest, ASignalBeforeTheLoopStartsIsKept) {
  bool quit = false;
  // A thread of its own has a fresh message queue, with nothing in it from other cases.
  std::thread ui([&quit] {
    const shell::TerminationWatch watch(GetCurrentThreadId());
    ::raise(SIGTERM);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the watcher posts before anyone asks
    MSG msg;
    // Polling with PeekMessageW up to a deadline makes a lost quit fail the test; a blocking
    // GetMessageW would hang it.
    const auto deadline = std::chrono::steady_clock::now() + zu::testkit::Deadline(std::chrono::seconds(5));
    while (!quit && std::chrono::steady_clock::now() < deadline) {
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.message == WM_QUIT) quit = true;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  });
  // The join comes before `quit` is read, so a plain bool is enough between the two threads.
  ui.join();
  EXPECT_TRUE(quit);
}

TEST_F(StartupTest, BrowserSubProcessLeavesAtOnce) {
  hooks.initBrowser = [this] {
    steps.push_back("browser");
    return false;
  };
  EXPECT_EQ(shell::RunClient(hooks), 0);
  EXPECT_EQ(steps, std::vector<std::string>{"browser"});
  // The run ended before CheckInstallerRunning, which is where the mutex would be taken.
  EXPECT_FALSE(util::NamedMutexExists("ZuCorvanePro-Client"));
}

TEST_F(StartupTest, InstallerOrUpdaterRefusesStartUp) {
  struct Case {
    bool installer, updater;
    const wchar_t* text;
  };
  // The third case has both programs running and expects the installer's text, because that check
  // comes first and returns.
  const Case cases[] = {
      {true, false, L"安装程序正在运行, 请安装完成后再重试!"},
      {false, true, L"更新程序正在运行, 请更新并安装完成后再重试!"},
      {true, true, L"安装程序正在运行, 请安装完成后再重试!"},
  };
  for (const auto& c : cases) {
    steps.clear();
    // Declared inside the loop, so the mutexes of one case are released before the next case
    // begins.
    std::optional<ForeignMutex> installer, updater;
    if (c.installer) installer.emplace("ZuCorvanePro-Install");
    if (c.updater) updater.emplace("ZuCorvanePro-Update");
    EXPECT_EQ(shell::RunClient(hooks), 0);
    // The browser hook runs ahead of the installer check, so it is the one step recorded in a
    // refused start.
    EXPECT_EQ(steps, std::vector<std::string>{"browser"});
    auto boxes = zu::win::test::TakeMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, c.text);
    EXPECT_EQ(boxes[0].caption, L"提示:");
  }
}

TEST_F(StartupTest, SecondClientFindsTheMutexAndGoesOn) {
  // A handle opened in this process is enough to stand for another client, as the name is what
  // counts. Start-up must still reach the login step without a message box.
  ForeignMutex first("ZuCorvanePro-Client");
  EXPECT_EQ(shell::RunClient(hooks), 0);
  EXPECT_NE(std::find(steps.begin(), steps.end(), "login"), steps.end());
  EXPECT_TRUE(zu::win::test::TakeMessageBoxes().empty());
}

}  // namespace

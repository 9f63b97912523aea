#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

#include "wait_until.h"
#include "win/clipboard.h"
#include "win/window.h"
#include "x11/clipboard.h"
#include "x11/connection.h"
#include "xvfb_server.h"

extern char** environ;

namespace zu::x11 {
namespace {

// The peer program, with stdin and stdout on pipes.
struct Peer {
  pid_t pid = -1;
  int in = -1;
  int out = -1;

  Peer(const std::string& display, const char* mode) {
    int toPeer[2], fromPeer[2];
    if (pipe2(toPeer, O_CLOEXEC) != 0 || pipe2(fromPeer, O_CLOEXEC) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toPeer[0], 0);
    posix_spawn_file_actions_adddup2(&actions, fromPeer[1], 1);
    std::string program = ZU_X11_CLIPBOARD_PEER;
    std::string displayArg = display;
    std::string modeArg = mode;
    char* argv[] = {program.data(), displayArg.data(), modeArg.data(), nullptr};
    posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(toPeer[0]);
    close(fromPeer[1]);
    in = toPeer[1];
    out = fromPeer[0];
  }
  ~Peer() {
    if (in >= 0) close(in);
    if (out >= 0) close(out);
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
  }
  void Write(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = write(in, text.data() + done, text.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    close(in);
    in = -1;
  }
  // Reads until `until` has been seen or the stream ends (bounded by timeoutMs).
  std::string Read(const std::string& until = {}, int timeoutMs = 20000) {
    std::string got;
    const auto deadline =
        std::chrono::steady_clock::now() + zu::testkit::Deadline(std::chrono::milliseconds(timeoutMs));
    for (;;) {
      if (!until.empty() && got.find(until) != std::string::npos) break;
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
      pollfd p{out, POLLIN, 0};
      if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) break;
      char buf[65536];
      const ssize_t n = read(out, buf, sizeof buf);
      if (n <= 0) break;
      got.append(buf, static_cast<std::size_t>(n));
    }
    return got;
  }
  int Wait() {
    int status = 0;
    waitpid(pid, &status, 0);
    pid = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

std::string Big() {
  std::string s;
  for (int i = 0; s.size() < 700 * 1024; ++i) s += "line " + std::to_string(i) + " \xe4\xb8\xad\n";
  return s;
}

TEST(Clipboard, TextRoundTripsBetweenTwoProcesses) {
  ZU_REQUIRE_XVFB(xvfb);
  auto connection = Connection::Open(xvfb->name().c_str());
  ASSERT_NE(connection, nullptr);
  Clipboard clipboard(*connection);
  // Plain, non-Latin and larger than one request (sent in pieces).
  for (const std::string& text :
       {std::string("hello"), std::string("pad \xe2\x9c\x93 \xe4\xb8\xad\xe6\x96\x87"), Big()}) {
    SCOPED_TRACE(text.substr(0, 16));
    {
      Peer owner(xvfb->name(), "set");
      owner.Write(text);
      ASSERT_EQ(owner.Read("ready\n"), "ready\n");
      EXPECT_EQ(clipboard.GetText(10000), text);
      // Taking it over ends the other owner's claim.
      ASSERT_TRUE(clipboard.SetText(text + "!"));
      EXPECT_EQ(owner.Wait(), 0);
    }
    Peer reader(xvfb->name(), "get");
    EXPECT_EQ(reader.Read(), text + "!");
    EXPECT_EQ(reader.Wait(), 0);
    EXPECT_TRUE(clipboard.Owned());
    EXPECT_EQ(clipboard.GetText(), text + "!");
  }
  clipboard.Clear();
  EXPECT_FALSE(clipboard.Owned());
  EXPECT_EQ(clipboard.GetText(300), std::nullopt);
  Peer reader(xvfb->name(), "get");
  EXPECT_EQ(reader.Wait(), 1);
}

// Another program's copy is told by the server; this process's own takes and its giving up are not.
TEST(Clipboard, TellsWhenAnotherClientTakesIt) {
  ZU_REQUIRE_XVFB(xvfb);
  auto connection = Connection::Open(xvfb->name().c_str());
  ASSERT_NE(connection, nullptr);
  Clipboard clipboard(*connection);
  std::atomic<int> told{0};
  clipboard.SetOnForeignOwner([&] { ++told; });
  ASSERT_TRUE(clipboard.SetText("ours"));
  clipboard.Clear();
  {
    Peer owner(xvfb->name(), "set");
    owner.Write("theirs");
    ASSERT_EQ(owner.Read("ready\n"), "ready\n");
    EXPECT_TRUE(zu::testkit::WaitUntil([&] { return told == 1; }));
    EXPECT_EQ(clipboard.GetText(10000), "theirs");
    ASSERT_TRUE(clipboard.SetText("ours again"));
    EXPECT_EQ(owner.Wait(), 0);
  }
  // A round trip after our own take: any notice of it has arrived by then.
  ASSERT_TRUE(connection->Call([&] { XSync(connection->display(), False); }));
  EXPECT_TRUE(zu::testkit::WaitUntil([&] { return clipboard.Owned(); }));
  EXPECT_EQ(told, 1);
  clipboard.SetOnForeignOwner(nullptr);
}

// The layer's clipboard viewers hear of another program's copy and read its text, as the main
// window's clipboard history does.
struct Viewer {
  static inline std::vector<std::wstring> read;
  static inline HWND next = nullptr;
  static LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_DRAWCLIPBOARD) {
      if (OpenClipboard(hwnd)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
          read.emplace_back(static_cast<const wchar_t*>(GlobalLock(data)));
          GlobalUnlock(data);
        }
        CloseClipboard();
      }
      return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
  }
};

TEST(ClipboardViewers, HearOfAnotherProgramsCopyAndReadItsText) {
  ZU_REQUIRE_XVFB(xvfb);
  testing::DisplaySession session(xvfb->name());
  ASSERT_TRUE(session.started());
  WNDCLASSEXW wc{};
  wc.lpfnWndProc = &Viewer::Proc;
  wc.lpszClassName = L"ZuX11ClipViewer";
  RegisterClassExW(&wc);
  HWND hwnd = CreateWindowExW(0, L"ZuX11ClipViewer", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(hwnd, nullptr);
  struct Chain {
    HWND hwnd;
    ~Chain() {
      ChangeClipboardChain(hwnd, Viewer::next);
      DestroyWindow(hwnd);
      UnregisterClassW(L"ZuX11ClipViewer", nullptr);
    }
  } chain{hwnd};
  Viewer::read.clear();
  Viewer::next = SetClipboardViewer(hwnd);
  const std::string text = "copied in another program \xe4\xb8\xad";
  Peer owner(xvfb->name(), "set");
  owner.Write(text);
  ASSERT_EQ(owner.Read("ready\n"), "ready\n");
  EXPECT_TRUE(zu::testkit::PumpUntil([&] {
    return std::find(Viewer::read.begin(), Viewer::read.end(), L"copied in another program \u4e2d") !=
           Viewer::read.end();
  }));
}

}  // namespace
}  // namespace zu::x11

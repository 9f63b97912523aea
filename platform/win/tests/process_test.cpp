// Real second processes: windows across processes, named mutexes and
// mappings, argument lists, registered message numbers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>
#include <string>
#include <vector>

#include "temp_root.h"
#include "win/process.h"
#include "win/test.h"
#include "win/windows.h"
#include "wait_until.h"

namespace {

// Runs the peer program as real child processes and checks what passes between them and this one:
// window messages, named mutexes and mappings, argument lists, and the socket of each process.
// Start launches a peer in one of its modes with its output on a pipe; Child owns both handles and
// collects the printed line and the exit code, by which the peer reports. Each test makes its
// TempRoot before starting a peer. Sends to a window here are answered on the test's own thread,
// so it must pump while a peer waits for one. The message numbers must equal the peer's.
constexpr UINT kPing = WM_APP + 1;
constexpr UINT kAdd = WM_APP + 2;
constexpr UINT kQuit = WM_APP + 3;
constexpr UINT kRelay = WM_APP + 4;

// Owns both handles. A peer still running at the end of the scope is terminated, so a test that
// stops early leaves no process behind.
struct Child {
  HANDLE process = nullptr;
  HANDLE out = nullptr;
  // Reads byte by byte, so nothing after the newline is lost to a later call. A closed pipe ends
  // the line too: a peer that dies silently gives an empty string.
  std::string ReadLine() {
    std::string line;
    char c;
    DWORD n = 0;
    while (ReadFile(out, &c, 1, &n, nullptr) && n == 1 && c != '\n') line.push_back(c);
    return line;
  }
  DWORD Wait() {
    EXPECT_EQ(WaitForSingleObject(process, 20000 * zu::testkit::kDeadlineFactor), WAIT_OBJECT_0);
    DWORD code = 999;
    GetExitCodeProcess(process, &code);
    return code;
  }
  ~Child() {
    if (process) {
      if (WaitForSingleObject(process, 0) == WAIT_TIMEOUT) TerminateProcess(process, 1);
      CloseHandle(process);
    }
    if (out) CloseHandle(out);
  }
};

// Starts the peer with a command line made by the Windows quoting rules.
void Start(Child& child, const std::vector<std::wstring>& args) {
  // CreateProcessW gets no separate program name below, so the first word of the line must be the
  // program.
  std::wstring line = zu::win::QuoteArgument(zu::win::paths::ToWindows(ZU_WIN_PEER));
  for (const auto& a : args) line += L" " + zu::win::QuoteArgument(a);
  HANDLE writeEnd = nullptr;
  // ASSERT macros need a function returning void, so the results go back through child.
  ASSERT_TRUE(CreatePipe(&child.out, &writeEnd, nullptr, 0));
  STARTUPINFOW si;
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = writeEnd;
  PROCESS_INFORMATION pi;
  ASSERT_TRUE(
      CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr, &si, &pi));
  // The peer must hold the last write end; with ours open, ReadLine would never see the pipe close
  // after the peer exits.
  CloseHandle(writeEnd);
  CloseHandle(pi.hThread);
  child.process = pi.hProcess;
}

// Decimal, which the peer reads back with strtoull in base 0.
std::wstring HandleText(HWND h) { return std::to_wstring(reinterpret_cast<std::uintptr_t>(h)); }

std::atomic<int> gPings{0};

LRESULT TestProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // 11 and 12 are what the client mode posts, so the count also proves that both parameters arrive
  // unchanged.
  if (msg == kPing && wp == 11 && lp == 12) ++gPings;
  if (msg == kAdd) return static_cast<LRESULT>(wp) + lp;
  return DefWindowProcW(hwnd, msg, wp, lp);
}

TEST(CrossProcess, WindowsOfAnotherProcess) {
  TempRoot root;
  for (UINT msg : {kPing, kAdd, kQuit, kRelay}) ASSERT_TRUE(ChangeWindowMessageFilter(msg, MSGFLT_ADD));
  WNDCLASSEXW wc;
  wc.lpfnWndProc = TestProc;
  wc.lpszClassName = L"ZuCrossTest";
  RegisterClassExW(&wc);
  HWND mine = CreateWindowExW(0, L"ZuCrossTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);

  Child owner;
  Start(owner, {L"own"});
  // The peer prints the handle after creating its window, so reading the line also waits for the
  // window to exist.
  HWND theirs = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(owner.ReadLine())));
  EXPECT_TRUE(IsWindow(theirs));
  DWORD pid = 0;
  EXPECT_NE(GetWindowThreadProcessId(theirs, &pid), 0u);
  EXPECT_EQ(pid, GetProcessId(owner.process));

  // A third process posts and sends to both; our sends are answered while we pump.
  Child client;
  Start(client, {L"client", HandleText(theirs), HandleText(mine)});
  const auto clientRunning = [&] { return WaitForSingleObject(client.process, 0) == WAIT_TIMEOUT; };
  // Also stops when the client dies, so a failed peer does not use up the whole deadline.
  zu::testkit::PumpUntil([&] { return gPings.load() != 0 || !clientRunning(); }, 20);
  // The client may have ended with its post still undelivered; this gives the message a last
  // chance to be handled.
  zu::testkit::PumpUntil([&] { return gPings.load() != 0; }, 1);
  EXPECT_EQ(gPings.load(), 1);
  // The sent message arrives after the post; keep pumping until the client reports.
  std::string said;
  std::atomic<bool> heard{false};
  // The client prints only after our window has answered its kAdd. Reading blocks, so it needs a
  // thread of its own while this one pumps.
  std::thread reader([&] {
    said = client.ReadLine();
    heard = true;
  });
  zu::testkit::PumpUntil([&] { return heard.load() || !clientRunning(); }, 20);
  // The string is not atomic: the join must come before it is read.
  reader.join();
  EXPECT_EQ(said, "sent");

  DWORD_PTR result = 0;
  EXPECT_TRUE(SendMessageTimeoutW(theirs, kAdd, 40, 2, SMTO_NORMAL, 5000, &result));
  EXPECT_EQ(result, 42u);
  // Our send is answered by a send back to our own window, served while we wait.
  EXPECT_TRUE(SendMessageTimeoutW(theirs, kRelay, reinterpret_cast<WPARAM>(mine), 0, SMTO_NORMAL, 10000, &result));
  // The peer sends kAdd(1, 2) back to our window, gets 3 and adds 100.
  EXPECT_EQ(result, 103u);
  EXPECT_TRUE(SetWindowPos(theirs, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(ShowWindow(theirs, SW_RESTORE));  // was hidden
  // The result tells whether the window was visible before the call; the restore above had just
  // shown it.
  EXPECT_TRUE(ShowWindow(theirs, SW_SHOW));
  EXPECT_TRUE(SetForegroundWindow(theirs));
  EXPECT_TRUE(PostMessageW(theirs, kQuit, 7, 0)) << GetLastError();
  EXPECT_EQ(owner.Wait(), 7u);
  // The owner is gone: its windows are not windows, for us and for the client.
  EXPECT_FALSE(IsWindow(theirs));
  EXPECT_FALSE(PostMessageW(theirs, kPing, 0, 0));
  EXPECT_FALSE(SendMessageTimeoutW(theirs, kAdd, 1, 1, SMTO_NORMAL, 100, &result));
  // Zero means the client saw the window vanish and its own post to it fail; 14 and 15 stand for
  // the other outcomes.
  EXPECT_EQ(client.Wait(), 0u);
  DestroyWindow(mine);
}

TEST(CrossProcess, AKilledOwnerLeavesNoWindows) {
  TempRoot root;
  Child owner;
  Start(owner, {L"own"});
  HWND theirs = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::stoull(owner.ReadLine())));
  ASSERT_TRUE(IsWindow(theirs));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeProcess(owner.process, &code));
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));
  // The peer gets no chance to clean up, unlike with the quit message.
  EXPECT_TRUE(TerminateProcess(owner.process, 9));
  EXPECT_EQ(owner.Wait(), 9u);
  EXPECT_FALSE(IsWindow(theirs));  // its socket file is still there, nobody answers it
  EXPECT_FALSE(TerminateProcess(owner.process, 1));
}

TEST(CrossProcess, NamedMutexAndMappingAreShared) {
  TempRoot root;
  const wchar_t* name = L"Local\\ZuWinTestMutex";
  // Taken at creation and held until the peer has exited: the peer expects its zero-length wait to
  // time out.
  HANDLE m = CreateMutexW(nullptr, TRUE, name);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  Child exists;
  Start(exists, {L"mutex-exists", name});
  EXPECT_EQ(exists.Wait(), 0u);
  EXPECT_TRUE(ReleaseMutex(m));
  EXPECT_FALSE(ReleaseMutex(m));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_OWNER));
  // Must come before the next peer starts, since an open handle keeps the name alive.
  CloseHandle(m);
  Child absent;
  Start(absent, {L"mutex-absent", name});
  EXPECT_EQ(absent.Wait(), 0u);

  const wchar_t* mapName = L"ZuWinTestMap_w";
  HANDLE map = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4 << 20, mapName);
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
  HANDLE again = CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, 4 << 20, mapName);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  CloseHandle(again);
  // Volatile because another process changes the memory.
  auto* view = static_cast<volatile std::uint32_t*>(MapViewOfFile(map, FILE_MAP_ALL_ACCESS, 0, 0, 0));
  ASSERT_NE(view, nullptr);
  view[0] = 0x1234;
  Child mapper;
  Start(mapper, {L"mapping", mapName});
  EXPECT_EQ(mapper.Wait(), 0u);
  // Index 2 of 32-bit values is byte offset 8, where the peer writes.
  EXPECT_EQ(view[2], 0x5678u);
  UnmapViewOfFile(const_cast<std::uint32_t*>(view));
  CloseHandle(map);
  EXPECT_TRUE(zu::win::RemoveFileMapping("ZuWinTestMap_w"));
  EXPECT_EQ(OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, mapName), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(CrossProcess, ArgumentsWithSpacesAndQuotesArriveIntact) {
  TempRoot root;
  const std::string out = root.dir() + "/args.txt";
  // The hard cases for quoting: a backslash just before the closing quote must be doubled, and an
  // empty argument needs a pair of quotes to exist at all.
  const std::vector<std::string> args{"a b", "say \"hi\"", "C:\\dir with space\\", "tail\\", "", "plain"};
  // Through a Windows command line...
  std::vector<std::wstring> wide{L"args", zu::win::paths::ToWindows(out)};
  for (const auto& a : args) wide.emplace_back(a.begin(), a.end());
  Child child;
  Start(child, wide);
  EXPECT_EQ(child.Wait(), 0u);
  auto read = [&] {
    std::ifstream in(out);
    std::vector<std::string> lines;
    std::string l;
    while (std::getline(in, l)) lines.push_back(l);
    return lines;
  };
  EXPECT_EQ(read(), args);
  // ...and through the direct argument list.
  std::vector<std::string> direct{"args", out};
  direct.insert(direct.end(), args.begin(), args.end());
  HANDLE h = zu::win::SpawnProcess(ZU_WIN_PEER, direct);
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 20000 * zu::testkit::kDeadlineFactor), WAIT_OBJECT_0);
  CloseHandle(h);
  EXPECT_EQ(read(), args);

  // Splitting follows the Windows rules.
  const auto words = zu::win::SplitCommandLine(LR"("C:\Program Files\x.exe" a\\"b c" d\"e "" f""g)");
  // Two backslashes before a quote give one backslash and open a quoted part; one backslash makes
  // the quote literal; an empty pair inside a word adds nothing, so f""g is fg.
  const std::vector<std::wstring> want{L"C:\\Program Files\\x.exe", L"a\\b c", L"d\"e", L"", L"fg"};
  EXPECT_EQ(words, want);

  // An array, not a literal, because CreateProcessW takes a writable command line.
  wchar_t missing[] = L"no-such-program-zu --x";
  PROCESS_INFORMATION pi;
  STARTUPINFOW si;
  EXPECT_FALSE(CreateProcessW(nullptr, missing, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(CrossProcess, RegisteredMessagesMatchAcrossProcesses) {
  TempRoot root;
  const UINT here = RegisterWindowMessageW(L"ZuWinTestSharedMessage");
  Child child;
  Start(child, {L"regmsg", L"zuwintestsharedmessage"});
  EXPECT_EQ(child.ReadLine(), std::to_string(here));
  EXPECT_EQ(child.Wait(), 0u);
}

std::vector<UINT> gSeen;

LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // Lower numbers are not recorded, so for WM_CLOSE the check is the error the peer prints.
  if (msg >= WM_USER) gSeen.push_back(msg);
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND RecordingWindow() {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = L"ZuRecordingTest";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, L"ZuRecordingTest", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// Returns "1" or "0 <error>". It does not pump, so a message that got through waits until the
// caller runs the queue.
std::string PostFromPeer(HWND target, UINT msg, WPARAM wp) {
  Child peer;
  Start(peer, {L"post", HandleText(target), std::to_wstring(msg), std::to_wstring(wp)});
  std::string said = peer.ReadLine();
  EXPECT_EQ(peer.Wait(), 0u);
  return said;
}

// Linux lists one directory entry per thread of the process.
int ThreadCount() {
  int n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator("/proc/self/task")) ++n;
  return n;
}

std::string OwnSocketPath(const TempRoot& root, DWORD pid) {
  return root.dir() + "/run/win-" + std::to_string(pid) + ".sock";
}

TEST(CrossProcess, OnlyAllowedMessagesCrossFromAnotherProcess) {
  TempRoot root;
  HWND mine = RecordingWindow();
  const UINT registered = RegisterWindowMessageW(L"ZuWinTestCrossing");
  const UINT allowed = WM_APP + 40;
  const UINT requestResult = WM_USER + 16;  // its wParam is a record pointer in the client
  ASSERT_TRUE(ChangeWindowMessageFilter(allowed, MSGFLT_ADD));
  // 3 is neither MSGFLT_ADD nor MSGFLT_REMOVE.
  EXPECT_FALSE(ChangeWindowMessageFilter(allowed, 3));
  struct Case {
    UINT msg;
    bool crosses;
  };
  for (const Case& c :
       {Case{requestResult, false}, Case{registered, true}, Case{allowed, true}, Case{WM_CLOSE, false}}) {
    gSeen.clear();
    const std::string said = PostFromPeer(mine, c.msg, 0xdead0000);
    zu::win::test::RunUntilIdle();
    // 5 is ERROR_ACCESS_DENIED. The registered message crosses without having been added to the
    // filter.
    EXPECT_EQ(said, c.crosses ? "1" : "0 5") << c.msg;
    EXPECT_EQ(gSeen.size(), c.crosses ? 1u : 0u) << c.msg;
  }
  ASSERT_TRUE(ChangeWindowMessageFilter(allowed, MSGFLT_REMOVE));
  EXPECT_EQ(PostFromPeer(mine, allowed, 1), "0 5");
  // Messages within the process are not filtered.
  EXPECT_TRUE(PostMessageW(mine, requestResult, 0, 0));
  DestroyWindow(mine);
}

TEST(CrossProcess, IdleConnectionsHoldNoThreadsAndDoNotBlockRequests) {
  TempRoot root;
  HWND mine = RecordingWindow();
  const UINT allowed = WM_APP + 41;
  ASSERT_TRUE(ChangeWindowMessageFilter(allowed, MSGFLT_ADD));
  ASSERT_EQ(PostFromPeer(mine, allowed, 1), "1");  // the pool has started
  const int threadsBefore = ThreadCount();
  const std::string path = OwnSocketPath(root, GetCurrentProcessId());
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Strictly less, as the copy includes the NUL.
  ASSERT_LT(path.size(), sizeof(addr.sun_path));
  std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
  std::vector<int> idle;
  // Closes the sockets on an early return from a failed ASSERT as well; declared after the vector,
  // so it runs while that still exists.
  struct Closer {
    std::vector<int>& fds;
    ~Closer() {
      for (int fd : fds) ::close(fd);
    }
  } closer{idle};
  for (int i = 0; i < 400; ++i) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    idle.push_back(fd);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0) << i;
  }
  EXPECT_EQ(PostFromPeer(mine, allowed, 2), "1");
  // One thread per connection would add 400.
  EXPECT_LT(ThreadCount() - threadsBefore, 10);
  DestroyWindow(mine);
}

TEST(CrossProcess, ATerminatedOwnerTakesItsSocketAlong) {
  TempRoot root;
  Child owner;
  Start(owner, {L"own"});
  ASSERT_FALSE(owner.ReadLine().empty());
  const DWORD pid = GetProcessId(owner.process);
  const std::string path = OwnSocketPath(root, pid);
  EXPECT_TRUE(std::filesystem::exists(path));
  // A real signal, which the peer can act on; it must remove its socket file before it ends.
  ASSERT_EQ(::kill(static_cast<pid_t>(pid), SIGTERM), 0);
  owner.Wait();
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace

// Threads, events and waits on the layer clock; paths and file calls.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "temp_root.h"
#include "win/clock.h"
#include "win/files.h"
#include "win/paths.h"
#include "win/sync.h"
#include "win/windows.h"

namespace {

// The exit code tells how the wait ended: 7 when the handle was signalled, 9 for anything else.
// With INFINITE there is no deadline, so moving the clock does not end this wait.
DWORD WaitOnEvent(LPVOID param) {
  return WaitForSingleObject(static_cast<HANDLE>(param), INFINITE) == WAIT_OBJECT_0 ? 7 : 9;
}

TEST(Sync, ThreadsEventsAndManualClockTimeouts) {
  zu::win::clock::UseManualClock();
  HANDLE autoEvent = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  DWORD tid = 0;
  HANDLE thread = CreateThread(nullptr, 0, WaitOnEvent, autoEvent, 0, &tid);
  ASSERT_NE(thread, nullptr);
  EXPECT_EQ(GetThreadId(thread), tid);
  EXPECT_NE(tid, GetCurrentThreadId());

  // A timed wait ends only when the layer's clock passes its deadline.
  std::atomic<DWORD> result{0};
  // Waits on the thread, which itself stays blocked until autoEvent is set, so only the 5000 ms
  // deadline can end this wait.
  std::thread waiter([&] { result = WaitForSingleObject(thread, 5000); });
  // Real time, which leaves the layer's clock alone. It lets the waiter start its wait before
  // Advance: a wait begun afterwards would count its 5000 ms from the new time, and join would
  // never return.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_EQ(result.load(), 0u);
  // Moves the clock exactly to the deadline, so a deadline that is just reached already counts as
  // a timeout.
  zu::win::clock::Advance(5000);
  waiter.join();
  EXPECT_EQ(result.load(), static_cast<DWORD>(WAIT_TIMEOUT));
  DWORD code = 0;
  EXPECT_TRUE(GetExitCodeThread(thread, &code));
  // The timeout ended only the wait; the thread is still blocked on its event and has no exit code
  // yet.
  EXPECT_EQ(code, static_cast<DWORD>(STILL_ACTIVE));

  SetEvent(autoEvent);
  // The exit code is final only once the thread handle is signalled, so this wait has to come
  // before reading it.
  EXPECT_EQ(WaitForSingleObject(thread, INFINITE), WAIT_OBJECT_0);
  GetExitCodeThread(thread, &code);
  EXPECT_EQ(code, 7u);
  // A timeout of 0 only polls, so it returns even while the manual clock stands still.
  EXPECT_EQ(WaitForSingleObject(autoEvent, 0), static_cast<DWORD>(WAIT_TIMEOUT));  // auto-reset was consumed

  HANDLE manual = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  HANDLE both[] = {autoEvent, manual};
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(manual);
  // When any one handle is enough, the result carries its index: manual is at 1 in the array,
  // hence WAIT_OBJECT_0 + 1.
  EXPECT_EQ(WaitForMultipleObjects(2, both, FALSE, 0), WAIT_OBJECT_0 + 1);
  // Only manual is set at this point. The wait for all must fail as a whole until autoEvent is set
  // too.
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  SetEvent(autoEvent);
  EXPECT_EQ(WaitForMultipleObjects(2, both, TRUE, 0), WAIT_OBJECT_0);
  EXPECT_EQ(WaitForSingleObject(manual, 0), WAIT_OBJECT_0);  // manual stays set
  for (HANDLE h : {thread, autoEvent, manual}) EXPECT_TRUE(CloseHandle(h));
  EXPECT_FALSE(CloseHandle(thread));
  // A closed handle gives WAIT_FAILED, not WAIT_TIMEOUT, so a caller can tell a bad handle from
  // one not yet signalled.
  EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_FAILED);

  // Sleep follows the manual clock too.
  std::atomic<bool> slept{false};
  std::thread sleeper([&] {
    Sleep(1000);
    slept = true;
  });
  // As above, real time for the sleeper to enter Sleep before the clock moves.
  std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(slept.load());
  zu::win::clock::Advance(1000);
  sleeper.join();
  // The clock mode is shared by the process; left on manual, timed waits in later tests would not
  // run out by themselves.
  zu::win::clock::UseRealClock();
}

// The name has 23 characters, more than the 15 that Linux keeps for a thread.
unsigned NamedThread(void*) {
  zu::win::SetCurrentThreadName("thread_req_connect_info");
  return 0;
}

TEST(Sync, ThreadNamesKeepTheFullNameBehindTheKernelLimit) {
  unsigned tid = 0;
  // Suspended, the thread does not enter NamedThread before ResumeThread, so the zero wait below
  // must time out.
  auto h = reinterpret_cast<HANDLE>(_beginthreadex(nullptr, 0, NamedThread, nullptr, CREATE_SUSPENDED, &tid));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(WaitForSingleObject(h, 0), static_cast<DWORD>(WAIT_TIMEOUT));
  ResumeThread(h);
  WaitForSingleObject(h, INFINITE);
  // The thread has already ended here, yet its name can still be looked up by id; the handle is
  // still open.
  EXPECT_EQ(zu::win::GetThreadName(tid), "thread_req_connect_info");
  CloseHandle(h);
  zu::win::SetCurrentThreadName("http_request_manager");
  char kernel[32] = {};
  pthread_getname_np(pthread_self(), kernel, sizeof(kernel));
  // Linux stores 15 characters and a terminator, so the kernel has the cut name while the layer
  // returns all 20 characters.
  EXPECT_EQ(std::string(kernel), "http_request_ma");
  EXPECT_EQ(zu::win::GetCurrentThreadName(), "http_request_manager");
}

TEST(Paths, TranslationFoldersAndCaseInsensitiveNames) {
  TempRoot root;
  namespace p = zu::win::paths;
  struct Case {
    std::string in;
    std::string want;
  } cases[] = {
      {"Z:\\tmp\\a\\\\b.txt", "/tmp/a/b.txt"},
      {"Skin\\Main/x.xml", "Skin/Main/x.xml"},
      {"C:\\Windows\\System.ini", root.dir() + "/drives/c/Windows/System.ini"},
      {"Z:\\opt\\zu\\zucorvaneprodata\\User\\System.ini", root.dir() + "/data/User/System.ini"},
      {"D:\\Apps\\Client\\ZuCorvaneProData\\Logs\\", root.dir() + "/data/Logs/"},
      {"Z:\\opt\\zucorvaneprodata2\\x", "/opt/zucorvaneprodata2/x"},
      // The browser engine's folder beside the program, as the client makes it from the module's folder.
      {"Z:\\opt\\zu\\bin\\tempCef\\CefLocalStorage", root.dir() + "/tempCef/CefLocalStorage"},
      {"Z:\\opt\\zu\\bin\\TEMPCEF", root.dir() + "/tempCef"},
      {"Z:\\opt\\zu\\zucorvaneprodata\\tempCef\\x", root.dir() + "/data/tempCef/x"},  // the first root counts
      {"Z:\\opt\\tempCefOld\\x", "/opt/tempCefOld/x"},
  };
  for (const auto& c : cases) EXPECT_EQ(p::ToLinux(c.in), c.want) << c.in;
  EXPECT_EQ(p::ToWindows("/a/b/"), L"Z:\\a\\b\\");
  // The Windows form still contains tempCef, so the way back passes the folder redirect and must
  // end at the same path.
  EXPECT_EQ(p::ToLinux(p::ToWindows(p::EngineDir() + "/cef.log")), root.dir() + "/tempCef/cef.log");

  wchar_t buf[MAX_PATH];
  ASSERT_TRUE(SHGetSpecialFolderPathW(nullptr, buf, CSIDL_LOCAL_APPDATA, TRUE));
  EXPECT_EQ(p::ToLinux(std::wstring(buf)), root.dir() + "/appdata/local");
  ASSERT_GT(GetTempPathW(MAX_PATH, buf), 0u);
  // Callers append a file name directly, so the path has to end with a separator.
  EXPECT_EQ(std::wstring(buf).back(), L'\\');

  const std::wstring base = p::ToWindows(root.dir());
  ASSERT_TRUE(CreateDirectoryW((base + L"\\Logs").c_str(), nullptr));
  EXPECT_FALSE(CreateDirectoryW((base + L"\\logs").c_str(), nullptr));  // same folder on Windows
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_FALSE(CreateDirectoryW((base + L"\\a\\b").c_str(), nullptr));  // one level only
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  for (const char* name : {"yx_20260101.log", "yx_20260102.LOG", "note.txt", "noext"})
    std::ofstream(root.dir() + "/Logs/" + name) << "x";
  EXPECT_TRUE(PathFileExistsW((base + L"\\LOGS\\NOTE.TXT").c_str()));

  // Collects the names that match a pattern. If nothing matches it returns at once, leaving the
  // last error for the caller to check; otherwise the error is read before FindClose, which could
  // change it.
  auto list = [&](const std::wstring& pattern) {
    std::set<std::wstring> names;
    WIN32_FIND_DATAW fd;
    HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return names;
    do names.insert(fd.cFileName);
    while (FindNextFileW(h, &fd));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(h);
    return names;
  };
  EXPECT_EQ(list(base + L"\\Logs\\*.log"), (std::set<std::wstring>{L"yx_20260101.log", L"yx_20260102.LOG"}));
  // The four question marks take 2026, then 0101 must follow, so the file of 20260102 drops out.
  EXPECT_EQ(list(base + L"\\Logs\\yx_????0101*").size(), 1u);
  // By Windows rules *.* also matches names without a dot, so noext counts: four files and the two
  // dot entries.
  EXPECT_EQ(list(base + L"\\Logs\\*.*").size(), 6u);  // with "." and ".."
  EXPECT_TRUE(list(base + L"\\Logs\\*.bin").empty());
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  const std::wstring a = base + L"\\Logs\\note.txt", b = base + L"\\Logs\\copy.txt";
  // The last argument forbids overwriting: the first copy creates the file, and the same call then
  // fails.
  EXPECT_TRUE(CopyFileW(a.c_str(), b.c_str(), TRUE));
  EXPECT_FALSE(CopyFileW(a.c_str(), b.c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_FALSE(MoveFileExW(a.c_str(), b.c_str(), 0));
  // Replacing uses up note.txt and leaves only copy.txt, which can then be deleted just once.
  EXPECT_TRUE(MoveFileExW(a.c_str(), b.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_TRUE(DeleteFileW(b.c_str()));
  EXPECT_FALSE(DeleteFileW(b.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  wchar_t path[MAX_PATH] = L"C:\\dir\\file.name.txt";
  EXPECT_EQ(std::wstring(PathFindExtensionW(path)), L".txt");
  EXPECT_EQ(std::wstring(PathFindFileNameW(path)), L"file.name.txt");
  // Cuts the buffer in place, one part per call: C:\dir\file.name.txt, C:\dir, C:\. At the root
  // nothing is left to cut and the call returns FALSE.
  EXPECT_TRUE(PathRemoveFileSpecW(path));
  EXPECT_EQ(std::wstring(path), L"C:\\dir");
  EXPECT_TRUE(PathRemoveFileSpecW(path));
  EXPECT_EQ(std::wstring(path), L"C:\\");
  EXPECT_FALSE(PathRemoveFileSpecW(path));
  // The dot belongs to the folder a.b, so the file itself has no extension.
  EXPECT_EQ(std::wstring(PathFindExtensionW(L"C:\\a.b\\noext")), L"");

  wchar_t module[MAX_PATH];
  ASSERT_GT(GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
  EXPECT_EQ(std::wstring(module).rfind(L"Z:\\", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(p::ToLinux(std::wstring(module))));
}

TEST(Paths, MovesReplaceOnlyWhenAsked) {
  TempRoot root;
  namespace fs = std::filesystem;
  auto read = [](const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  };
  // A dangling link occupies the name although a check that follows links finds nothing there; a
  // move without the replace flag must still refuse it.
  enum class Target { kNone, kFile, kDanglingLink };
  struct Case {
    const char* name;
    Target target;
    DWORD flags;
    bool moved;
  } cases[] = {
      {"plain move", Target::kNone, 0, true},
      {"replacing move", Target::kFile, MOVEFILE_REPLACE_EXISTING, true},
      {"onto a file", Target::kFile, 0, false},
      {"onto a file, copy allowed", Target::kFile, MOVEFILE_COPY_ALLOWED, false},
      {"onto a link to nothing", Target::kDanglingLink, 0, false},
  };
  const std::string src = root.dir() + "/from.txt", dst = root.dir() + "/to.txt";
  const std::wstring from = zu::win::paths::ToWindows(src), to = zu::win::paths::ToWindows(dst);
  for (const Case& c : cases) {
    // Clears the previous round's target: remove takes a link itself, not what it points to, and
    // accepts a missing file. The source is written anew because a successful move takes it away.
    fs::remove(dst);
    std::ofstream(src) << "mine";
    if (c.target == Target::kFile) std::ofstream(dst) << "theirs";
    if (c.target == Target::kDanglingLink) fs::create_symlink(root.dir() + "/nothing", dst);
    // Makes sure that the error checked below was set by this move and not left by an earlier
    // call.
    SetLastError(0);
    EXPECT_EQ(MoveFileExW(from.c_str(), to.c_str(), c.flags) != FALSE, c.moved) << c.name;
    if (c.moved) {
      EXPECT_FALSE(fs::exists(src)) << c.name;
      EXPECT_EQ(read(dst), "mine") << c.name;
      continue;
    }
    // A refused move reports ERROR_ALREADY_EXISTS, unlike CopyFileW, which reports
    // ERROR_FILE_EXISTS.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS)) << c.name;
    EXPECT_EQ(read(src), "mine") << c.name;
    if (c.target == Target::kFile) {
      EXPECT_EQ(read(dst), "theirs") << c.name;
    } else {
      // Looks at the link itself without following it, as its target does not exist.
      EXPECT_TRUE(fs::is_symlink(dst)) << c.name;
    }
  }
}

TEST(Paths, AtomicWritesOfOneFileFromManyThreadsNeverMix) {
  TempRoot root;
  const std::string file = root.dir() + "/shared.ini";
  constexpr int kWriters = 4;
  constexpr std::size_t kSize = 64 * 1024;
  std::atomic<bool> stop{false};
  std::atomic<int> badReads{0};
  std::thread reader([&] {
    while (!stop) {
      std::ifstream in(file, std::ios::binary);
      if (!in) continue;
      const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      // A whole file is kSize copies of one letter. A short or empty read fails the size test, and
      // a mix of two writers shows a second letter.
      if (text.size() != kSize || text.find_first_not_of(text[0]) != std::string::npos) ++badReads;
    }
  });
  std::vector<std::thread> writers;
  std::atomic<int> failed{0};
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      // Each writer has its own letter, 'a' to 'd', so any mixed content can be recognised.
      const std::string content(kSize, static_cast<char>('a' + w));
      for (int i = 0; i < 60; ++i)
        if (!zu::win::paths::WriteFileAtomic(file, content)) ++failed;
    });
  }
  // The reader is stopped only after the writers are done, so it can run alongside all 240 writes.
  for (auto& t : writers) t.join();
  stop = true;
  reader.join();
  EXPECT_EQ(failed, 0);
  EXPECT_EQ(badReads, 0);
  std::size_t entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(root.dir())) entries += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(entries, 1u);  // no temporary left behind
}

TEST(Paths, AtomicWriterKeepsFilesPrivateAndRemovesWhatKilledWritersLeft) {
  TempRoot root;
  const pid_t gone = fork();
  // _exit leaves the child without running the exit handlers or flushing the buffers it inherited
  // from the test program.
  if (gone == 0) _exit(0);
  ASSERT_GT(gone, 0);
  // Reaping the child frees its pid; until then it would remain as a zombie and could still look
  // like a running process.
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  const std::string dir = root.dir() + "/";
  const std::string dead = std::to_string(gone);
  // The two forms of a leftover: the writer's pid alone, or the pid with a dot and six more
  // characters. The .bak name below has a dead pid too but fits neither.
  const std::string stale[] = {"accounts.ini.tmp" + dead, "accounts.ini.tmp" + dead + ".Ab12Cd"};
  // A live writer's temporary (pid 1 always runs), another file's and one not of our pattern stay.
  const std::string kept[] = {"accounts.ini.tmp1.Ab12Cd", "other.ini.tmp" + dead, "accounts.ini.tmp" + dead + ".bak"};
  for (const auto& n : stale) std::ofstream(dir + n) << "half";
  for (const auto& n : kept) std::ofstream(dir + n) << "x";
  // The cleanup is a side effect of writing accounts.ini, so it may touch only temporaries named
  // after that file.
  ASSERT_TRUE(zu::win::paths::WriteFileAtomic(dir + "accounts.ini", "[UserInfo]\r\n"));
  for (const auto& n : stale) EXPECT_FALSE(std::filesystem::exists(dir + n)) << n;
  for (const auto& n : kept) EXPECT_TRUE(std::filesystem::exists(dir + n)) << n;
  struct stat st {};
  ASSERT_EQ(stat((dir + "accounts.ini").c_str(), &st), 0);
  // The mask leaves only the permission bits; 0600 lets the owner read and write and gives nobody
  // else access.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

}  // namespace

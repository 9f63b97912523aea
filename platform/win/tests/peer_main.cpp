// Second process for the cross-process tests. Modes:
//   own                      make a window, print its handle, pump until kQuit (exit code = wParam)
//   client <owner> <test>    post/send to both windows, then wait until the owner's window is gone
//   post <window> <msg> <wp> post msg(wp, 0) to the window, print "1" or "0 <error>"
//   mutex-exists <name>      the named mutex exists and is owned elsewhere
//   mutex-absent <name>      the named mutex does not exist
//   mapping <name>           read 0x1234 at offset 0, write 0x5678 at offset 8
//   args <file> ...          write each argument on its own line
//   regmsg <name>            print RegisterWindowMessageW(name)
//   clip-read                print the clipboard's text
//   clip-write <text>        put text on the clipboard
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "win/process.h"
#include "win/windows.h"

namespace {

constexpr UINT kPing = WM_APP + 1;
constexpr UINT kAdd = WM_APP + 2;
constexpr UINT kQuit = WM_APP + 3;
constexpr UINT kRelay = WM_APP + 4;  // wParam: a window to send kAdd(1, 2) to; answers its result + 100

LRESULT Proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == kAdd) return static_cast<LRESULT>(wp) + lp;
  if (msg == kRelay) {
    DWORD_PTR r = 0;
    if (!SendMessageTimeoutW(reinterpret_cast<HWND>(wp), kAdd, 1, 2, SMTO_NORMAL, 10000, &r)) return -1;
    return static_cast<LRESULT>(r) + 100;
  }
  if (msg == kQuit) PostQuitMessage(static_cast<int>(wp));
  return DefWindowProcW(hwnd, msg, wp, lp);
}

HWND Parse(const char* s) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(std::strtoull(s, nullptr, 0))); }

std::wstring W(const char* s) { return std::wstring(s, s + std::strlen(s)); }

int Own() {
  WNDCLASSEXW wc;
  wc.lpfnWndProc = Proc;
  wc.lpszClassName = L"ZuPeer";
  RegisterClassExW(&wc);
  HWND h = CreateWindowExW(0, L"ZuPeer", L"peer", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  std::printf("%llu\n", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(h)));
  std::fflush(stdout);
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) DispatchMessageW(&m);
  return static_cast<int>(m.wParam);
}

int Client(HWND owner, HWND test) {
  if (!IsWindow(owner) || !IsWindow(test)) return 10;
  if (!PostMessageW(test, kPing, 11, 12)) return 11;
  DWORD_PTR r = 0;
  if (!SendMessageTimeoutW(test, kAdd, 2, 3, SMTO_NORMAL, 10000, &r) || r != 5) return 12;
  if (!SendMessageTimeoutW(owner, kAdd, 20, 22, SMTO_NORMAL, 10000, &r) || r != 42) return 13;
  std::printf("sent\n");
  std::fflush(stdout);
  for (int i = 0; i < 2000; ++i) {
    if (!IsWindow(owner)) return PostMessageW(owner, kPing, 0, 0) ? 14 : 0;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return 15;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string mode = argv[1];
  for (UINT msg : {kPing, kAdd, kQuit, kRelay}) ChangeWindowMessageFilter(msg, MSGFLT_ADD);
  if (mode == "own") return Own();
  if (mode == "client" && argc == 4) return Client(Parse(argv[2]), Parse(argv[3]));
  if (mode == "mutex-exists" && argc == 3) {
    HANDLE m = CreateMutexW(nullptr, TRUE, W(argv[2]).c_str());
    if (!m || GetLastError() != ERROR_ALREADY_EXISTS) return 20;
    if (WaitForSingleObject(m, 0) != WAIT_TIMEOUT) return 21;  // owned by the other process
    HANDLE o = OpenMutexW(SYNCHRONIZE, FALSE, W(argv[2]).c_str());
    return o ? 0 : 22;
  }
  if (mode == "mutex-absent" && argc == 3) {
    HANDLE o = OpenMutexW(SYNCHRONIZE, FALSE, W(argv[2]).c_str());
    return !o && GetLastError() == ERROR_FILE_NOT_FOUND ? 0 : 23;
  }
  if (mode == "mapping" && argc == 3) {
    HANDLE h = OpenFileMappingW(FILE_MAP_ALL_ACCESS, FALSE, W(argv[2]).c_str());
    if (!h) return 30;
    auto* p = static_cast<volatile std::uint32_t*>(MapViewOfFile(h, FILE_MAP_ALL_ACCESS, 0, 0, 0));
    if (!p || p[0] != 0x1234) return 31;
    p[2] = 0x5678;
    UnmapViewOfFile(const_cast<std::uint32_t*>(p));
    CloseHandle(h);
    return 0;
  }
  if (mode == "args" && argc >= 3) {
    std::ofstream out(zu::win::paths::Resolve(std::string(argv[2])));
    for (int i = 3; i < argc; ++i) out << argv[i] << "\n";
    return 0;
  }
  if (mode == "clip-read") {
    if (!OpenClipboard(nullptr)) return 40;
    HANDLE h = GetClipboardData(CF_TEXT);
    if (h) std::printf("%s\n", static_cast<const char*>(GlobalLock(h)));
    CloseClipboard();
    return h ? 0 : 41;
  }
  if (mode == "clip-write" && argc == 3) {
    if (!OpenClipboard(nullptr)) return 42;
    EmptyClipboard();
    const std::size_t n = std::strlen(argv[2]) + 1;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE, n);
    std::memcpy(GlobalLock(mem), argv[2], n);
    GlobalUnlock(mem);
    const bool ok = SetClipboardData(CF_TEXT, mem) != nullptr;
    CloseClipboard();
    return ok ? 0 : 43;
  }
  if (mode == "post" && argc == 5) {
    const BOOL ok = PostMessageW(Parse(argv[2]), static_cast<UINT>(std::strtoul(argv[3], nullptr, 0)),
                                 static_cast<WPARAM>(std::strtoull(argv[4], nullptr, 0)), 0);
    if (ok)
      std::printf("1\n");
    else
      std::printf("0 %u\n", static_cast<unsigned>(GetLastError()));
    return 0;
  }
  if (mode == "regmsg" && argc == 3) {
    std::printf("%u\n", RegisterWindowMessageW(W(argv[2]).c_str()));
    return 0;
  }
  return 2;
}

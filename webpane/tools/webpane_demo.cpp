// zu-webpane-demo <page address> [<trusted authority file>]
// Opens the page in a window of its own on $DISPLAY with the host function
// "demoHello" registered, prints what the bridge reports (host calls, errors,
// loads) and, once the page showed both of its calls' answers (or after 15 s),
// the page's text. The demo service's page /web/demo/bridge calls "demoHello"
// and an unregistered function.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "webpane/webpane.h"
#include "win/utf.h"
#include "win/window.h"
#include "x11/display.h"

namespace {

std::mutex gMutex;
std::string gText;

std::string Utf8(const std::wstring& w) { return zu::win::utf::WideToUtf8(w); }
std::wstring Wide(const std::string& s) { return zu::win::utf::Utf8ToWide(s); }

std::string OriginOf(const std::string& url) {
  const size_t scheme = url.find("://");
  if (scheme == std::string::npos) return url;
  const size_t path = url.find('/', scheme + 3);
  return path == std::string::npos ? url : url.substr(0, path);
}

LRESULT WindowProc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

void Pump(const std::chrono::steady_clock::time_point until, const std::function<bool()>& done) {
  MSG msg;
  while (std::chrono::steady_clock::now() < until && !done()) {
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    usleep(20000);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s <page address> [<trusted authority file>]\n", argv[0]);
    return 2;
  }
  const std::string url = argv[1];
  if (!zu::x11::StartDisplay()) {
    fprintf(stderr, "no display: the page has nowhere to show\n");
    return 1;
  }
  const auto folder = std::filesystem::temp_directory_path() / ("zu-webpane-demo-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  std::ofstream(folder / "webpane.ini") << "[Bridge]\nAllowedOrigins=" << OriginOf(url) << "\n"
                                        << "TrustedCaFile=" << (argc > 2 ? argv[2] : "") << "\n";
  if (Webpane::Initialize(folder.wstring(), false) != 0) {
    fprintf(stderr, "the browser engine did not start\n");
    return 1;
  }
  int browser = 0;
  Webpane::RegCallBkFunForBrowserId([&](HWND, int id) {
    std::lock_guard lock(gMutex);
    browser = id;
    Webpane::RegisterCppFunc(id, L"demoHello");
  });
  Webpane::RegCallBkFunForJsCallCppBk(
      [](HWND, int, const std::wstring& name, const std::wstring& params, std::wstring&) {
        printf("host function %s called with %s\n", Utf8(name).c_str(), Utf8(params).c_str());
      });
  Webpane::RegCallBkFunForErrorInfo([](HWND, Webpane::ENCEFErrorType type, const std::wstring& text) {
    printf("bridge error %d: %s\n", static_cast<int>(type), Utf8(text).c_str());
  });
  Webpane::SetOnLoadEndCallBK([](int code, const std::string& address, const std::string& text) {
    printf("load end %d %s %s\n", code, address.c_str(), text.c_str());
  });

  WNDCLASSEXW wc{};
  wc.lpfnWndProc = &WindowProc;
  wc.lpszClassName = L"ZuWebpaneDemo";
  RegisterClassExW(&wc);
  HWND window = CreateWindowExW(0, L"ZuWebpaneDemo", L"Bridge demo", WS_POPUP | WS_VISIBLE, 40, 40, 640, 400, nullptr,
                                nullptr, nullptr, nullptr);
  if (!Webpane::LoadCef(window, Wide(url), RECT{0, 0, 640, 400}, false)) {
    fprintf(stderr, "the engine refused the browser\n");
    return 1;
  }
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  int round = 0;
  Pump(until, [&] {
    int id;
    {
      std::lock_guard lock(gMutex);
      id = browser;
      if (gText.find("demoHello:") != std::string::npos && gText.find("demoMissing:") != std::string::npos) return true;
    }
    if (id > 0 && ++round % 10 == 0)
      Webpane::GetText(id, [](const std::wstring&, const std::wstring& text, int) {
        std::lock_guard lock(gMutex);
        gText = Utf8(text);
      });
    return false;
  });
  {
    std::lock_guard lock(gMutex);
    printf("page text:\n%s\n", gText.c_str());
  }
  Webpane::CloseAllBrowsers(true);
  Pump(std::chrono::steady_clock::now() + std::chrono::seconds(1), [] { return false; });
  DestroyWindow(window);
  Webpane::UnInitialize();
  zu::x11::StopDisplay();
  std::filesystem::remove_all(folder);
  return 0;
}

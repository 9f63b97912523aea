#include "Util/ui/window_test_env.h"

#include <filesystem>

#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/ui/ui_helpers.h"
#include "duilib/UIlib.h"
#include "win/clock.h"
#include "win/window.h"

namespace uitest {

void StartWindowTests(const WindowTestSetup& setup) {
  zu::win::clock::UseManualClock();
  CMessageWindow::Instance();
  DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
  DuiLib::CPaintManagerUI::SetResourcePath(setup.skinDir);
  if (setup.languageTable) {
    InstallUiKitLanguageBridge();
    LanguageManager::Instance()->SetLanguage(0);
  }
  if (setup.pngDir) std::filesystem::create_directories(setup.pngDir);
}

void EndWindowTests() { zu::win::clock::UseRealClock(); }

OwnerWindow::OwnerWindow(int width, int height) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = L"WindowTestOwner";
  RegisterClassExW(&wc);
  hwnd = CreateWindowExW(0, L"WindowTestOwner", L"owner", 0, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
}

OwnerWindow::~OwnerWindow() { DestroyWindow(hwnd); }

}  // namespace uitest

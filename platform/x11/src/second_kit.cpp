// A shared library with its own copy of the UI kit, as the play library has:
// its windows are painted by this copy, not by the program's.
#include "duilib/Core/UIManager.h"
#include "duilib/Window/UIWindow.h"

namespace {

// A band of orange over green.
class SecondKitWindow : public DuiLib::WindowImplBase {
 public:
  LPCTSTR GetWindowClassName() const override { return L"ZuX11SecondKitWindow"; }
  DuiLib::CDuiString GetSkinFile() override {
    return L"<Window size=\"200,120\">"
           L"<VerticalLayout bkcolor=\"#FF22AA22\">"
           L"<Control height=\"30\" bkcolor=\"#FFFF8000\" />"
           L"</VerticalLayout></Window>";
  }
  void OnFinalMessage(HWND hwnd) override {
    WindowImplBase::OnFinalMessage(hwnd);
    delete this;
  }
};

}  // namespace

// Shows a window of this copy's kit at (x, y); it lives until it is destroyed.
extern "C" __attribute__((visibility("default"))) HWND ZuSecondKitShowWindow(int x, int y) {
  auto* window = new SecondKitWindow();
  if (window->Create(nullptr, L"Second kit", WS_POPUP, 0, x, y, 200, 120) == nullptr) {
    delete window;
    return nullptr;
  }
  window->ShowWindow(true);
  return window->GetHWND();
}

// True when this copy's kit manages the window.
extern "C" __attribute__((visibility("default"))) bool ZuSecondKitOwns(HWND hwnd) {
  return DuiLib::CPaintManagerUI::FromWindow(hwnd) != nullptr;
}

#include "Module/WndBase/ResetPasswordHelper.h"

#include "Module/WndBase/PageManage.h"
#include "MsgBox/MsgBox.h"
#include "RequestRecord/window_hooks.h"
#include "Util/user_context.h"
#include "duilib/Window/UIWindow.h"

void ResetPasswordHelper::AddWindow(DuiLib::CWindowWnd* window) {
  if (!window || !window->GetHWND()) return;
  std::lock_guard<std::mutex> lock(lock_);
  windows_.emplace_back(window, window->GetHWND());
}

void ResetPasswordHelper::SaveSession(int64_t userId, const std::string& sessionId) {
  ResetPasswordHelper* self = Instance();
  std::lock_guard<std::mutex> lock(self->lock_);
  self->savedUserId_ = userId;
  self->savedSession_ = sessionId;
}

DuiLib::CWindowWnd* ResetPasswordHelper::PopWindow() {
  std::lock_guard<std::mutex> lock(lock_);
  while (!windows_.empty()) {
    auto [window, hwnd] = windows_.front();
    windows_.pop_front();
    if (hwnd && IsWindow(hwnd) && window) return window;
  }
  return nullptr;
}

size_t ResetPasswordHelper::WindowCount() {
  std::lock_guard<std::mutex> lock(lock_);
  return windows_.size();
}

bool ResetPasswordHelper::OnSessionInvalid() {
  HWND mainWnd = net::MainWindow();
  if (!mainWnd || !IsWindow(mainWnd)) return false;
  int page = CPageManage::Instance()->GetCurrentPageId();
  if (page == 1 || page == 2 || page == 3) return false;
  util::UserContext user = util::CurrentUser();
  if (user.sessionId.empty() || user.userId <= 0) return false;
  {
    std::lock_guard<std::mutex> lock(lock_);
    if (running_) return false;
    if (savedUserId_ != user.userId || savedSession_ != user.sessionId) return false;
    running_ = true;
  }
  MsgBoxParams params;
  params.parent = mainWnd;
  params.text = L"账号密码已失效，请重新登录";
  params.title = L"确认";
  ShowMsgBox(params);
  while (DuiLib::CWindowWnd* window = PopWindow()) {
    HWND hwnd = window->GetHWND();
    if (hwnd && hwnd != mainWnd) SendMessageW(hwnd, WM_CLOSE, 0, 0);
  }
  std::lock_guard<std::mutex> lock(lock_);
  running_ = false;
  return true;
}

// Keeps the windows of the signed-in session and the session that was
// current at sign-in; closes the windows when that session is reported invalid.
#pragma once

#include <cstdint>
#include <list>
#include <mutex>
#include <string>
#include <utility>

#include "Util/singleton.h"
#include "win/types.h"

namespace DuiLib {
class CWindowWnd;
}

class ResetPasswordHelper : public tovk::singleton<ResetPasswordHelper> {
 public:
  static ResetPasswordHelper* Instance() { return tovk::singleton<ResetPasswordHelper>::Instance(); }

  // A null window or one without a handle is ignored.
  void AddWindow(DuiLib::CWindowWnd* window);
  // Remembers the signed-in user's id and session (called after every sign-in).
  static void SaveSession(int64_t userId, const std::string& sessionId);
  // The oldest registered window that still exists; gone ones are dropped.
  DuiLib::CWindowWnd* PopWindow();
  // True when the invalid session was the current one and its windows were closed.
  bool OnSessionInvalid();

  size_t WindowCount();

 private:
  std::mutex lock_;
  std::list<std::pair<DuiLib::CWindowWnd*, HWND>> windows_;
  bool running_ = false;
  int64_t savedUserId_ = 0;
  std::string savedSession_;
};

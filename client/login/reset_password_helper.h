// Records the signed-in user's id and session for the password-reset flow.
// The window framework's login pages provide the real implementation; until
// they link in, a weak default in the service client records nothing.
#pragma once

#include <cstdint>
#include <string>

class ResetPasswordHelper {
 public:
  static void SaveSession(int64_t userId, const std::string& sessionId);
};

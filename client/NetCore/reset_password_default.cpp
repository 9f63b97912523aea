#include "login/reset_password_helper.h"

// Replaced by the login pages' definition when they are linked.
__attribute__((weak)) void ResetPasswordHelper::SaveSession(int64_t, const std::string&) {}

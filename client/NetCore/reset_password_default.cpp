#include "login/ResetPasswordHelper.h"

// Records nothing until the login pages, which define it, are linked in.
__attribute__((weak)) void ResetPasswordHelper::SaveSession(int64_t, const std::string&) {}

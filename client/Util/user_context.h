// The signed-in user as the foundation sees it. The data manager of the
// service client installs the provider; until then no user is signed in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace util {

struct UserContext {
  std::int64_t userId = 0;
  std::string userAccount;  // the account the user signed in with
  std::string sessionId;
  std::string accessToken;
  std::string userName;
  std::string abTestGroupIds;
};

void SetUserContextProvider(std::function<UserContext()> provider);
UserContext CurrentUser();

}  // namespace util

// What a caller hands to CLoginUI::StartLogin.
#pragma once

#include <cstdint>
#include <string>

struct LoginParams {
  int32_t kind = 0;  // 0: from the form; 1, 2, 4: again with saved tokens or a returned token
  std::string account;
  std::string openId;  // sent as "opid"
  std::string sessionId;
  std::string accessToken;
  bool automatic = false;  // sent as "isAuto"
  std::string extra;
  std::string refreshToken;
};

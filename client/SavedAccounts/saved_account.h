// One remembered sign-in, as kept in the saved-account files.
#pragma once

#include <cstdint>
#include <string>

struct SavedAccount {
  std::string account;        // key of the entry ("Account"); the user id for kind 4
  std::string password;       // "Password"
  std::string password2;      // "pwd2", stored scrambled
  int32_t loginKind = 0;      // "nLoginType"
  int32_t index = 0;          // "Index"
  bool savePassword = false;  // "SavePassword"
  bool autoLogin = false;     // "AutoLogin"
  std::string accessToken;    // "accessToken"
  std::string unionId;        // "unionId" (kind 2)
  std::string refreshToken;   // "refreshToken" (kind 4)
  std::string sessionId;      // "sessionId" (kind 4)
  std::string memoText;       // memory only
  std::string openId;         // "openId" (kind 4)
  std::string mobilePhone;    // "MobilePhone"
  std::string mobile;         // memory only: set by the data manager
  std::string mobileRegion;   // memory only: set by the data manager

  void Clear() { *this = SavedAccount(); }
};

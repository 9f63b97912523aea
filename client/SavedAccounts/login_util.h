// Saved accounts of the login window, the last-used login form and the
// encryption of a password before it is sent.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "SavedAccounts/saved_account.h"

struct UserRecord;

class LoginUtil {
 public:
  virtual ~LoginUtil() = default;

  static std::string GetAccountFilePath();
  static std::string GetPhoneFilePath();
  static int ReadIniSection(std::map<std::string, std::string>& out, const std::string& sectionName, bool accountFile);
  static void LoadSavedAccounts(std::vector<SavedAccount>& list, bool accountFile);
  static void StoreSavedAccounts(const std::vector<SavedAccount>& list, bool accountFile);
  static bool WriteUserInfo(const std::string& account, const std::string& value, bool accountFile);
  static void SerialLocalUserInfo(std::string& out, const SavedAccount& entry);
  static int ParseUserInfoFromData(SavedAccount& entry, const std::string& jsonText);
  static bool LoadSavedAccount(SavedAccount& entry, const std::string& account);
  static void DisableSavedAutoLogin(const std::string& account, const std::string& openId);
  // Defined by the login library (login/): it reads the service client's user record.
  static void ReadSavedLoginType(UserRecord& user);

  static bool ReadLoginType();
  static void WriteLoginType(bool accountForm);

  // Defined by the login library (login/): the timestamp is the service client's time.
  static bool GetNewEncryptPassword(std::string& out, const std::string& password, const std::string& publicKey);
  static int RsaEncryptWithPublicKey(std::string& out, const std::string& data, const std::string& publicKeyText);

  // Scrambling of the second password (XOR with the configured byte, Base64).
  static std::string ScramblePassword2(const std::string& plain);
  static std::string UnscramblePassword2(const std::string& scrambled);
};

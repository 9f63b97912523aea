#include "SavedAccounts/login_util.h"

#include <json/json.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <mutex>
#include <set>

#include "Util/algorithm.h"
#include "Util/deployment.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Log/yx_log.h"
#include "Util/time_util.h"

namespace {

std::mutex g_pathLock;
std::string g_accountPath;
std::string g_phonePath;

const char* SectionOf(bool accountFile) { return accountFile ? "UserInfo" : "UserInfoPhone"; }

std::string FilePath(bool accountFile) {
  return accountFile ? LoginUtil::GetAccountFilePath() : LoginUtil::GetPhoneFilePath();
}

std::string ComputePath(const char* fileName) {
  std::string data = util::Path::Instance()->GetAppCachePath();
  if (data.empty()) return std::string();
  std::string folder = data + "User";
  if (!util::os::IsDirectory(folder) && !util::os::CreateDir(folder)) {
    YXLOG(3, "error, %s", folder.c_str());
    return std::string();
  }
  return folder + "\\" + fileName;
}

unsigned char XorKey() {
  std::string v = util::deployment::Value("pwd2_xor_key");
  int k = v.empty() ? 0x5A : std::atoi(v.c_str());
  return static_cast<unsigned char>(k & 0xff);
}

}  // namespace

std::string LoginUtil::GetAccountFilePath() {
  std::lock_guard<std::mutex> g(g_pathLock);
  if (g_accountPath.empty()) g_accountPath = ComputePath("data_account_info.ini");
  return g_accountPath;
}

std::string LoginUtil::GetPhoneFilePath() {
  std::lock_guard<std::mutex> g(g_pathLock);
  if (g_phonePath.empty()) g_phonePath = ComputePath("data_phone_info.ini");
  return g_phonePath;
}

int LoginUtil::ReadIniSection(std::map<std::string, std::string>& out, const std::string& sectionName,
                              bool accountFile) {
  std::string path = FilePath(accountFile);
  if (path.empty()) return -1;
  auto pairs = util::os::IniGetSection(path, sectionName);
  if (pairs.empty()) return -1;
  for (const auto& [key, value] : pairs) {
    if (key.empty()) continue;
    std::string decoded = value.empty() ? std::string() : util::algorithm::Instance()->Base64Decode(value);
    out.emplace(key, decoded);  // a later duplicate leaves the first
  }
  return 0;
}

void LoginUtil::LoadSavedAccounts(std::vector<SavedAccount>& list, bool accountFile) {
  list.clear();
  std::map<std::string, std::string> entries;
  if (ReadIniSection(entries, SectionOf(accountFile), accountFile) != 0) return;
  for (const auto& [key, value] : entries) {
    if (key.empty() || value.empty()) continue;
    SavedAccount entry;
    if (ParseUserInfoFromData(entry, value) != 0) continue;
    entry.account = key;
    if (list.size() >= 10) break;
    list.push_back(entry);
  }
  std::stable_sort(list.begin(), list.end(),
                   [](const SavedAccount& a, const SavedAccount& b) { return a.index < b.index; });
}

void LoginUtil::StoreSavedAccounts(const std::vector<SavedAccount>& list, bool accountFile) {
  if (list.empty()) return;
  std::string path = FilePath(accountFile);
  if (path.empty()) return;
  // The whole file at once: a client killed while saving leaves the old list or the new one.
  std::string text = std::string("[") + SectionOf(accountFile) + "]\r\n";
  std::set<std::string> keys;  // profile keys match without case; the first one counts
  for (const auto& e : list) {
    if (e.account.empty() || e.account.find_first_of("=\r\n") != std::string::npos) continue;
    std::string lower = e.account;
    for (auto& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!keys.insert(lower).second) continue;
    std::string value;
    SerialLocalUserInfo(value, e);
    text += e.account + "=" + value + "\r\n";
  }
  if (!util::os::WriteFileAtomic(path, text)) YXLOG(3, "error, %s", "saved accounts not written");
}

bool LoginUtil::WriteUserInfo(const std::string& account, const std::string& value, bool accountFile) {
  if (account.empty()) return false;
  std::string path = FilePath(accountFile);
  if (path.empty()) return false;
  if (!util::os::IniWrite(path, SectionOf(accountFile), account, value)) {
    YXLOG(3, "error, %s", account.c_str());  // the value holds the password
    return false;
  }
  return true;
}

void LoginUtil::SerialLocalUserInfo(std::string& out, const SavedAccount& e) {
  out.clear();
  // Members in the file's order (jsoncpp would sort them).
  std::string text = "{";
  auto num = [&text](const char* key, int value) {
    if (text.size() > 1) text += ",";
    text += Json::valueToQuotedString(key) + ":" + std::to_string(value);
  };
  auto str = [&text](const char* key, const std::string& value) {
    if (text.size() > 1) text += ",";
    text += Json::valueToQuotedString(key) + ":" + Json::valueToQuotedString(value.c_str());
  };
  num("AutoLogin", e.autoLogin ? 1 : 0);
  num("SavePassword", e.savePassword ? 1 : 0);
  num("Index", e.index);
  num("nLoginType", e.loginKind);
  if (e.loginKind != 0 && !e.accessToken.empty()) str("accessToken", e.accessToken);
  if (e.loginKind == 2) {
    if (!e.unionId.empty()) str("unionId", e.unionId);
  } else if (e.loginKind == 4) {
    if (!e.openId.empty()) str("openId", e.openId);
    if (!e.sessionId.empty()) str("sessionId", e.sessionId);
    if (!e.refreshToken.empty()) str("refreshToken", e.refreshToken);
    if (!e.account.empty()) str("userId", e.account);
  }
  if (e.savePassword) {
    str("Password", e.password);
    if (!e.password2.empty()) str("pwd2", ScramblePassword2(e.password2));
  }
  str("MobilePhone", e.mobilePhone);
  text += "}";
  out = util::algorithm::Instance()->Base64Encode(text);
}

int LoginUtil::ParseUserInfoFromData(SavedAccount& e, const std::string& jsonText) {
  if (jsonText.empty()) return -1;
  Json::Value root;
  if (!util::ParseJson(jsonText, root) || !root.isObject()) {
    YXLOG(3, "%s", "saved account entry is not JSON");
    return -1;
  }
  e.Clear();
  auto text = [&](const char* key, std::string& member) {
    if (root[key].isString()) member = root[key].asString();
  };
  auto integer = [&](const char* key, int32_t& member) {
    if (root[key].isInt()) member = root[key].asInt();
  };
  text("Account", e.account);
  text("Password", e.password);
  text("MobilePhone", e.mobilePhone);
  text("accessToken", e.accessToken);
  text("openId", e.openId);
  text("refreshToken", e.refreshToken);
  text("sessionId", e.sessionId);
  if (root["pwd2"].isString()) e.password2 = UnscramblePassword2(root["pwd2"].asString());
  if (root["AutoLogin"].isInt()) e.autoLogin = root["AutoLogin"].asInt() != 0;
  if (root["SavePassword"].isInt()) e.savePassword = root["SavePassword"].asInt() != 0;
  integer("Index", e.index);
  integer("nLoginType", e.loginKind);
  if (e.loginKind == 2) {
    text("unionId", e.unionId);
    if (e.password.empty()) e.autoLogin = false;
  } else if (e.loginKind == 1) {
    if (e.password.empty()) e.autoLogin = false;
  } else if (e.loginKind == 4) {
    if (e.openId.empty()) e.autoLogin = false;
  }
  return 0;
}

bool LoginUtil::LoadSavedAccount(SavedAccount& entry, const std::string& account) {
  if (account.empty()) return false;
  std::map<std::string, std::string> entries;
  if (ReadIniSection(entries, SectionOf(true), true) != 0) return false;
  auto it = entries.find(account);
  if (it == entries.end() || it->second.empty()) return false;
  if (ParseUserInfoFromData(entry, it->second) != 0) return false;
  entry.account = account;
  return true;
}

void LoginUtil::DisableSavedAutoLogin(const std::string& account, const std::string& openId) {
  SavedAccount entry;
  if (!LoadSavedAccount(entry, account)) return;
  entry.autoLogin = false;
  entry.openId = openId;
  std::string value;
  SerialLocalUserInfo(value, entry);
  WriteUserInfo(account, value, true);
}

bool LoginUtil::ReadLoginType() {
  std::string ini = util::Path::Instance()->GetAppSystemIniPath();
  if (!ini.empty() && util::os::PathExists(ini)) {
    return util::os::IniGetInt(ini, "System Settings", "LoginType", -1) == 0;
  }
  if (!util::os::RegKeyExists(util::os::Hive::CurrentUser, "SOFTWARE\\ZuCorvanePro")) return false;
  auto v = util::os::RegGetDword(util::os::Hive::CurrentUser, "SOFTWARE\\ZuCorvanePro", "login_type");
  return !v || *v == 0;
}

void LoginUtil::WriteLoginType(bool accountForm) {
  std::string ini = util::Path::Instance()->GetAppSystemIniPath();
  if (ini.empty()) return;
  util::os::IniWrite(ini, "System Settings", "LoginType", std::string(accountForm ? "0" : "1"));
}

int LoginUtil::RsaEncryptWithPublicKey(std::string& out, const std::string& data, const std::string& publicKeyText) {
  out.clear();
  if (data.empty()) return -1;
  util::RsaKey key = util::algorithm::Instance()->RSA_Create(publicKeyText, true);
  if (!key) {
    ERR_print_errors_fp(stderr);
    return -1;
  }
  int size = EVP_PKEY_get_size(key.get());
  if (size <= 0) return -1;
  std::string buffer(static_cast<size_t>(size), '\0');
  size_t outLen = buffer.size();
  EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(key.get(), nullptr);
  bool ok = ctx && EVP_PKEY_encrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
            EVP_PKEY_encrypt(ctx, reinterpret_cast<unsigned char*>(buffer.data()), &outLen,
                             reinterpret_cast<const unsigned char*>(data.data()), data.size()) == 1;
  if (ctx) EVP_PKEY_CTX_free(ctx);
  if (!ok || outLen == 0) return -1;
  out = util::algorithm::Instance()->Base64Encode(buffer);
  return 0;
}

std::string LoginUtil::ScramblePassword2(const std::string& plain) {
  if (plain.empty()) return std::string();
  std::string x = plain;
  unsigned char k = XorKey();
  for (auto& c : x) c = static_cast<char>(static_cast<unsigned char>(c) ^ k);
  return util::algorithm::Instance()->Base64Encode(x);
}

std::string LoginUtil::UnscramblePassword2(const std::string& scrambled) {
  if (scrambled.empty()) return std::string();
  std::string x = util::algorithm::Instance()->Base64Decode(scrambled);
  unsigned char k = XorKey();
  for (auto& c : x) c = static_cast<char>(static_cast<unsigned char>(c) ^ k);
  return x;
}

// The LoginUtil members that read the signed-in session of the service client:
// the service time sent with an encrypted password, and the saved login kind of
// the user record. The rest of LoginUtil sits below the service client.
#include <json/json.h>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "Util/time_util.h"
#include "SavedAccounts/login_util.h"

namespace {

std::string Compact(const Json::Value& v) {
  Json::StreamWriterBuilder b;
  b["indentation"] = "";
  return Json::writeString(b, v);
}

}  // namespace

void LoginUtil::ReadSavedLoginType(UserRecord& user) {
  SavedAccount entry;
  if ((!user.account.empty() && LoadSavedAccount(entry, user.account)) ||
      LoadSavedAccount(entry, std::to_string(user.userId))) {
    user.loginKind = entry.loginKind;
  }
}

bool LoginUtil::GetNewEncryptPassword(std::string& out, const std::string& password, const std::string& publicKey) {
  out.clear();
  if (password.empty()) return false;
  int64_t local = util::time::Instance()->GetTimeMs();
  int64_t service = CDataManager::Instance()->GetServiceTimeMs();
  YXLOG(1, "login time, %lld:%lld", static_cast<long long>(local), static_cast<long long>(service));
  Json::Value o(Json::objectValue);
  o["userPwd"] = password;
  o["timestamp"] = std::to_string(service);
  std::string text = Compact(o);
  if (text.empty()) return false;
  std::string cipher;
  if (RsaEncryptWithPublicKey(cipher, text, publicKey) != 0) return false;
  out = cipher;
  return true;
}

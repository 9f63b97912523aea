#include "Purchase/page_address.h"

#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "Util/language.h"
#include "Util/text_convert.h"

namespace purchase {

std::string EscapeQueryValues(const std::string& query) {
  std::string out;
  size_t start = 0;
  while (start <= query.size()) {
    size_t end = query.find('&', start);
    if (end == std::string::npos) end = query.size();
    const std::string pair = query.substr(start, end - start);
    if (!pair.empty()) {
      if (!out.empty()) out += '&';
      const size_t eq = pair.find('=');
      out += eq == std::string::npos ? ::UrlEncode(pair) : pair.substr(0, eq + 1) + ::UrlEncode(pair.substr(eq + 1));
    }
    start = end + 1;
  }
  return out;
}

std::string BuildPageAddress(const std::string& base, const PageIdentity& id) {
  if (base.empty()) return std::string();
  std::string out = base + "?userId=" + std::to_string(id.userId) + "&umi_locale=" + ::UrlEncode(id.language) +
                    "&rsaPubKey=" + ::UrlEncode(id.rsaPubKey) + "&session=" + ::UrlEncode(id.session);
  const std::string client = EscapeQueryValues(id.clientQuery);
  if (!client.empty()) out += "&" + client;
  return out;
}

PageIdentity CurrentIdentity() {
  const UserRecord user = CDataManager::Instance()->GetUserRecord();
  PageIdentity id;
  id.userId = user.userId;
  id.language = ::GetCurrentLanguageCode();
  id.rsaPubKey = user.rsaPubKey;
  id.session = user.session;
  util::Interface::Instance()->MakeClientQuery(id.clientQuery);
  return id;
}

}  // namespace purchase

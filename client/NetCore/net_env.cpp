#include "NetCore/net_env.h"

#include <json/json.h>

#include <cstdlib>
#include <mutex>
#include <cctype>
#include <string>

#include "NetCore/interface.h"
#include "NetCore/result_records.h"
#include "Util/deployment.h"
#include "Util/json_text.h"
#include "Util/http_transfer.h"
#include "win/window.h"

namespace net {
namespace {

std::mutex g_lock;
std::function<void(const std::string&, const std::string&, const std::string&)> g_loginFailed;
std::function<void(const ConnectNode&)> g_nodeSink;
std::function<void(int)> g_expirySink;

}  // namespace

void OverrideHosts(int env, util::DeploymentHosts& hosts) {
  const std::string gw = util::transfer::ServiceUrl(env);
  if (!gw.empty()) {
    hosts.gateway = gw;
    hosts.kefuHost = gw;
    hosts.activity = gw;
    hosts.publicWeb = gw;
  }
}

std::string CaFile() { return util::transfer::CaFile(); }

void SetCaFile(const std::string& path) { util::transfer::SetCaFile(path); }

void SetLoginFailedPageOpener(std::function<void(const std::string&, const std::string&, const std::string&)> fn) {
  std::lock_guard<std::mutex> g(g_lock);
  g_loginFailed = std::move(fn);
}
void OpenLoginFailedPage(const std::string& url, const std::string& reply) {
  std::function<void(const std::string&, const std::string&, const std::string&)> fn;
  {
    std::lock_guard<std::mutex> g(g_lock);
    fn = g_loginFailed;
  }
  if (fn) fn("loginfailed_show", url, reply);
}
void SetConnectNodeSink(std::function<void(const ConnectNode&)> sink) {
  std::lock_guard<std::mutex> g(g_lock);
  g_nodeSink = std::move(sink);
}
void DeliverConnectNode(const ConnectNode& node) {
  std::function<void(const ConnectNode&)> fn;
  {
    std::lock_guard<std::mutex> g(g_lock);
    fn = g_nodeSink;
  }
  if (fn && !node.padCode.empty()) fn(node);
}
void SetExpiryReminderSink(std::function<void(int)> sink) {
  std::lock_guard<std::mutex> g(g_lock);
  g_expirySink = std::move(sink);
}
void DeliverExpiryReminder(int value) {
  std::function<void(int)> fn;
  {
    std::lock_guard<std::mutex> g(g_lock);
    fn = g_expirySink;
  }
  if (fn) fn(value);
}

namespace {

bool SecretName(const std::string& name) {
  std::string lower;
  for (char c : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* word : {"password", "pwd", "token", "session", "secret", "key", "smscode", "verifycode", "validcode",
                           "authorizationcode"}) {
    if (lower.find(word) != std::string::npos) return true;
  }
  return false;
}

bool NameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// A string value may carry escaped JSON or a URL of its own: mask what it holds.
std::string MaskStringLiteral(const std::string& literal) {
  const std::string content = literal.substr(1, literal.size() - 2);
  if (content.find('\\') == std::string::npos) {
    const std::string masked = MaskSecrets(content);  // no quotes inside: only query pairs can change
    return masked == content ? literal : "\"" + masked + "\"";
  }
  Json::Value decoded;
  if (!util::ParseJson(literal, decoded) || !decoded.isString()) return literal;
  const std::string inner = decoded.asString();
  const std::string masked = MaskSecrets(inner);
  return masked == inner ? literal : Json::valueToQuotedString(masked.c_str());
}

}  // namespace

std::string MaskSecrets(const std::string& text) {
  // JSON string members and query pairs whose name names a secret keep only their name.
  std::string out;
  out.reserve(text.size());
  size_t i = 0;
  const size_t n = text.size();
  while (i < n) {
    char c = text[i];
    if (c == '"') {
      size_t close = i + 1;
      while (close < n && text[close] != '"') close += text[close] == '\\' ? 2 : 1;
      if (close >= n) {
        out.append(text, i, std::string::npos);
        break;
      }
      std::string name = text.substr(i + 1, close - i - 1);
      const size_t literalStart = i;
      i = close + 1;
      size_t j = i;
      while (j < n && std::isspace(static_cast<unsigned char>(text[j]))) ++j;
      if (j >= n || text[j] != ':') {
        out += MaskStringLiteral(text.substr(literalStart, close - literalStart + 1));
        continue;
      }
      out.append(text, literalStart, close - literalStart + 1);
      if (SecretName(name)) {
        size_t k = j + 1;
        while (k < n && std::isspace(static_cast<unsigned char>(text[k]))) ++k;
        if (k < n && text[k] == '"') {
          size_t end = k + 1;
          while (end < n && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
          out.append(text, i, k - i);
          out += "\"***\"";
          i = end < n ? end + 1 : n;
        } else if (k < n && (std::isdigit(static_cast<unsigned char>(text[k])) || text[k] == '-')) {
          size_t end = k + 1;
          while (end < n && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '.')) ++end;
          out.append(text, i, k - i);
          out += "\"***\"";
          i = end;
        }
      }
      continue;
    }
    if ((c == '?' || c == '&' || i == 0) && i + 1 < n) {
      size_t startName = (c == '?' || c == '&') ? i + 1 : i;
      size_t eq = startName;
      while (eq < n && NameChar(text[eq])) ++eq;
      if (eq < n && text[eq] == '=' && eq > startName && SecretName(text.substr(startName, eq - startName))) {
        out.append(text, i, eq + 1 - i);
        out += "***";
        size_t end = eq + 1;
        while (end < n && text[end] != '&' && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
        i = end;
        continue;
      }
    }
    out += c;
    ++i;
  }
  return out;
}

}  // namespace net

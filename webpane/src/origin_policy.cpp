/*
 * Decides whether a page address matches a list of permitted web origins. SetAllowed turns the
 * list into scheme, host and port entries; Allows splits a page address the same way and compares
 * it part by part. Split is the common parser, so letter case and a left-out default port make no
 * difference on either side. One mutex guards the entries, which are replaced as a whole.
 */
#include "origin_policy.h"

#include <algorithm>

#include <curl/curl.h>

namespace Webpane {
namespace {

struct Parts {
  std::string scheme, host, port;
};

bool Split(const std::string& url, Parts* out) {
  CURLU* u = curl_url();
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  // curl_url_get allocates the text it returns, so it is copied out and freed here.
  auto get = [&](CURLUPart part, std::string* value, unsigned flags) {
    char* text = nullptr;
    if (curl_url_get(u, part, &text, flags) == CURLUE_OK && text) *value = text;
    curl_free(text);
  };
  if (ok) {
    get(CURLUPART_SCHEME, &out->scheme, 0);
    get(CURLUPART_HOST, &out->host, 0);
    get(CURLUPART_PORT, &out->port, CURLU_DEFAULT_PORT);
  }
  curl_url_cleanup(u);
  auto lower = [](std::string& s) { std::transform(s.begin(), s.end(), s.begin(), ::tolower); };
  lower(out->scheme);
  lower(out->host);
  return ok && (out->scheme == "http" || out->scheme == "https") && !out->host.empty();
}

}  // namespace

// The service's own HTTPS hosts only; a test environment's local pages are allowed by its own setting.
const char OriginPolicy::kDefaultAllowed[] = "https://*.corvane.example;https://*.zucorvane.example";

OriginPolicy::OriginPolicy() { SetAllowed(kDefaultAllowed); }

void OriginPolicy::SetAllowed(const std::string& list) {
  std::vector<Entry> entries;
  size_t start = 0;
  while (start < list.size()) {
    const size_t end = std::min(list.find_first_of(";, \t\r\n", start), list.size());
    std::string item = list.substr(start, end - start);
    start = end + 1;
    if (item.empty()) continue;
    bool subdomains = false;
    const size_t star = item.find("://*.");
    if (star != std::string::npos) {
      subdomains = true;
      item.erase(star + 3, 2);
    }
    Parts parts;
    if (!Split(item, &parts)) continue;
    entries.push_back({parts.scheme, parts.host, parts.port, subdomains});
  }
  // Parsing is done before the lock, so a concurrent Allows sees the old list or the new one, not
  // a mixture.
  std::lock_guard lock(mutex_);
  entries_ = std::move(entries);
}

bool OriginPolicy::Allows(const std::string& url) const {
  Parts parts;
  if (!Split(url, &parts)) return false;
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_) {
    if (e.scheme != parts.scheme || e.port != parts.port) continue;
    if (parts.host == e.host) return true;
    // The leading dot matters: with the entry zucorvane.example, pay.zucorvane.example ends in
    // ".zucorvane.example" and matches, while evilzucorvane.example does not.
    if (e.subdomains && parts.host.size() > e.host.size() + 1 &&
        parts.host.compare(parts.host.size() - e.host.size() - 1, std::string::npos, "." + e.host) == 0)
      return true;
  }
  return false;
}

std::vector<std::string> OriginPolicy::Allowed() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& e : entries_) out.push_back(e.scheme + "://" + (e.subdomains ? "*." : "") + e.host + ":" + e.port);
  return out;
}

std::string OriginOf(const std::string& url) {
  Parts parts;
  if (!Split(url, &parts)) return {};
  const bool defaultPort =
      (parts.scheme == "http" && parts.port == "80") || (parts.scheme == "https" && parts.port == "443");
  return parts.scheme + "://" + parts.host + (defaultPort ? "" : ":" + parts.port);
}

}  // namespace Webpane

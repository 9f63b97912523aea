/*
 * Loads one address into a FetchResult and blocks the calling thread meanwhile. Fetch chooses by
 * scheme: http and https go through libcurl, data addresses are decoded in place, a few built-in
 * pages are answered directly, and anything else fails with an error code. CookieJar wraps a curl
 * share handle, through which separate transfers use the same cookies, and keeps the list of
 * schemes allowed to use them. The jar must outlive every transfer attached to it.
 */
#include "fetch.h"

#include <algorithm>

#include "cef/base.h"
#include "cef/client.h"
#include "utf.h"

namespace zu::cef {
namespace {

constexpr char kDevToolsPage[] = "<html><head><title>DevTools</title></head><body><h1>DevTools</h1></body></html>";

// Curl calls this once per received piece. Returning any other count than it was given would make
// curl fail the transfer.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  static_cast<std::string*>(user)->append(data, size * count);
  return size * count;
}

// A nonzero result makes curl stop with CURLE_ABORTED_BY_CALLBACK. Curl also calls this while no
// data arrives, so a cancel is noticed on a stalled connection too.
int Progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct NetError {
  int code;
  const char* text;
};

// Maps curl's result to the client's error codes; results not listed become ERR_FAILED.
NetError ErrorOf(CURLcode rc) {
  switch (rc) {
    case CURLE_COULDNT_CONNECT: return {ERR_CONNECTION_REFUSED, "ERR_CONNECTION_REFUSED"};
    case CURLE_COULDNT_RESOLVE_HOST: return {ERR_NAME_NOT_RESOLVED, "ERR_NAME_NOT_RESOLVED"};
    case CURLE_OPERATION_TIMEDOUT: return {ERR_TIMED_OUT, "ERR_TIMED_OUT"};
    case CURLE_PEER_FAILED_VERIFICATION: return {ERR_CERT_AUTHORITY_INVALID, "ERR_CERT_AUTHORITY_INVALID"};
    case CURLE_SSL_CONNECT_ERROR: return {ERR_SSL_PROTOCOL_ERROR, "ERR_SSL_PROTOCOL_ERROR"};
    case CURLE_GOT_NOTHING: return {ERR_EMPTY_RESPONSE, "ERR_EMPTY_RESPONSE"};
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR: return {ERR_CONNECTION_RESET, "ERR_CONNECTION_RESET"};
    case CURLE_PARTIAL_FILE: return {ERR_CONNECTION_CLOSED, "ERR_CONNECTION_CLOSED"};
    case CURLE_TOO_MANY_REDIRECTS: return {ERR_TOO_MANY_REDIRECTS, "ERR_TOO_MANY_REDIRECTS"};
    case CURLE_ABORTED_BY_CALLBACK: return {ERR_ABORTED, "ERR_ABORTED"};
    case CURLE_URL_MALFORMAT: return {ERR_INVALID_URL, "ERR_INVALID_URL"};
    case CURLE_UNSUPPORTED_PROTOCOL: return {ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME"};
    default: return {ERR_FAILED, "ERR_FAILED"};
  }
}

FetchResult Failure(int code, const char* text, const std::string& url) {
  FetchResult r;
  r.error = code;
  r.errorText = text;
  r.url = url;
  return r;
}

// Expects an address that starts with "data:", which Fetch has checked through its scheme, so the
// comma cannot come before offset 5. In "data:text/html;base64,YQ==" the comma is at 21, meta is
// the 16 characters "text/html;base64", and the body decodes to "a".
FetchResult FetchData(const std::string& url) {
  const size_t comma = url.find(',');
  if (comma == std::string::npos) return Failure(ERR_INVALID_URL, "ERR_INVALID_URL", url);
  std::string meta = url.substr(5, comma - 5);
  std::transform(meta.begin(), meta.end(), meta.begin(), ::tolower);
  // Percent escapes are undone before Base64, since characters such as "=" may arrive escaped.
  std::string body = CefURIDecode(url.substr(comma + 1)).ToString();
  if (meta.size() >= 7 && meta.compare(meta.size() - 7, 7, ";base64") == 0) {
    bool ok = false;
    body = Base64Decode(body, &ok);
    if (!ok) return Failure(ERR_INVALID_URL, "ERR_INVALID_URL", url);
  }
  FetchResult r;
  r.status = 200;
  r.url = url;
  r.body = std::move(body);
  return r;
}

FetchResult FetchHttp(const std::string& url, const std::atomic<bool>& cancel, const CookieJar& cookies,
                      const std::string& acceptLanguage) {
  CURL* curl = curl_easy_init();
  if (!curl) return Failure(ERR_FAILED, "ERR_FAILED", url);
  FetchResult r;
  curl_slist* headers = nullptr;
  if (!acceptLanguage.empty()) headers = curl_slist_append(headers, ("Accept-Language: " + acceptLanguage).c_str());
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Redirects are held to the same two schemes, so a server cannot send the load on to a file
  // address.
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 20L);
  // Keeps curl from using signals for its timeouts, which would not suit a process with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
  // Gives up after 60 seconds below 1 byte per second. There is no limit on the total time, so a
  // long download that keeps moving is not cut off.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "Mozilla/5.0 (X11; Linux x86_64) ZuEngine/89");
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
  // Curl calls the progress function only when this is 0; without it, cancel would have no effect
  // during a transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Progress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &cancel);
  // The starting address decides. If its scheme is not in the list, the transfer neither sends nor
  // stores the shared cookies.
  if (cookies.Supports(SchemeOf(url))) cookies.Attach(curl);
  const CURLcode rc = curl_easy_perform(curl);
  long status = 0;
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
  char* effective = nullptr;
  curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effective);
  // The effective address belongs to the curl handle, so it is copied before the handle is cleaned
  // up.
  r.url = effective ? effective : url;
  curl_easy_cleanup(curl);
  curl_slist_free_all(headers);
  if (rc != CURLE_OK) {
    // Once cancel is set, a failed transfer counts as aborted, whatever error curl gave.
    const NetError e = cancel.load() ? NetError{ERR_ABORTED, "ERR_ABORTED"} : ErrorOf(rc);
    return Failure(e.code, e.text, url);
  }
  // An HTTP error such as 404 is still a completed load: error stays 0, and the status and body
  // are returned.
  r.status = static_cast<int>(status);
  return r;
}

}  // namespace

// Curl does not lock a share by itself, so the two callbacks are needed for use from several
// threads. They receive this jar's address, which therefore must not change; copying is deleted.
CookieJar::CookieJar() {
  share_ = curl_share_init();
  curl_share_setopt(share_, CURLSHOPT_LOCKFUNC, &CookieJar::Lock);
  curl_share_setopt(share_, CURLSHOPT_UNLOCKFUNC, &CookieJar::Unlock);
  curl_share_setopt(share_, CURLSHOPT_USERDATA, this);
  curl_share_setopt(share_, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
}

// Curl refuses to free a share that a handle still uses, so all attached transfers must be cleaned
// up before this.
CookieJar::~CookieJar() { curl_share_cleanup(share_); }

void CookieJar::Lock(CURL*, curl_lock_data, curl_lock_access, void* self) {
  static_cast<CookieJar*>(self)->shareMutex_.lock();
}

void CookieJar::Unlock(CURL*, curl_lock_data, void* self) { static_cast<CookieJar*>(self)->shareMutex_.unlock(); }

void CookieJar::Attach(CURL* easy) const {
  curl_easy_setopt(easy, CURLOPT_SHARE, share_);
  curl_easy_setopt(easy, CURLOPT_COOKIEFILE, "");  // cookie engine on, nothing read from disk
}

void CookieJar::SetSchemes(std::vector<std::string> schemes) {
  std::lock_guard lock(schemesMutex_);
  schemes_ = std::move(schemes);
}

std::vector<std::string> CookieJar::Schemes() const {
  std::lock_guard lock(schemesMutex_);
  return schemes_;
}

// Compares exactly. SchemeOf gives lower case, so entries in the list must be lower case to match.
bool CookieJar::Supports(const std::string& scheme) const {
  std::lock_guard lock(schemesMutex_);
  return std::find(schemes_.begin(), schemes_.end(), scheme) != schemes_.end();
}

// "HTTPS:..." gives "https". Text with no colon, a leading colon, or another character before it,
// as in "/a:b", gives an empty string.
std::string SchemeOf(const std::string& url) {
  const size_t colon = url.find(':');
  if (colon == std::string::npos || colon == 0) return {};
  std::string scheme = url.substr(0, colon);
  for (char& c : scheme) {
    if (!isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return {};
    c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  }
  return scheme;
}

// Setting a second address on a curl URL handle resolves it against the first: from /x/y.html,
// "z.png" becomes /x/z.png on the same host. If either address is rejected, the reference is
// returned unchanged.
std::string ResolveUrl(const std::string& base, const std::string& reference) {
  CURLU* u = curl_url();
  std::string out;
  if (curl_url_set(u, CURLUPART_URL, base.c_str(), 0) == CURLUE_OK &&
      curl_url_set(u, CURLUPART_URL, reference.c_str(), 0) == CURLUE_OK) {
    char* full = nullptr;
    if (curl_url_get(u, CURLUPART_URL, &full, 0) == CURLUE_OK) out = full;
    curl_free(full);
  }
  curl_url_cleanup(u);
  return out.empty() ? reference : out;
}

FetchResult Fetch(const std::string& url, const std::atomic<bool>& cancel, const CookieJar& cookies,
                  const std::string& acceptLanguage) {
  const std::string scheme = SchemeOf(url);
  if (scheme == "http" || scheme == "https") return FetchHttp(url, cancel, cookies, acceptLanguage);
  if (scheme == "data") return FetchData(url);
  if (url == "about:blank") {
    FetchResult r;
    r.status = 200;
    r.url = url;
    return r;
  }
  if (scheme == "devtools") {
    FetchResult r;
    r.status = 200;
    r.url = url;
    r.body = kDevToolsPage;
    return r;
  }
  if (scheme.empty()) return Failure(ERR_INVALID_URL, "ERR_INVALID_URL", url);
  return Failure(ERR_UNKNOWN_URL_SCHEME, "ERR_UNKNOWN_URL_SCHEME", url);
}

}  // namespace zu::cef

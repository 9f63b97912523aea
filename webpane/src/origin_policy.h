// Which pages may call the host's functions: a page whose origin is on the
// allowed list. An entry is an origin ("https://pay.example.org") or a
// domain with its sub-domains ("https://*.example.org"); the port must match.
#pragma once

#include <mutex>
#include <string>
#include <vector>

namespace Webpane {

class OriginPolicy {
 public:
  OriginPolicy();
  // Entries separated by ';', ',' or white space; invalid entries are skipped.
  void SetAllowed(const std::string& list);
  bool Allows(const std::string& url) const;
  std::vector<std::string> Allowed() const;

  // The list used when no setting is given: the service's own hosts.
  static const char kDefaultAllowed[];

 private:
  struct Entry {
    std::string scheme;
    std::string host;
    std::string port;
    bool subdomains;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
};

// "scheme://host[:port]" of an http or https address, default port left out;
// empty for any other address (data, about, malformed).
std::string OriginOf(const std::string& url);

}  // namespace Webpane

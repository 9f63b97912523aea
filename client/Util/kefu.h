// The customer-service address, kept for the windows that open it, and the
// agents' queue ticket of the last successful application.
#pragma once

#include <string>

#include "singleton.h"

namespace util {

class kefu : public tovk::singleton<kefu> {
 public:
  void SetUrl(const std::string& url) { url_ = url; }
  std::string GetUrl() const { return url_; }
  void SetTicket(const std::string& ticket) { ticket_ = ticket; }
  std::string GetTicket() const { return ticket_; }

 private:
  std::string url_;
  std::string ticket_;
};

}  // namespace util

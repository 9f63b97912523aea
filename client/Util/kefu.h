// The customer-service address, kept for the windows that open it.
#pragma once

#include <string>

#include "singleton.h"

namespace util {

class kefu : public tovk::singleton<kefu> {
 public:
  void SetUrl(const std::string& url) { url_ = url; }
  std::string GetUrl() const { return url_; }

 private:
  std::string url_;
};

}  // namespace util

// Test peers of the shell tests: a demo service the client is pointed at, and
// a pump that runs the UI thread's queue until a condition holds.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "demoservice/demo_service.h"

namespace shelltest {

inline constexpr const char* kAccount = "demo@corvane.test";
inline constexpr const char* kPassword = "demo-pass-2026";

// Starts a seeded demo service on free loopback ports and points the endpoint
// table at it; the request service runs while it lives.
class ServicePeer {
 public:
  // https: the client reaches the service over HTTPS only, trusting its certificate.
  // screenshot: the pictures the service's screenshot addresses serve (none: 404).
  // padNodesFile: the pad simulator's nodes file the connection information names (none: the pads' own).
  // padAppsFolder: where the service writes each pad's installed apps for the pad simulator (none: nowhere).
  explicit ServicePeer(bool fetchConfig = true, bool https = false,
                       std::function<std::string(const std::string& padCode)> screenshot = {},
                       std::string padNodesFile = {}, std::string padAppsFolder = {});
  ~ServicePeer();
  zu::demo::DemoService& Service() { return *service_; }
  int64_t DemoUserId() const { return userId_; }
  // The demo user signed in, on the service and in the client's user record, as after a password sign-in.
  zu::demo::Session SignInDemoUser();

 private:
  std::unique_ptr<zu::demo::DemoService> service_;
  int64_t userId_ = 0;
};

// Before a sign-in: the pop-ups after it as if seen today (the tour and guide seen, the advert shown
// today, the gift box opened, no notice to pop up), so a case that advances the clock meets none.
void QuietPopUps(ServicePeer& peer);

}  // namespace shelltest

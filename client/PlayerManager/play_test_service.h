// The demo service of the play management tests, started once per test
// program, with a signed-in user whose pads the pad store holds too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "demoservice/demo_service.h"
#include "PadStore/pad_info.h"

namespace playtest {

class PlayService {
 public:
  // Starts the service (first call) and points the service client at it as the user.
  static PlayService& Get();
  zu::demo::DemoService& Service() { return *svc_; }
  std::int64_t UserId() const { return userId_; }
  // New pads of the user, also in the pad store; the first may take a given id.
  std::vector<PadInfo> AddPads(int count, std::int64_t firstId = 0);
  void SignIn();
  // The service's pad nodes file (the simulator's form): pads it names are served at its ports.
  const std::string& NodesFile() const { return nodesFile_; }

 private:
  PlayService();
  zu::demo::DemoService* svc_ = nullptr;
  std::int64_t userId_ = 0;
  std::int64_t groupId_ = 0;
  zu::demo::Session session_;
  int made_ = 0;
  std::string nodesFile_;
};

}  // namespace playtest

// The demo account: a few dozen pads spread over the default group and three named groups.
#include "demoservice/model.h"

namespace zu::demo {

int64_t Model::SeedDemo(const std::string& account, const std::string& password) {
  const int64_t user = AddUser(account, password, "Demo user");
  if (account.find('@') != std::string::npos) SetUserMobile(user, "+86", kDemoMobile);
  AddPads(user, 0, 12, "Demo");
  AddPads(user, AddGroup(user, "Work"), 10, "Work");
  AddPads(user, AddGroup(user, "Games"), 8, "Game");
  const int64_t lab = AddGroup(user, "Lab");
  const auto labPads = AddPads(user, lab, 6, "Lab");
  // A few pads in the states the device list shows differently.
  if (auto pad = FindPad(labPads[0])) { pad->faultStatus = 1; UpdatePad(*pad); }
  if (auto pad = FindPad(labPads[1])) { pad->maintStatus = 1; UpdatePad(*pad); }
  if (auto pad = FindPad(labPads[2])) {
    pad->authStatus = 2;
    pad->authUser = "friend@example.com";
    pad->authExpireTime = pad->expireTime - 86400000LL * 30;
    UpdatePad(*pad);
  }
  SetConfig("config_enable_h265", "0");
  SetConfig("config_bitrate_levels_screenshot", "4096,2048,1024,512");
  SetConfig("config_play_net_data_wait_time", "5");
  return user;
}

}  // namespace zu::demo

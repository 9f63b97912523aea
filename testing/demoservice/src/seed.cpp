// The demo account: a few hundred pads spread over the default group and four named groups, in the
// states the device list shows differently (expired, in maintenance, faulty, granted, rebooting,
// resetting), with every grade and several systems.
#include "demoservice/model.h"

namespace zu::demo {
namespace {

constexpr int64_t kDayMs = 86400000LL;
constexpr int64_t kExpired = 1577836800000LL;  // 2020-01-01

}  // namespace

int64_t Model::SeedDemo(const std::string& account, const std::string& password) {
  const int64_t user = AddUser(account, password, "Demo user");
  if (account.find('@') != std::string::npos) SetUserMobile(user, "+86", kDemoMobile);
  std::vector<int64_t> all;
  auto add = [&](int64_t group, int count, const char* prefix) {
    const auto ids = AddPads(user, group, count, prefix);
    all.insert(all.end(), ids.begin(), ids.end());
  };
  add(0, 60, "Demo");
  add(AddGroup(user, "Work"), 120, "Work");
  add(AddGroup(user, "Games"), 80, "Game");
  add(AddGroup(user, "Lab"), 36, "Lab");
  add(AddGroup(user, "Spare"), 24, "Spare");
  const char* roms[] = {"android10", "android12", "android13"};
  for (size_t i = 0; i < all.size(); ++i) {
    auto pad = FindPad(all[i]);
    if (!pad) continue;
    pad->romVersion = roms[i % 3];
    pad->expireTime -= static_cast<int64_t>(i % 40) * kDayMs;
    switch (i % 23) {
      case 3: pad->expireTime = kExpired; break;
      case 7: pad->maintStatus = 1; break;
      case 11: pad->faultStatus = 1; break;
      case 13:
        pad->authStatus = 2;
        pad->authUser = "friend@example.com";
        pad->authExpireTime = pad->expireTime - kDayMs * 30;
        break;
      case 17:
        pad->padStatus = 2;
        pad->taskStatus = 2;
        break;  // rebooting
      case 19:
        pad->padStatus = 3;
        pad->taskStatus = 3;
        break;                              // resetting
      case 21: pad->padGrade = "8"; break;  // a custom machine
      default: break;
    }
    UpdatePad(*pad);
  }
  SetConfig("config_enable_h265", "0");
  SetConfig("config_bitrate_levels_screenshot", "4096,2048,1024,512");
  SetConfig("config_play_net_data_wait_time", "5");
  return user;
}

}  // namespace zu::demo

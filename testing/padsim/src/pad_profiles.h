// The settings the demo service gave its pads (zu-demo-service --pad-profiles: one JSON object a line), as
// the lines a pad's screen shows, and a watch that hands them to the simulator whenever the file changes.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace Json {
class Value;
}

namespace zu::padsim {

class Simulator;

// "名称 …", "机型 …", "定位 …", "时区 … · 语言 …", "应用 …" of one line of the file; members of another type
// are left out.
std::vector<std::string> ProfileLines(const Json::Value& profile);
// Pad code -> lines; a line that is no JSON object, or names no pad, is skipped; a missing file is empty.
std::map<std::string, std::vector<std::string>> ReadPadProfiles(const std::string& path);

class ProfileWatch {
 public:
  static constexpr int kPollMs = 200;
  // Gives each served pad its lines from the file, again after each change (pads it no longer names lose
  // theirs).
  ProfileWatch(Simulator& sim, std::vector<std::string> padCodes, std::string path);
  ~ProfileWatch();
  ProfileWatch(const ProfileWatch&) = delete;
  ProfileWatch& operator=(const ProfileWatch&) = delete;

 private:
  void Apply();
  Simulator& sim_;
  const std::vector<std::string> codes_;
  const std::string path_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace zu::padsim

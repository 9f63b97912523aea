/*
 * Turns a file of JSON lines into the text lines shown for each pad, and keeps the simulator up to
 * date with it. ProfileWatch runs a thread that polls the file's modification time and calls Apply
 * on a change. Apply rereads the whole file through ReadPadProfiles, which formats each object
 * with ProfileLines, and then sets the lines of every pad it serves.
 */
#include "pad_profiles.h"

#include <json/json.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <memory>

#include "padsim/simulator.h"

namespace zu::padsim {
namespace {

// A missing key reads as a JSON null and so gives an empty string too. The value must be an
// object, which both callers check first.
std::string Text(const Json::Value& v, const char* key) {
  const Json::Value& m = v[key];
  return m.isString() ? m.asString() : std::string();
}

}  // namespace

std::vector<std::string> ProfileLines(const Json::Value& p) {
  std::vector<std::string> lines;
  if (!p.isObject()) return lines;
  lines.push_back("名称 " + Text(p, "padName"));
  std::string identity = "机型 " + Text(p, "brand");
  // The type is tested before asInt, which throws on a value it cannot convert.
  if (p["identities"].isInt() && p["identities"].asInt() > 0)
    identity += " · 新机 ×" + std::to_string(p["identities"].asInt());
  if (p["root"].isInt() && p["root"].asInt() == 1) identity += " · Root";
  lines.push_back(identity);
  if (p["lat"].isNumeric() && p["lon"].isNumeric()) {
    char place[64];
    std::snprintf(place, sizeof place, "定位 %.4f, %.4f", p["lat"].asDouble(), p["lon"].asDouble());
    lines.emplace_back(place);
  }
  lines.push_back("时区 " + Text(p, "timeZone") + " · 语言 " + Text(p, "language"));
  std::string apps;
  if (p["apps"].isArray())
    for (const Json::Value& a : p["apps"])
      if (a.isString()) apps += (apps.empty() ? "" : ", ") + a.asString();
  if (!apps.empty()) lines.push_back("应用 " + apps);
  return lines;
}

std::map<std::string, std::vector<std::string>> ReadPadProfiles(const std::string& path) {
  std::map<std::string, std::vector<std::string>> profiles;
  std::ifstream in(path);
  Json::CharReaderBuilder builder;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  for (std::string line; std::getline(in, line);) {
    Json::Value value;
    std::string errors;
    if (!reader->parse(line.data(), line.data() + line.size(), &value, &errors) || !value.isObject()) continue;
    const std::string code = Text(value, "padCode");
    // When a pad is named on several lines, the last one wins.
    if (!code.empty()) profiles[code] = ProfileLines(value);
  }
  return profiles;
}

ProfileWatch::ProfileWatch(Simulator& sim, std::vector<std::string> padCodes, std::string path)
    : sim_(sim), codes_(std::move(padCodes)), path_(std::move(path)) {
  // The thread uses the members at once, so it starts in the constructor's body, after all of them
  // are initialised.
  thread_ = std::thread([this] {
    struct timespec seen {};
    bool first = true;
    while (!stop_.load()) {
      struct stat st {};
      const bool there = ::stat(path_.c_str(), &st) == 0;
      // A missing file counts as time zero, so deleting it is a change as well, and Apply then
      // clears the pads. At the start that zero would equal seen, which is why first forces one
      // run.
      const struct timespec now = there ? st.st_mtim : timespec{};
      if (first || now.tv_sec != seen.tv_sec || now.tv_nsec != seen.tv_nsec) {
        // The time noted is the one from before the read, so a write during Apply shows up as a
        // new change at the next poll.
        seen = now;
        first = false;
        Apply();
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
    }
  });
}

ProfileWatch::~ProfileWatch() {
  // The flag must be set before the join, or the loop would never end. The join can take one poll
  // of 200 ms plus a running Apply.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
}

void ProfileWatch::Apply() {
  auto profiles = ReadPadProfiles(path_);
  for (const std::string& code : codes_) {
    auto it = profiles.find(code);
    // A pad the file does not name gets an empty list, which removes the lines it had.
    sim_.SetProfile(code, it == profiles.end() ? std::vector<std::string>{} : std::move(it->second));
  }
}

}  // namespace zu::padsim

#include "pad_search.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "wire.h"

namespace zu::demo {
namespace {

constexpr int64_t kSoonMs = 7LL * 86400000LL;  // "expiring soon": within a week

std::vector<std::string> Codes(const std::map<std::string, std::string>& params, const char* key) {
  auto it = params.find(key);
  return it == params.end() ? std::vector<std::string>() : wire::Split(it->second, ',');
}

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

}  // namespace

bool InPadState(const Pad& pad, const std::string& code, int64_t now) {
  const bool expired = pad.expireTime <= now;
  if (code == "1") return !expired && pad.expireTime - now <= kSoonMs;
  if (code == "2") return pad.faultStatus != 0;
  if (code == "3") return pad.padStatus == 0;
  if (code == "4") return pad.maintStatus != 0;
  if (code == "6") return !expired && pad.faultStatus == 0 && pad.maintStatus == 0 && pad.padStatus == 1;
  return false;  // the demo has no newly bought pads
}

bool MatchesPadSearch(const Pad& pad, const std::map<std::string, std::string>& params, int64_t now) {
  auto text = params.find("padNameOrCode");
  if (text != params.end() && !text->second.empty() && pad.padName.find(text->second) == std::string::npos &&
      pad.padCode.find(text->second) == std::string::npos)
    return false;
  const auto names = Codes(params, "padCodes");
  if (!names.empty() && std::find(names.begin(), names.end(), pad.padCode) == names.end() &&
      std::find(names.begin(), names.end(), pad.padName) == names.end())
    return false;
  const auto states = Codes(params, "padState");
  if (!states.empty() &&
      std::none_of(states.begin(), states.end(), [&](const auto& c) { return InPadState(pad, c, now); }))
    return false;
  const auto systems = Codes(params, "padType");
  if (!systems.empty() && std::find(systems.begin(), systems.end(), Upper(pad.padType)) == systems.end()) return false;
  const auto grades = Codes(params, "padGrade");
  if (!grades.empty() && std::find(grades.begin(), grades.end(), pad.padGrade) == grades.end()) return false;
  return true;
}

}  // namespace zu::demo

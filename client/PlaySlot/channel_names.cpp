/*
 * Builds from a pad code the mapping names that both sides of the play channel must agree on, and
 * recognizes such names by their endings.
 */
#include "channel_names.h"

namespace play {
namespace {

bool EndsWith(const std::string& text, const std::string& end) {
  // The text must be longer than the ending, so a bare "_w" with no pad code before it does not
  // match.
  return text.size() > end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string SafePadCode(const std::string& padCode) {
  std::string out = padCode;
  for (char& c : out) {
    const bool keep =
        (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!keep) c = '_';
  }
  return out;
}

std::string MainToHostSlotName(const std::string& padCode) { return SafePadCode(padCode) + "_w"; }
std::string HostToMainSlotName(const std::string& padCode) { return SafePadCode(padCode) + "_r"; }
std::string HostWakeName(const std::string& padCode) { return SafePadCode(padCode) + "_w_wake"; }
std::string MainWakeName() { return "play_channel_r_wake"; }

bool IsChannelMappingName(const std::string& name) {
  return name == MainWakeName() || EndsWith(name, "_w") || EndsWith(name, "_r") || EndsWith(name, "_w_wake");
}

}  // namespace play

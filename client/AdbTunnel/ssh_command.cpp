/*
 * Turns the text of an ssh command line into a connection record by accepting a small set of words
 * and refusing the rest. ParseSshCommand splits at whitespace, walks the words once, then checks
 * that destination, forward and password are present. The result is built in a local record and
 * copied to the caller's only at the end, so a failed parse leaves that one untouched.
 */
#include "AdbTunnel/ssh_command.h"

#include <arpa/inet.h>

#include <sstream>
#include <vector>

namespace adbtunnel {
namespace {

bool Port(const std::string& text, int& out) {
  // Five digits at most keep std::stoi from overflowing; 70000 still gets past this test and falls
  // to the range check.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return false;
  out = std::stoi(text);
  return out > 0 && out < 65536;
}

bool DottedIpv4(const std::string& text) {
  in_addr addr{};
  return inet_pton(AF_INET, text.c_str(), &addr) == 1;
}

bool Fail(std::string* error, const std::string& why) {
  if (error) *error = why;
  return false;
}

}  // namespace

bool ParseSshCommand(const std::string& command, const std::string& password, AdbConnectionInfo& out,
                     std::string* error) {
  std::istringstream in(command);
  std::vector<std::string> words;
  for (std::string w; in >> w;) words.push_back(w);
  if (words.empty() || words[0] != "ssh") return Fail(error, "not an ssh command");
  AdbConnectionInfo info;
  info.sshPort = 22;
  std::string destination;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& w = words[i];
    const bool hasValue = i + 1 < words.size();
    if (w == "-p" && hasValue) {
      if (!Port(words[++i], info.sshPort)) return Fail(error, "bad ssh port");
    } else if (w == "-L" && hasValue) {
      // [bind_address:]port:host:hostport; the local side is the tunnel's own choice.
      std::vector<std::string> parts;
      std::stringstream spec(words[++i]);
      for (std::string p; std::getline(spec, p, ':');) parts.push_back(p);
      if (parts.size() < 3 || parts.size() > 4) return Fail(error, "bad forward");
      info.targetHost = parts[parts.size() - 2];
      if (info.targetHost.empty() || !Port(parts.back(), info.targetPort)) return Fail(error, "bad forward target");
    } else if (w == "-N" || w == "-T") {
      // no remote command, no terminal: what a tunnel is anyway
    } else if (!w.empty() && w[0] != '-' && destination.empty()) {
      destination = w;
    } else {
      // Unknown options, a second destination and a trailing -p or -L without its value all end
      // here.
      return Fail(error, "unexpected word " + w);
    }
  }
  const size_t at = destination.rfind('@');
  if (at == std::string::npos || at == 0) return Fail(error, "no user@host");
  info.user = destination.substr(0, at);
  info.sshHost = destination.substr(at + 1);
  if (!DottedIpv4(info.sshHost)) return Fail(error, "ssh host is not a dotted IPv4 address");
  if (info.targetHost.empty()) return Fail(error, "no forward");
  if (password.empty()) return Fail(error, "no password");
  info.password = password;
  out = info;
  return true;
}

}  // namespace adbtunnel

// The service's SSH details of a pad ("sshCommand", e.g. "ssh -p 2022 -L 0:10.0.0.9:5555 user@10.0.0.5")
// read into a tunnel's connection record. The text comes from the service: it is only parsed, never run.
#pragma once

#include <string>

#include "AdbTunnel/adb_connection_info.h"

namespace adbtunnel {

// Fills SSH host (dotted IPv4 only), SSH port (22 when not named), user, target host and port, and the
// password; the local address and port stay empty. False, with the reason, for any other shape.
bool ParseSshCommand(const std::string& command, const std::string& password, AdbConnectionInfo& out,
                     std::string* error);

}  // namespace adbtunnel

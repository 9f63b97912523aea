// ADB switch-on (types 23 and 25) and the many-pad form of the SSH details (type 211) that the ADB window
// asks for; part of Endpoints() and of the play endpoints' 211.
#pragma once

#include <map>
#include <string>

#include "state.h"

namespace zu::demo {

const std::map<std::string, Endpoint>& AdbEndpoints();
// 211 with "padIds" of several pads and "userId" (no "connectType"): each pad's "sshCommand" naming the
// test SSH server and the pad's ADB end as the tunnel's target, and its "sshPwd".
EndpointReply AdbSshInfos(ServiceState& state, const CallContext& ctx);

}  // namespace zu::demo

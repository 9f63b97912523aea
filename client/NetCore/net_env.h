// What the service client takes from its neighbours beyond the foundation's own
// calls: the deployment settings, and the few hooks that later subsystems install
// (current page, main window, login-failed page, connection-node store).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "RequestRecord/window_hooks.h"
#include "win/types.h"

namespace util {
struct DeploymentHosts;
}

namespace net {

struct ConnectNode;

// Deployment settings ------------------------------------------------------
// Replaces the built-in hosts of an environment with the configured ones.
// Settings: "ZU_SERVICE_URL" (gateway of every environment), or per
// environment "ZU_SERVICE_URL_<n>"; a test may set them before first use.
void OverrideHosts(int env, util::DeploymentHosts& hosts);
// Extra certificate authority file that libcurl trusts besides the system
// store (setting "ZU_SERVICE_CA_FILE"); empty for none. Verification stays on.
std::string CaFile();
void SetCaFile(const std::string& path);

// Hooks of later subsystems (the window hooks: RequestRecord/window_hooks.h) --
// Login-failed page: (page name, url, reply).
void SetLoginFailedPageOpener(std::function<void(const std::string&, const std::string&, const std::string&)> fn);
void OpenLoginFailedPage(const std::string& url, const std::string& reply);
void SetConnectNodeSink(std::function<void(const ConnectNode&)> sink);
void DeliverConnectNode(const ConnectNode& node);
void SetExpiryReminderSink(std::function<void(int)> sink);
void DeliverExpiryReminder(int value);

// Masks passwords, tokens, session ids, keys and secrets in a body or reply
// before it is logged.
std::string MaskSecrets(const std::string& text);

}  // namespace net

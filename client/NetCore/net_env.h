// What the service client takes from its neighbours: foundation services
// (machine id, language, clock, ciphers, logger, UI-thread dispatcher), the
// deployment settings, and the few hooks that later subsystems install
// (current page, main window, login-failed page, connection-node store).
#pragma once

#include <cstdarg>
#include <cstdint>
#include <functional>
#include <string>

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

// Foundation ----------------------------------------------------------------
std::string MachineId();
std::string LanguageCode();
std::string SystemName();
std::string InstallChannel();
int64_t LocalTimeMs();  // local clock, ms since 1970
// Text of an interface language id (UTF-8).
std::string LangText(const char* id);

std::string Md5Hex(const std::string& text);
std::string AesEncryptBase64(const std::string& plain);
// Makes the process-wide AES session key when it does not exist yet.
void EnsureSessionKey();
std::string AesDecryptBase64(const std::string& cipher, const std::string& wrappedKey,
                             const std::string& privateKey);
// Base64 of the session key encrypted with the given public key body.
std::string RsaPublicEncrypt(const std::string& publicKeyBody);
// RFC 3986 percent-encoding (unreserved characters kept).
std::string UrlEncode(const std::string& text);
// Fixed client salt of the JSON sender's signature (a setting).
std::string ClientSignSalt();

// Levels: 0 debug, 1 info, 2 warning, 3 error.
bool LogEnabled(int level);
void Log(int level, const char* file, const char* func, const char* fmt, ...)
    __attribute__((format(printf, 4, 5)));

// Runs task on the UI thread through the dispatcher, unless owner is set and
// no longer a window.
void PostUiTask(HWND owner, std::function<void()> task);

// Hooks of later subsystems --------------------------------------------------
void SetCurrentPageProvider(std::function<HWND()> provider);
HWND CurrentPageWindow();
void SetMainWindow(HWND hwnd);
HWND MainWindow();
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

#define NC_LOG(level, ...) ::net::Log(level, __FILE__, __func__, __VA_ARGS__)

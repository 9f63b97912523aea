// The sign-in pieces the login endpoints and the account endpoints share.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "state.h"

namespace zu::demo {

// The user data of a successful sign-in, with a new session (login_endpoints.cpp).
EndpointReply SignedIn(ServiceState& state, const CallContext& ctx, const User& user);

// Sign-ins on the login path that are not password, SMS or token ones: registration (login type
// "email"), Google (login type "google") and the code of the web-account page; nullopt for others.
std::optional<EndpointReply> AccountSignIn(ServiceState& state, const CallContext& ctx);
// 1102073 with the bound phone when the account must pass the new-device check and the request lacks
// its SMS code; nullopt when the sign-in may go on.
std::optional<EndpointReply> NewDeviceCheck(ServiceState& state, const CallContext& ctx, const User& user);
// Remembers the machine of a sign-in for the signed-in devices list.
void NoteMachine(ServiceState& state, const CallContext& ctx, const User& user);

// Picture codes, forgotten password, signed-in devices, agreements, Google poll, web sign-in address.
const std::map<std::string, Endpoint>& AccountEndpoints();

// The web-account sign-in pages under "/web/" (web_pages.cpp).
void ServeWebPage(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec);

}  // namespace zu::demo

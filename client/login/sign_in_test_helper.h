// What the window tests that sign in first share: the demo account typed into
// the login window's password form.
#pragma once

#include <string>

namespace logintest {

// Shows the login window and starts a sign-in with the demo account and the given password; the
// caller waits for its outcome.
void StartPasswordSignIn(const std::wstring& password);
// The same with the demo account's own password.
void StartPasswordSignIn();

}  // namespace logintest

// Input rules of the sign-in and registration forms, and the host name.
#pragma once

#include <string>

// Kinds: 0 mainland mobile number (optional +86 or 0086), 1 international
// number ("+" and 7-15 digits), 2 e-mail address.
bool ClassifyAccountText(const std::string& text, int& kind);
bool IsPhoneNumber(const std::string& text);
bool IsAlnum4To6(const std::string& text);
bool IsValidVerifyCode(const std::string& text);
bool IsValidPassword(const std::string& text);
// The computer's host name, "Not available" when it can't be read.
std::string GetHostNameText();

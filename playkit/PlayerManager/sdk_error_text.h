// The text a play window shows for an SDK error code.
#pragma once

#include <string>

std::string GetSdkErrorText(int code);

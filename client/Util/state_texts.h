// Texts of upload errors, install states and pad grades, in the interface language.
#pragma once

#include <string>

namespace CommonUtil {

std::wstring GetUploadErrorText(int code);
std::wstring GetInstallStateText(int state);
std::wstring GetVipLevelName(const std::string& systemText, int level);

}  // namespace CommonUtil

// Label, package and versions of an app package, read by the package tool.
#pragma once

#include <string>

namespace CommonUtil {

int PareseApkInfo(std::wstring& label, std::string& package, std::string& versionCode, std::string& versionName,
                  const std::wstring& apkPath);
// Pulls package, label and versions from the package tool's output.
void ParseApkBadging(const std::string& output, std::wstring& label, std::string& package, std::string& versionCode,
                     std::string& versionName);

}  // namespace CommonUtil

// Small helpers many windows share: size and time texts, file kinds and
// icons, file reading and safe writing, splitting, hidden command runs.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "singleton.h"
#include "win/types.h"

namespace CommonUtil {

std::wstring FormatFileSize(std::int64_t size);
std::wstring FormatSizeGbMb(std::int64_t size);
std::pair<double, std::wstring> FormatSizeGbMbW(std::int64_t size);
std::string FormatLocalTimeMs();
std::string MakePanBatchNo();
int Base64Encode(std::string& out, const std::string& bytes);
int Base64Decode(std::string& out, const std::string& text);
bool IsNormalChar(wchar_t c);
int ComparePadText2(const std::string& text);
int GetFileKind(const std::wstring& path);
int GetFileIconKind(const std::wstring& path);
std::wstring GetFileIconPath(const std::wstring& path);
std::wstring GetFileIconBigPath(const std::wstring& path);
std::wstring GetUploadErrorText(int code);
std::wstring GetInstallStateText(int state);
std::wstring GetVipLevelName(const std::string& systemText, int level);
std::int64_t GetFileSize64(const std::wstring& path);
int ReadFileToString(std::string& out, const std::wstring& path);
int WriteFileViaTemp(const void* data, size_t count, const std::wstring& path, const std::wstring& mode);
std::string DropLastLine(const std::string& text);
int EscapeBackslashes(std::wstring& out, const std::wstring& text);
int SplitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters);
// Edit-field limit: 2 per character U+4E00-U+9FA5, 1 for others, at most 50.
std::wstring LimitText(const std::wstring& text, size_t* caret = nullptr);
// Runs the command with its arguments (no shell) and waits for its end.
int RunCmdHidden(const std::wstring& parameters);
int PareseApkInfo(std::wstring& label, std::string& package, std::string& versionCode, std::string& versionName,
                  const std::wstring& apkPath);
// Pulls package, label and versions from the package tool's output.
void ParseApkBadging(const std::string& output, std::wstring& label, std::string& package,
                     std::string& versionCode, std::string& versionName);

}  // namespace CommonUtil

std::int64_t DigitsToInt(const wchar_t* text);
int AllowWindowMessage(UINT message, bool allow);
std::wstring GetFileNameFromPathW(const std::wstring& path);
// Pads whose state the device list polls: state 2, 3, 4, 7, 8 or 9, or the second status flag 1.
bool NeedsStatusRefresh(int state, int secondStatusFlag);

namespace util {

class util_file : public tovk::singleton<util_file> {
 public:
  bool IsFileExist(const std::string& path);
  bool DeleteFile(const std::string& path);
  int DownloadToFile(const std::string& localPath, const std::string& url, int flag = 0,
                     const std::string& tag = std::string());
};

// Names of the recorded macros (files of the play-record folder).
class Macro : public tovk::singleton<Macro> {
 public:
  std::vector<std::string> ListMacros();

 private:
  std::string folder_;
  std::string running_;
};

class kefu : public tovk::singleton<kefu> {
 public:
  void SetUrl(const std::string& url) { url_ = url; }
  std::string GetUrl() const { return url_; }

 private:
  std::string url_;
};

}  // namespace util

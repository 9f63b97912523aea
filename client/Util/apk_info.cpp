#include "apk_info.h"

#include <cstring>

#include "../Log/yx_log.h"
#include "algorithm.h"
#include "command_run.h"
#include "file_io.h"
#include "os_seam.h"
#include "path.h"
#include "text_convert.h"

namespace {

std::string Between(const std::string& text, const std::string& start, const std::string& end) {
  const size_t b = text.find(start);
  if (b == std::string::npos) return {};
  const size_t from = b + start.size();
  const size_t e = text.find(end, from);
  return e == std::string::npos ? std::string() : text.substr(from, e - from);
}

}  // namespace

namespace CommonUtil {

void ParseApkBadging(const std::string& output, std::wstring& label, std::string& package, std::string& versionCode,
                     std::string& versionName) {
  package = Between(output, "package: name='", "' ");
  for (const char* key : {"application-label-zh-CN", "application-label-zh-", "application-label"}) {
    const size_t p = output.find(std::string(key) + ":'");
    if (p == std::string::npos) continue;
    const size_t from = p + std::strlen(key) + 2;
    const size_t e = output.find('\'', from);
    if (e == std::string::npos) continue;
    label = Utf8ToWide(output.substr(from, e - from));
    break;
  }
  versionCode = Between(output, "versionCode='", "'");
  versionName = Between(output, "versionName='", "'");
}

int PareseApkInfo(std::wstring& label, std::string& package, std::string& versionCode, std::string& versionName,
                  const std::wstring& apkPath) {
  label.clear();
  package.clear();
  versionCode.clear();
  versionName.clear();
  const std::string apk = W2U(apkPath);
  if (apk.empty() || !util::os::PathExists(apk)) return -1;
  const std::string base = util::Path::Instance()->GetUserFolderPath() + util::algorithm::Instance()->Md5Hex(apk);
  std::string out;
  for (int i = 0;; ++i) {
    out = base + std::to_string(i) + ".txt";
    if (!util::os::PathExists(out)) break;
  }
  std::wstring aapt;
  if (!util::Path::Instance()->GetAaptExePath(aapt)) {
    YXLOG_E("appt is null");
    return -1;
  }
  RunAndWait({util::os::NativePath(W2U(aapt)), "dump", "badging", util::os::NativePath(apk)},
             util::os::NativePath(out));
  std::string text;
  const int rc = ReadFileToString(text, Utf8ToWide(out));
  util::os::RemoveFile(out);
  if (rc != 0 || text.empty()) return -1;
  ParseApkBadging(text, label, package, versionCode, versionName);
  return 0;
}

}  // namespace CommonUtil

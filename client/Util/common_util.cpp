#include "common_util.h"

#include <curl/curl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <thread>

#include "../Log/yx_log.h"
#include "algorithm.h"
#include "http_transfer.h"
#include "language.h"
#include "os_seam.h"
#include "path.h"
#include "text_convert.h"
#include "time_util.h"
#include "user_context.h"

extern char** environ;

namespace {

std::wstring Fmt(const char* format, double v) {
  char buf[64];
  std::snprintf(buf, sizeof(buf), format, v);
  return Utf8ToWide(buf);
}

// The extension from the last "." of the file name, dot included.
std::wstring Extension(const std::wstring& path) {
  const size_t slash = path.find_last_of(L"\\/");
  const size_t dot = path.rfind(L'.');
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return {};
  return path.substr(dot);
}

std::wstring Lang(const char* id) { return Utf8ToWide(util::LookupText(id)); }

std::string NativeW(const std::wstring& path) { return util::os::NativePath(W2U(path)); }

}  // namespace

namespace CommonUtil {

std::wstring FormatFileSize(std::int64_t size) {
  if (size <= 0) return L"0.00K";
  if (size < 1048576) return Fmt("%.2fK", static_cast<float>(size / 1024.0));
  if (size >= (1LL << 30)) return Fmt("%.2fG", static_cast<float>(size / static_cast<double>(1LL << 30)));
  return Fmt("%.2fM", static_cast<float>(size / 1048576.0));
}

std::wstring FormatSizeGbMb(std::int64_t size) {
  auto p = FormatSizeGbMbW(size);
  return Fmt("%.2f", p.first) + p.second;
}

std::pair<double, std::wstring> FormatSizeGbMbW(std::int64_t size) {
  if (size < (1LL << 30)) return {size / 1048576.0, L"MB"};
  return {size / static_cast<double>(1LL << 30), L"GB"};
}

std::string FormatLocalTimeMs() {
  int ms = 0;
  std::tm tm = util::clock::LocalNow(&ms);
  char buf[80];
  std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %d:%d:%d.%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

std::string MakePanBatchNo() {
  char buf[96];
  std::snprintf(buf, sizeof(buf), "panbn_%lld_%lld", static_cast<long long>(util::time::Instance()->GetTimeMs()),
                static_cast<long long>(util::CurrentUser().userId));
  return buf;
}

int Base64Encode(std::string& out, const std::string& bytes) {
  if (bytes.empty()) return -1;
  out = util::algorithm::Instance()->Base64Encode(bytes);
  return out.empty() ? -1 : 0;
}

int Base64Decode(std::string& out, const std::string& text) {
  if (text.empty()) return -1;
  out = util::algorithm::Instance()->Base64Decode(text);
  return out.empty() ? -1 : 0;
}

bool IsNormalChar(wchar_t c) {
  static const std::wstring kSpecial = L" `~!@#$%^&*()+=|{}':;',[].<>/?~！@#￥%";
  return kSpecial.find(c) == std::wstring::npos;
}

int ComparePadText2(const std::string& text) { return std::strcmp(text.c_str(), "2"); }

int GetFileKind(const std::wstring& path) {
  static const std::map<std::wstring, int> kKinds = {
      {L".apk", 1}, {L".xapk", 1}, {L".ipk", 1}, {L".mp4", 3}, {L".avi", 3}, {L".mkv", 3}, {L".flv", 3},
      {L".mov", 3}, {L".jpg", 4},  {L".jpeg", 4}, {L".png", 4}, {L".gif", 4}, {L".bmp", 4}, {L".webp", 4}};
  auto it = kKinds.find(Extension(path));
  return it == kKinds.end() ? 2 : it->second;
}

int GetFileIconKind(const std::wstring& path) {
  static const std::map<std::wstring, int> kIcons = {
      {L".apk", 0},  {L".xapk", 0}, {L".aab", 0}, {L".doc", 1}, {L".docx", 1}, {L".pdf", 1},
      {L".ipk", 2},  {L".jpg", 3},  {L".jpeg", 3}, {L".png", 3}, {L".gif", 3},  {L".bmp", 3},
      {L".webp", 3}, {L".txt", 4},  {L".mp4", 5}, {L".avi", 5}, {L".mkv", 5},  {L".flv", 5},
      {L".mov", 5},  {L".zip", 6},  {L".rar", 6}, {L".tar", 6}, {L".gz", 6}};
  auto it = kIcons.find(Extension(path));
  return it == kIcons.end() ? 7 : it->second;
}

std::wstring GetFileIconPath(const std::wstring& path) {
  static const wchar_t* kSmall[] = {L"apk", L"doc", L"ipk", L"picture", L"txt", L"video", L"zip", L"general"};
  return std::wstring(L"Upload/img/file_img/") + kSmall[GetFileIconKind(path)] + L".png";
}

std::wstring GetFileIconBigPath(const std::wstring& path) {
  switch (GetFileIconKind(path)) {
    case 0: return L"Upload/img/file_img/big/apk.png";
    case 2: return L"Upload/img/file_img/big/ipk.png";
    case 6: return L"Upload/img/file_img/big/zip.png";
    default: return L"Upload/img/file_img/big/general.png";
  }
}

std::wstring GetUploadErrorText(int code) {
  switch (code) {
    case -1: return Lang("id_text_upload_server_error");
    case -2: return Lang("id_text_insufficient_cloud_space");
    case -3: return Lang("id_text_verify_file_failed");
    case -4: return Lang("id_text_upload_failed");
    case -6: return Lang("id_text_file_not_exist");
    default: return Lang("id_text_network_upload_failed");
  }
}

std::wstring GetInstallStateText(int state) {
  static const std::map<int, const char*> kTexts = {
      {-1, "id_text_waiting_upload"}, {0, "id_label_install_delete"},  {1, "id_label_install_succ"},
      {2, "id_label_install_fail"},   {3, "id_label_installing"},      {4, "id_label_cancel_loading"},
      {5, "id_label_install_cancel"}, {6, "id_label_install_request"}};
  auto it = kTexts.find(state);
  return it == kTexts.end() ? std::wstring() : Lang(it->second);
}

std::wstring GetVipLevelName(const std::string& systemText, int level) {
  if (systemText == "IOS") return L"VIP";
  switch (level) {
    case 1: return L"VIP";
    case 3: return L"SVIP";
    case 5: return L"GVIP";
    case 6: return L"KVIP";
    case 7: return L"XVIP";
    default: return level >= 8 ? L"定制机" : L"";
  }
}

std::int64_t GetFileSize64(const std::wstring& path) {
  if (path.empty()) return 0;
  if (util::os::IsDirectory(W2U(path))) return 0;
  FILE* f = std::fopen(NativeW(path).c_str(), "rb");
  if (!f) return 0;
  std::fseek(f, 0, SEEK_END);
  const long long size = ftello(f);
  std::fclose(f);
  return size < 0 ? 0 : size;
}

int ReadFileToString(std::string& out, const std::wstring& path) {
  out.clear();
  if (path.empty()) return -1;
  FILE* f = std::fopen(NativeW(path).c_str(), "rb");
  if (!f) return -1;
  std::string data;
  char block[4096];
  int rc = 0;
  for (;;) {
    const size_t n = std::fread(block, 1, sizeof(block), f);
    data.append(block, n);
    if (n < sizeof(block)) {
      if (std::ferror(f)) rc = -1;
      break;
    }
  }
  std::fclose(f);
  out = std::string(data.c_str());  // up to the first zero byte
  return rc;
}

int WriteFileViaTemp(const void* data, size_t count, const std::wstring& path, const std::wstring& /*mode*/) {
  if (!data || count == 0 || path.empty()) return -1;
  // Written beside, flushed to the disk and renamed over the target in one step,
  // so the old file is never lost; there is no text mode here, so the mode changes nothing.
  const std::string bytes(static_cast<const char*>(data), count);
  return util::os::WriteFileAtomic(W2U(path), bytes) ? 0 : -1;
}

std::string DropLastLine(const std::string& text) {
  const size_t p = text.rfind('\n');
  return p == std::string::npos ? text : text.substr(0, p);
}

int EscapeBackslashes(std::wstring& out, const std::wstring& text) {
  if (text.empty()) return -1;
  out.clear();
  for (wchar_t c : text) {
    out += c;
    if (c == L'\\') out += L'\\';
  }
  return 0;
}

int SplitString(std::vector<std::string>& out, const std::string& text, const std::string& delimiters) {
  if (text.empty() || delimiters.empty()) return -1;
  std::string piece;
  for (char c : text) {
    if (delimiters.find(c) != std::string::npos) {
      if (!piece.empty()) out.push_back(piece);
      piece.clear();
    } else {
      piece += c;
    }
  }
  if (!piece.empty()) out.push_back(piece);
  return 0;
}

std::wstring LimitText(const std::wstring& text, size_t* caret) {
  size_t count = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    count += (text[i] >= 0x4E00 && text[i] <= 0x9FA5) ? 2 : 1;
    if (count > 50) {
      if (caret) *caret = i;
      return text.substr(0, i);
    }
  }
  if (caret) *caret = text.size();
  return text;
}

namespace {
// Splits a parameter text into arguments at blanks, keeping quoted parts whole.
std::vector<std::string> SplitArgs(const std::string& text) {
  std::vector<std::string> args;
  std::string cur;
  bool quoted = false, any = false;
  for (char c : text) {
    if (c == '"') {
      quoted = !quoted;
      any = true;
    } else if (c == ' ' && !quoted) {
      if (any) args.push_back(cur);
      cur.clear();
      any = false;
    } else {
      cur += c;
      any = true;
    }
  }
  if (any) args.push_back(cur);
  return args;
}

// Starts the program with an argument list (never a shell) and waits,
// looking at its state every 100 ms. -1 when it could not be started or watched.
int SpawnAndWait(const std::vector<std::string>& args, const std::string& stdoutPath) {
  if (args.empty()) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!stdoutPath.empty())
    posix_spawn_file_actions_addopen(&actions, 1, stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return -1;
  int status = 0;
  for (;;) {
    const pid_t r = ::waitpid(pid, &status, WNOHANG);
    if (r == pid) return 0;
    if (r < 0) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

std::string Between(const std::string& text, const std::string& start, const std::string& end) {
  const size_t b = text.find(start);
  if (b == std::string::npos) return {};
  const size_t from = b + start.size();
  const size_t e = text.find(end, from);
  return e == std::string::npos ? std::string() : text.substr(from, e - from);
}
}  // namespace

int RunCmdHidden(const std::wstring& parameters) {
  if (parameters.empty()) return -1;
  // The parameter text is split into an argument list; no shell reads it.
  std::vector<std::string> args = SplitArgs(W2U(parameters));
  // The command interpreter's "/c" switch has no meaning without it.
  if (!args.empty() && (args[0] == "/c" || args[0] == "/C")) args.erase(args.begin());
  return SpawnAndWait(args, "");
}

void ParseApkBadging(const std::string& output, std::wstring& label, std::string& package,
                     std::string& versionCode, std::string& versionName) {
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
  SpawnAndWait({util::os::NativePath(W2U(aapt)), "dump", "badging", util::os::NativePath(apk)},
               util::os::NativePath(out));
  std::string text;
  const int rc = ReadFileToString(text, Utf8ToWide(out));
  util::os::RemoveFile(out);
  if (rc != 0 || text.empty()) return -1;
  ParseApkBadging(text, label, package, versionCode, versionName);
  return 0;
}

}  // namespace CommonUtil

std::int64_t DigitsToInt(const wchar_t* text) {
  if (!text) return 0;
  std::int64_t v = 0;
  for (const wchar_t* p = text; *p; ++p)
    if (*p >= L'0' && *p <= L'9') v = v * 10 + (*p - L'0');
  return v;
}

int AllowWindowMessage(UINT, bool) {
  // No message filter exists on this system: the function is "not available".
  return 0;
}

std::wstring GetFileNameFromPathW(const std::wstring& path) {
  if (path.empty()) return {};
  const size_t p = path.rfind(L'\\');
  return p == std::wstring::npos ? path : path.substr(p + 1);
}

bool NeedsStatusRefresh(int state, int secondStatusFlag) {
  static const std::set<int> kStates = {2, 3, 4, 7, 8, 9};
  return kStates.count(state) > 0 || secondStatusFlag == 1;
}

namespace util {

bool util_file::IsFileExist(const std::string& path) { return os::PathExists(path); }

bool util_file::DeleteFile(const std::string& path) {
  if (!os::PathExists(path)) return true;
  return os::RemoveFile(path);
}

namespace {
size_t WriteToFile(char* data, size_t size, size_t n, void* file) {
  return std::fwrite(data, size, n, static_cast<FILE*>(file));
}
}  // namespace

int util_file::DownloadToFile(const std::string& localPath, const std::string& url, int, const std::string&) {
  if (localPath.empty() || url.empty()) return -1;
  if (os::PathExists(localPath)) return 0;
  const std::string native = os::NativePath(localPath);
  FILE* f = std::fopen(native.c_str(), "wb");
  if (!f) return -1;
  long status = 0;
  int rc = CURLE_FAILED_INIT;
  {
    HttpTransfer transfer;
    if (transfer) {
      curl_easy_setopt(transfer.Handle(), CURLOPT_URL, url.c_str());
      curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEFUNCTION, WriteToFile);
      curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEDATA, f);
      rc = transfer.Perform();
      status = transfer.Status();
    }
  }
  std::fclose(f);
  if (rc == CURLE_OK && status == 200) return 0;
  std::remove(native.c_str());
  return -1;
}

std::vector<std::string> Macro::ListMacros() {
  std::vector<std::string> names;
  const std::string folder = Path::Instance()->GetPlayRecordPath();
  if (auto list = os::ListDir(folder)) names = *list;
  return names;
}

}  // namespace util

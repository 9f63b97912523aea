#include "controls/download_img_manager.h"

#include <curl/curl.h>
#include <strings.h>

#include <cctype>
#include <cstdio>
#include <cwchar>

#include "Log/yx_log.h"
#include "Util/file_io.h"
#include "Util/http_transfer.h"
#include "Util/message_window.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "duilib/Core/UIControl.h"
#include "win/files.h"
#include "win/paths.h"

namespace {

struct Transfer {
  std::FILE* file = nullptr;
  long long announced = 0;
  bool sawLength = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  if (!t || !t->file || !data) return static_cast<size_t>(-1);
  return std::fwrite(data, size, count, t->file) * size;
}

// Reads "Content-Length" whatever the case of its name; always accepts the line.
size_t ReadHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  static const char kName[] = "content-length:";
  const size_t nameLen = sizeof(kName) - 1;
  if (t && n > nameLen && strncasecmp(data, kName, nameLen) == 0) {
    size_t i = nameLen;
    while (i < n && (data[i] == ' ' || data[i] == '\t')) ++i;
    long long v = 0;
    while (i < n && std::isdigit(static_cast<unsigned char>(data[i]))) v = v * 10 + (data[i++] - '0');
    t->announced = v;
    t->sawLength = true;
  }
  return n;
}

}  // namespace

DownloadImgManager::~DownloadImgManager() { pool_.Stop(); }

void DownloadImgManager::Start() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    imageDir_[0] = 0;
  }
  pool_.SetName("thread_dowload_ico");
  pool_.init(10);
}

void DownloadImgManager::Stop() { pool_.Stop(); }

std::wstring DownloadImgManager::GetImageDirPath() {
  if (imageDir_[0]) return imageDir_;
  std::string cache = util::Path::Instance()->GetAppCachePath();
  if (cache.empty()) return {};
  std::wstring folder = ::Utf8ToWide(cache) + L"Pad\\";
  if (!PathIsDirectoryW(folder.c_str()) && !CreateDirectoryW(folder.c_str(), nullptr) &&
      !PathIsDirectoryW(folder.c_str())) {
    YXLOG(3, "%s", W2U(folder).c_str());
    return {};
  }
  std::wcsncpy(imageDir_, folder.c_str(), 1023);
  imageDir_[1023] = 0;
  return imageDir_;
}

void DownloadImgManager::Queue(const std::string& address, const std::string& localPath, const std::string& key) {
  pool_.AddTask([this, address, localPath, key] { DownloadImg(address, localPath, key); }, false, false);
}

bool DownloadImgManager::RequestImage(const std::string& address, const std::string& localPath, const std::string& key,
                                      DuiLib::CControlUI* control) {
  if (!control || key.empty()) return false;
  std::wstring wide = ::Utf8ToWide(localPath);
  if (PathFileExistsW(wide.c_str()) && !PathIsDirectoryW(wide.c_str())) {
    control->SetBkImage(wide.c_str());
    return false;
  }
  bool due = false;
  bool added = true;
  {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = waiting_.find(key);
    if (it == waiting_.end()) {
      waiting_[key].push_back(control);
      due = true;
    } else {
      for (auto* c : it->second)
        if (c == control) added = false;
      if (added) it->second.push_back(control);
      // A failed address gets one more try in this run.
      if (failed_.count(key) && !retried_.count(key)) {
        retried_.insert(key);
        failed_.erase(key);
        due = true;
      }
    }
  }
  if (due) Queue(address, localPath, key);
  return added;
}

bool DownloadImgManager::IsUrlKnown(const std::string& key) {
  std::lock_guard<std::mutex> lock(lock_);
  return waiting_.count(key) != 0;
}

bool DownloadImgManager::CancelImage(const std::string& key, DuiLib::CControlUI* control) {
  if (key.empty() || !control) return false;
  bool removed = false;
  std::lock_guard<std::mutex> lock(lock_);
  for (auto& [k, list] : waiting_) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == control) {
        list.erase(it);
        removed = true;
        break;
      }
    }
  }
  return removed;
}

int DownloadImgManager::DownloadImg(const std::string& address, const std::string& localPath, const std::string& key) {
  if (address.empty() || key.empty()) return -1;
  auto fail = [this, &key] {
    std::lock_guard<std::mutex> lock(lock_);
    failed_.insert(key);
    return -1;
  };
  const std::string cachePath = localPath + ".cache";
  const std::wstring wideCache = ::Utf8ToWide(cachePath);
  Transfer t;
  t.file = zu::win::paths::FOpen(cachePath, "wb");
  if (!t.file) return fail();
  util::TransferOptions options;
  options.connectTimeoutSeconds = 3000;
  options.timeoutSeconds = 3000;
  options.followRedirects = true;
  int rc = CURLE_FAILED_INIT;
  long status = 0;
  if (util::HttpTransfer transfer(options); transfer) {
    CURL* curl = transfer.Handle();
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, ReadHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &t);
    rc = transfer.Perform();
    if (rc == CURLE_OK) status = transfer.Status();
  }
  std::fclose(t.file);
  if (status != 200) {
    YXLOG(3, "%s(%d,%ld)", address.c_str(), static_cast<int>(rc), status);
    DeleteFileW(wideCache.c_str());
    return fail();
  }
  long long size = CommonUtil::GetFileSize64(wideCache);
  // A reply without a length header is taken as it came.
  if (t.sawLength && t.announced != size) {
    YXLOG(3, "%s,%s,(%lld,%lld)", address.c_str(), localPath.c_str(), t.announced, size);
    DeleteFileW(wideCache.c_str());
    return fail();
  }
  std::wstring wideLocal = ::Utf8ToWide(localPath);
  DeleteFileW(wideLocal.c_str());
  if (!MoveFileW(wideCache.c_str(), wideLocal.c_str())) return fail();
  CMessageWindow::Instance()->PostTask(notifyWnd_, [this, key, localPath] { OnImageReady(key, localPath); });
  return 0;
}

void DownloadImgManager::OnImageReady(const std::string& key, const std::string& localPath) {
  std::list<DuiLib::CControlUI*> copy;
  {
    std::lock_guard<std::mutex> lock(lock_);
    auto it = waiting_.find(key);
    if (it == waiting_.end()) return;
    copy = it->second;
  }
  std::wstring wide = ::Utf8ToWide(localPath);
  for (auto* c : copy) {
    c->SetBkImage(wide.c_str());
    c->Invalidate();
  }
}

// Downloads the pictures that URL-image controls show: each address once,
// on a pool of ten threads, into a disk cache of extension-less files; the
// controls waiting for an address get the file when it arrives.
#pragma once

#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <set>
#include <string>

#include "Util/singleton.h"
#include "Util/thread_pool.h"
#include "win/types.h"

namespace DuiLib {
class CControlUI;
}

class DownloadImgManager : public tovk::singleton<DownloadImgManager> {
 public:
  DownloadImgManager() = default;
  ~DownloadImgManager() override;

  void Start();
  void Stop();
  std::wstring GetImageDirPath();
  // Texts are UTF-8. True when the control was newly put on a waiting list.
  bool RequestImage(const std::string& address, const std::string& localPath, const std::string& key,
                    DuiLib::CControlUI* control);
  bool IsUrlKnown(const std::string& key);
  bool CancelImage(const std::string& key, DuiLib::CControlUI* control);
  // 0 on success, -1 on failure; runs on a pool thread.
  int DownloadImg(const std::string& address, const std::string& localPath, const std::string& key);
  void OnImageReady(const std::string& key, const std::string& localPath);

  // Window that receives the arrival tasks (the main window); null: the dispatcher's own.
  void SetNotifyWindow(HWND hwnd) { notifyWnd_ = hwnd; }

 private:
  void Queue(const std::string& address, const std::string& localPath, const std::string& key);

  CThreadPool pool_;
  std::mutex lock_;
  std::map<std::string, std::list<DuiLib::CControlUI*>> waiting_;
  std::set<std::string> failed_;   // keys whose download failed this run
  std::set<std::string> retried_;  // keys already given their one retry
  wchar_t imageDir_[1024] = {0};
  HWND notifyWnd_ = nullptr;
};

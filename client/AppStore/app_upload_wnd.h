// The app upload window: local app packages chosen in the open-file dialog (or dropped on it) go into
// the user's cloud disk through an upload engine of the window's own, shown in its queue page.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CloudDisk/local_file_choice.h"
#include "Module/WndBase/WndBaseUI.h"
#include "win/shell.h"

namespace clouddisk {
class UploadPoster;
}
namespace cloud {
class UploadEngine;
}

namespace appstore {

class AppUploadQueueUI;

class AppUploadWnd : public WndBaseUI {
 public:
  static constexpr int64_t kMaxFileSize = 2147483648LL;

  explicit AppUploadWnd(HWND parent);
  ~AppUploadWnd() override;

  // Hands the files to the engine (each up to 2 GiB; larger ones are skipped with a tip) when the cloud
  // disk has room for all of them; true when it went on to the queue page.
  bool QueueFiles(const std::vector<cloud::LocalFileEntry>& files, int64_t total);
  AppUploadQueueUI* Queue() const { return queue_; }

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnUploadFileButton();
  // Files dragged onto the local-upload page: queued as if chosen in the dialog.
  void OnDropFiles(HDROP drop);
  void Tip(const char* textId);

  std::unique_ptr<clouddisk::UploadPoster> poster_;
  std::unique_ptr<cloud::UploadEngine> engine_;
  AppUploadQueueUI* queue_ = nullptr;  // owned by "tab_main"
};

}  // namespace appstore

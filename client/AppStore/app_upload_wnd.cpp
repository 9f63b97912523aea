#include "AppStore/app_upload_wnd.h"

#include "AppStore/app_upload_queue.h"
#include "AppStore/store_texts.h"
#include "CloudDisk/upload_engine.h"
#include "CloudDiskUI/upload_posts.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "Util/apk_info.h"
#include "Util/file_io.h"
#include "Util/os_seam.h"
#include "Util/settings.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"
#include "win/files.h"

using namespace DuiLib;

namespace appstore {
namespace {

constexpr UINT kMsgCopyGlobalData = 0x49;

// One entry per dropped path, in the shell's order; what cannot be opened as a file counts 0 bytes.
std::vector<cloud::LocalFileEntry> CollectDroppedFiles(const std::vector<std::wstring>& paths, int64_t* total) {
  std::vector<cloud::LocalFileEntry> files;
  *total = 0;
  for (const std::wstring& path : paths) {
    const int64_t size = CommonUtil::GetFileSize64(path);
    files.push_back({path, PathFindFileNameW(path.c_str()), size});
    *total += size;
  }
  return files;
}

}  // namespace

AppUploadWnd::AppUploadWnd(HWND parent)
    : WndBaseUI(parent, L"Module/AppStore/xml/AppUploadWnd.xml", L"AppUploadWnd", WaitingRect{0, 0, 1200, 700}, 0x81,
                0x110) {
  poster_ = std::make_unique<clouddisk::UploadPoster>(m_hWnd);
  cloud::UploadEngine::Options options;
  // The window's own records, apart from the cloud-disk panel's queue.
  options.recordsFolder = cloud::UploadRecords::FolderFor(CDataManager::Instance()->CopyUserRecord().userId) + "/apps";
  engine_ = std::make_unique<cloud::UploadEngine>(options, poster_.get());
  DragAcceptFiles(m_hWnd, TRUE);
  // The shell's drop and its data copy come from another process.
  AllowWindowMessage(WM_DROPFILES, true);
  AllowWindowMessage(kMsgCopyGlobalData, true);
  queue_ = new AppUploadQueueUI(&m_pm, engine_.get());
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"))) tab->Add(queue_);
}

AppUploadWnd::~AppUploadWnd() {
  // The engine's worker ends before the window's poster and rows go.
  if (engine_) engine_->Stop();
  engine_.reset();
}

void AppUploadWnd::Tip(const char* textId) { ShowMsgTip(m_hWnd, m_pm.GetFont(4), Text(textId), 1); }

bool AppUploadWnd::QueueFiles(const std::vector<cloud::LocalFileEntry>& files, int64_t total) {
  if (files.empty()) return false;
  if (total <= 0) {
    Tip("id_label_upload_failed_empty");
    return false;
  }
  const CloudDiskEntrance disk = CDataManager::Instance()->GetCloudDiskEntrance();
  if (disk.totalSpace - disk.usedSpace < total) {
    Tip("id_label_cloud_space_insufficient");
    return false;
  }
  bool skipped = false;
  for (const cloud::LocalFileEntry& file : files) {
    if (file.size > kMaxFileSize) {
      skipped = true;
      continue;
    }
    std::wstring label;
    std::string package, versionCode, versionName;
    CommonUtil::PareseApkInfo(label, package, versionCode, versionName, file.path);
    const int64_t id = engine_->Add(util::os::NativePath(::W2U(file.path)), package);
    if (id > 0) queue_->AddTaskQueue(id, file.name, file.size);
  }
  if (skipped) Tip("id_label_filter_2g");
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"))) tab->SelectItem(1);
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_upload_queue"))) option->Selected(true);
  return true;
}

void AppUploadWnd::OnUploadFileButton() {
  std::vector<cloud::LocalFileEntry> files;
  const int64_t total = cloud::SelectLocalFiles(files, Text("id_label_select_file"),
                                                CommonUtil::ReadSettingString(L"File_Upload"), m_hWnd);
  QueueFiles(files, total);
}

void AppUploadWnd::OnDropFiles(HDROP drop) {
  auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
  const bool onUploadPage = tab == nullptr || tab->GetCurSel() == 0;
  std::vector<std::wstring> paths;
  const UINT count = onUploadPage ? DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) : 0;
  for (UINT i = 0; i < count; ++i) {
    // Each path at its whole length: one cut to a fixed buffer would name another file.
    std::wstring path(DragQueryFileW(drop, i, nullptr, 0) + 1, L'\0');
    path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size())));
    if (!path.empty()) paths.push_back(std::move(path));
  }
  DragFinish(drop);
  if (paths.empty()) return;
  int64_t total = 0;
  const std::vector<cloud::LocalFileEntry> files = CollectDroppedFiles(paths, &total);
  QueueFiles(files, total);
}

void AppUploadWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const std::wstring name = msg.pSender->GetName().GetData();
    if (name == L"upload_file_btn") return OnUploadFileButton();
    if (name == L"btn_close1") return Close(0);
  }
  WndBaseUI::Notify(msg);
}

LRESULT AppUploadWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_DROPFILES) {
    OnDropFiles(reinterpret_cast<HDROP>(wParam));
    return 0;
  }
  const auto id = static_cast<int64_t>(wParam);
  if (msg == kMsgUploadProgress) {
    std::unique_ptr<clouddisk::UploadProgressPost> post(reinterpret_cast<clouddisk::UploadProgressPost*>(lParam));
    if (post && queue_) queue_->UpdateRowProgress(id, post->percent, post->bytesPerSecond);
    return 0;
  }
  if (msg == kMsgUploadFinished) {
    std::unique_ptr<std::string> name(reinterpret_cast<std::string*>(lParam));
    if (queue_ && id > 0) queue_->MarkRowFinished(id);
    return 0;
  }
  if (msg == kMsgUploadFailed) {
    if (queue_) queue_->OnUploadError(id, static_cast<int>(lParam));
    return 0;
  }
  if (msg == kMsgUploadChecked) {
    // The engine's read of a queued package: the rows keep the names they were made with.
    std::unique_ptr<cloud::UploadItem> item(reinterpret_cast<cloud::UploadItem*>(lParam));
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

}  // namespace appstore

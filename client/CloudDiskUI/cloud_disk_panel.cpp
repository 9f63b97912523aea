#include "CloudDiskUI/cloud_disk_panel.h"

#include <algorithm>
#include <cctype>
#include <thread>

#include "CloudDisk/upload_engine.h"
#include "CloudDisk/upload_records.h"
#include "CloudDiskUI/disk_texts.h"
#include "CloudDiskUI/files_page.h"
#include "CloudDiskUI/install_record_page.h"
#include "CloudDiskUI/record_page.h"
#include "CloudDiskUI/upload_posts.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/guarded_run.h"
#include "Util/message_window.h"
#include "Util/size_text.h"
#include "Util/text_convert.h"
#include "Util/user_context.h"
#include "Util/window_messages.h"

using namespace DuiLib;

namespace clouddisk {
namespace {

// Option of each tab, and the page type of the file-list tabs.
const wchar_t* const kOptions[] = {L"opt_all_files", L"opt_aps",   L"opt_img",  L"opt_video",
                                   L"opt_files",     L"opt_cloud", L"opt_phone"};
constexpr int kFileTypes[] = {0, 1, 4, 3, 2};
constexpr int kRecordTab = 5;
constexpr int kPadTab = 6;

PadChooser& Chooser() {
  static PadChooser chooser;
  return chooser;
}

std::atomic<bool>& QueryBusy() {
  static std::atomic<bool> busy{false};
  return busy;
}

}  // namespace

void SetPadChooser(PadChooser chooser) { Chooser() = std::move(chooser); }

CloudDiskManagerUI::CloudDiskManagerUI(CPaintManagerUI* pm, HWND owner)
    : UControlBase(pm, owner, L"Upload\\CloudDiskUI.xml"),
      owner_(owner),
      alive_(std::make_shared<std::atomic<bool>>(true)) {}

CloudDiskManagerUI::~CloudDiskManagerUI() {
  alive_->store(false);
  if (record_ != nullptr && record_->Uploads() != nullptr) record_->Uploads()->SetEngine(nullptr);
  engine_.reset();
}

void CloudDiskManagerUI::InitControl() {
  if (pm_ == nullptr || owner_ == nullptr || tab_ != nullptr) return;
  tab_ = Sub<CTabLayoutUI>(pm_, this, L"disk_tab_layout");
  if (tab_ == nullptr || Sub(pm_, this, L"lab_upload_cloud_num") == nullptr) {
    tab_ = nullptr;
    return;
  }
  for (int type : kFileTypes) {
    auto* page = new CloudDiskFilesUI(pm_, owner_, type);
    page->SetNotify(this);
    tab_->Add(page);
    files_.push_back(page);
    page->InitPage();
  }
  record_ = new CloudDiskRecordUI(this, pm_, owner_);
  tab_->Add(record_);
  record_->InitPage();
  // What the record page shows while the account has no pad.
  for (const wchar_t* name : {L"device_label", L"device_label2"})
    if (CControlUI* label = Sub(pm_, record_, name)) label->SetText(TxtWith("id_text_clouddisk_no_dev", L"1").c_str());
  install_ = new InstallRecordUI(this, pm_, owner_);
  tab_->Add(install_);
  install_->InitPage();
  tab_->SelectItem(0);
  StartUploads();
  // The pages' first reads have gone out; their answers end the wait through the device list.
  PostMessageW(owner_, kMsgShowWaiting, 1, 0);
}

void CloudDiskManagerUI::StartUploads() {
  const int64_t user = util::CurrentUser().userId;
  if (user == 0 || engine_ != nullptr) return;
  poster_ = std::make_unique<UploadPoster>(owner_);
  cloud::UploadEngine::Options options;
  options.recordsFolder = cloud::UploadRecords::FolderFor(user);
  engine_ = std::make_unique<cloud::UploadEngine>(options, poster_.get());
  if (record_ != nullptr && record_->Uploads() != nullptr) record_->Uploads()->SetEngine(engine_.get());
}

void CloudDiskManagerUI::Shutdown() {
  if (record_ != nullptr && record_->Uploads() != nullptr) record_->Uploads()->SetEngine(nullptr);
  engine_.reset();
  poster_.reset();
  diskState_ = 0;
  expireTime_ = 0;
  for (CloudDiskFilesUI* page : files_) page->Suspend();
  if (record_ != nullptr) record_->Suspend();
  if (install_ != nullptr) install_->Suspend();
}

bool CloudDiskManagerUI::SendSelectedToPads() {
  if (install_ == nullptr || files_.empty()) return false;
  std::vector<std::pair<std::string, std::string>> chosen;
  const size_t page = static_cast<size_t>(currentFileTab_) < files_.size() ? static_cast<size_t>(currentFileTab_) : 0;
  files_[page]->CollectSelected(chosen);
  if (chosen.empty()) {
    ShowMsgTip(owner_, pm_->GetFont(12), Txt("id_text_select_item_tips"), 2);
    return false;
  }
  std::vector<SelectPadInfo> pads;
  bool autoInstall = false;
  if (!Chooser() || !Chooser()(owner_, pads, autoInstall) || pads.empty()) return false;
  install_->SetPads(pads);
  for (const auto& [id, name] : chosen)
    if (!id.empty()) install_->AddTransferTasks({::Utf8ToWide(name)}, id, autoInstall);
  SelectOption(kPadTab);
  return true;
}

bool CloudDiskManagerUI::IsInstallIdle() const { return install_ == nullptr || install_->IsIdle(); }

bool CloudDiskManagerUI::IsUploading() const {
  if (engine_ == nullptr) return false;
  for (const cloud::UploadItem& item : engine_->Items())
    if (item.state == cloud::UploadState::kRunning || item.state == cloud::UploadState::kWaiting) return true;
  return false;
}

void CloudDiskManagerUI::SetPadCount(int count) {
  for (CloudDiskFilesUI* page : files_) page->SetPadCount(count);
  if (record_ != nullptr) record_->SetPadCount(count);
  if (install_ != nullptr) install_->SetPadCount(count);
}

void CloudDiskManagerUI::SetEntranceInfo(int64_t expireTime, int diskState) {
  expireTime_ = expireTime;
  diskState_ = diskState;
}

void CloudDiskManagerUI::SelectOption(int index) {
  if (index < 0 || index > 6) return;
  if (auto* option = Sub<COptionUI>(pm_, this, kOptions[index])) option->Selected(true);
}

void CloudDiskManagerUI::QueryEntrance() {
  bool expected = false;
  if (!QueryBusy().compare_exchange_strong(expected, true)) return;
  const HWND owner = owner_;
  std::shared_ptr<std::atomic<bool>> alive = alive_;
  // Only the preparation is one at a time; several readings may be on their way.
  QueryBusy().store(false);
  std::thread([this, owner, alive] {
    util::RunGuarded("cloud disk entrance", [&] {
      auto entrance = std::make_shared<CloudDiskEntrance>();
      OPERATION_DATA r(nullptr);
      r.requestType = kReqPanConfig;
      r.post = true;
      r.encrypt = true;
      r.result = entrance.get();
      if (CServiceDataManage::Instance()->SyncReq(&r) != 0) return;
      CMessageWindow::Instance()->PostTask(owner, [this, owner, alive, entrance] {
        if (!alive->load()) return;
        ApplyEntrance(*entrance);
        PostMessageW(owner, kMsgCloudEntranceRead, 0, 0);
      });
    });
  }).detach();
}

void CloudDiskManagerUI::ApplyEntrance(const CloudDiskEntrance& entrance) {
  diskState_ = entrance.state;
  expireTime_ = entrance.willExpirePan.expireTime;
  UpdateSpaceDisplay(entrance);
}

void CloudDiskManagerUI::UpdateSpaceDisplay(const CloudDiskEntrance& entrance) {
  const auto [used, unit] = UsedSpaceParts(entrance.usedSpace);
  if (CControlUI* c = Sub(pm_, this, L"space_used_label")) c->SetText(used.c_str());
  if (CControlUI* c = Sub(pm_, this, L"space_label_total"))
    c->SetText((unit + Txt("id_text_used") + L"/" + CommonUtil::FormatSizeGbMb(entrance.totalSpace)).c_str());
  if (auto* c = Sub<CTabLayoutUI>(pm_, this, L"tab_botton_extend")) c->SelectItem(0);
  if (CControlUI* c = Sub(pm_, this, L"vlay_show_used_space")) c->SetFixedHeight(72);
  if (CControlUI* c = Sub(pm_, this, L"lab_extend_space"))
    c->SetText(
        TxtWith("id_label_extend_space", CommonUtil::FormatSizeGbMb(entrance.totalSpace - entrance.initSpace)).c_str());
  const int percent = UsagePercent(entrance.usedSpace, entrance.totalSpace);
  if (auto* bar = Sub<CProgressUI>(pm_, this, L"space_progress")) {
    bar->SetForeImage(percent > 90 ? L"Upload/img/file_pro_bg_red.png" : L"Upload/img/file_pro_bg_blue.png");
    bar->SetValue(percent);
  }
  if (CControlUI* c = Sub(pm_, this, L"lab_progress_value")) c->SetText((std::to_wstring(percent) + L"%").c_str());
}

void CloudDiskManagerUI::OnCountChanged(int kind, int count) {
  auto showBadge = [&](const wchar_t* name) {
    if (CControlUI* badge = Sub(pm_, this, name)) {
      badge->SetVisible(count > 0);
      badge->SetText(BadgeText(count).c_str());
    }
  };
  if (kind == kCountInstallQueue || kind == kCountInstallHistory) {
    if (kind == kCountInstallQueue) showBadge(L"lab_install_phone_num");
    if (install_ != nullptr) {
      install_->UpdateTabTexts();
      install_->SetPadCount(1);
    }
    return;
  }
  if (kind != kCountUploading && kind != kCountCompleted) return;
  if (kind == kCountUploading) showBadge(L"lab_upload_cloud_num");
  if (record_ != nullptr) {
    record_->UpdateCaptions();
    record_->SetPadCount(1);
  }
}

void CloudDiskManagerUI::OnFilesChanged() {
  if (files_.empty()) return;
  if (CControlUI* all = Sub(pm_, this, L"opt_all_files"))
    all->SetText(TxtWith("id_opt_all", std::to_wstring(files_[0]->GetRowCount())).c_str());
}

void CloudDiskManagerUI::OnFileDeleted(const std::string& md5) {
  if (engine_ == nullptr) return;
  std::string lower = md5;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  engine_->ForgetFinished(lower);
}

void CloudDiskManagerUI::OnNotify(TNotifyUI& msg) {
  if (tab_ == nullptr) return;
  if (msg.pSender != nullptr) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_show_clear_tips") OnClearTipHover(msg);
    if (msg.sType == DUI_MSGTYPE_CLICK) {
      if (name == L"update_btn") return QueryEntrance();
      if (name == L"buy_device_btn" && showBuyPage_) return showBuyPage_();
      if (name == L"install_to_pad_btn") {
        SendSelectedToPads();
        return;
      }
      if (name == L"extend_btn") return;
    } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
      for (int i = 0; i < 5; ++i)
        if (name == kOptions[i]) {
          tab_->SelectItem(files_.size() > static_cast<size_t>(i) ? files_[static_cast<size_t>(i)] : nullptr);
          currentFileTab_ = i;
        }
      if (name == kOptions[kRecordTab] && record_ != nullptr) {
        tab_->SelectItem(record_);
        record_->SelectQueue(kCountUploading);
      }
      if (name == kOptions[kPadTab] && install_ != nullptr) {
        tab_->SelectItem(install_);
        install_->SelectTab(kCountInstallQueue);
      }
    }
  }
  for (CloudDiskFilesUI* page : files_)
    if (page->OnNotify(msg)) return;
  if (record_ != nullptr && record_->OnNotify(msg)) return;
  if (install_ != nullptr) install_->OnNotify(msg);
}

void CloudDiskManagerUI::OnClearTipHover(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_MOUSEENTER && clearTipArmed_) {
    clearTipArmed_ = false;
    if (showTip_) showTip_(Txt("id_text_clear_tips"), msg.pSender->GetPos());
  } else if (msg.sType == DUI_MSGTYPE_MOUSELEAVE) {
    clearTipArmed_ = true;
    if (hideTip_) hideTip_();
  }
}

void CloudDiskManagerUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (tab_ == nullptr) return;
  switch (msg) {
    case kMsgCloudFilesChanged: QueryEntrance(); break;
    case kMsgCloudEntranceRead:
      PostMessageW(owner_, kMsgCloudDiskShown, diskState_ >= 1 && diskState_ <= 3 ? 1 : 0, 0);
      break;
    case kMsgCloudFilesQueued:
      if (record_ != nullptr) {
        SelectOption(kRecordTab);
        record_->SelectQueue(kCountUploading);
      }
      break;
    case kMsgCloudQueueEmptied:
      if (wParam == kCountUploading && record_ != nullptr && tab_->GetCurSel() == tab_->GetItemIndex(record_))
        record_->SelectQueue(kCountCompleted);
      if (wParam == kCountInstallQueue && install_ != nullptr) install_->SelectTab(kCountInstallHistory);
      break;
    default: break;
  }
  for (CloudDiskFilesUI* page : files_)
    if (page->HandleMessage(msg, wParam, lParam)) return;
  if (record_ != nullptr && record_->HandleMessage(msg, wParam, lParam)) return;
  if (install_ != nullptr) install_->HandleMessage(msg, wParam, lParam);
}

void CloudDiskManagerUI::OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  handled = false;
  auto* r = reinterpret_cast<OPERATION_DATA*>(wParam);
  if (msg != kMsgRequestResult || r == nullptr || tab_ == nullptr) return;
  if (r->requestType != kReqPanFileList && r->requestType != kReqPanFileDelete) return;
  bool pageHandled = false;
  for (CloudDiskFilesUI* page : files_) {
    bool flag = false;
    if (page->OperateServiceEvent(r, flag)) {
      pageHandled = true;
      PostMessageW(owner_, kMsgCloudPageAnswered, 0, 0);
      break;
    }
  }
  if (r->requestType == kReqPanFileDelete) {
    // The space changed; the deletion's context is the panel's to free once every page saw it.
    QueryEntrance();
    if (r->result.IsType<CloudDiskFilesItem*>()) delete r->result.AnyCast<CloudDiskFilesItem*>();
    r->result = Any();
    handled = true;
    return;
  }
  handled = pageHandled;
  if (!pageHandled && r->result.IsType<CloudDiskFileListData*>()) {
    // No page of its type is left to take it.
    delete r->result.AnyCast<CloudDiskFileListData*>();
    r->result = Any();
    handled = true;
  }
}

}  // namespace clouddisk

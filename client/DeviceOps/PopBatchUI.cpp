#include "DeviceOps/PopBatchUI.h"

#include "DeviceOps/device_requests.h"
#include "DeviceOps/reboot_dialogs.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/clipboard.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "devicelist/PopGroupListUI.h"
#include "devicelist/device_texts.h"
#include "win/window.h"

using namespace DuiLib;

namespace deviceops {

namespace {

BatchMenuHooks& Hooks() {
  static BatchMenuHooks hooks;
  return hooks;
}

template <typename Hook, typename Arg>
void Call(const Hook& hook, const Arg& arg) {
  if (hook) hook(arg);
}

}  // namespace

void SetBatchMenuHooks(BatchMenuHooks hooks) { Hooks() = std::move(hooks); }
BatchMenuHooks CurrentBatchMenuHooks() { return Hooks(); }

PopBatchUI::PopBatchUI(HWND mainWindow)
    : WndBaseUI(mainWindow, L"MainUI/xml/PopBatchUI.xml", L"PopBatchUI", WaitingRect{}, WS_POPUP | WS_CLIPCHILDREN,
                WS_EX_TOOLWINDOW),
      main_(mainWindow) {}

PopBatchUI::~PopBatchUI() = default;

void PopBatchUI::OnFinalMessage(HWND hwnd) {
  if (groupMenu_ && ::IsWindow(groupMenu_->GetHWND())) ::DestroyWindow(groupMenu_->GetHWND());
  WndBaseUI::OnFinalMessage(hwnd);
}

void PopBatchUI::ShowAt(HWND owner, CControlUI* anchor) {
  if (!anchor) return;
  main_ = owner;
  RECT ownerRc{};
  ::GetWindowRect(owner, &ownerRc);
  const RECT a = anchor->GetPos();
  origin_ = {a.left + ownerRc.left, a.top + ownerRc.top + (a.bottom - a.top)};
  anchor_ = anchor;
  int height = 0;
  if (auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_list"))) {
    for (int i = 0; i < list->GetCount(); ++i) {
      CControlUI* item = list->GetItemAt(i);
      if (item->IsVisible()) height += item->GetFixedHeight();
    }
  }
  CDPI* dpi = m_pm.GetDPIObj();
  ::SetWindowPos(GetHWND(), nullptr, origin_.x, origin_.y, dpi->Scale(kWidth), height + dpi->Scale(31),
                 SWP_NOACTIVATE | SWP_NOREDRAW | SWP_NOZORDER);
}

void PopBatchUI::HideMenu() {
  if (groupMenu_ && groupMenu_->IsShown()) return;
  ::ShowWindow(GetHWND(), SW_HIDE);
}

void PopBatchUI::Box(const std::wstring& text) {
  MsgBoxParams params;
  params.parent = main_;
  params.text = text;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

std::vector<int64_t> PopBatchUI::Ids() const {
  std::vector<int64_t> ids;
  for (const PadInfo& p : pads_) ids.push_back(p.padId);
  return ids;
}

void PopBatchUI::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    Choose(msg.pSender->GetText().GetData(), msg.pSender->GetName().GetData());
    return;
  }
  WndBaseUI::Notify(msg);
}

void PopBatchUI::Choose(const std::wstring& caption, const std::wstring& name) {
  if (pads_.empty()) {
    Box(devlist::Text("id_text_check_tip"));
    return;
  }
  const BatchAction action = RouteBatchItem(caption, name);
  if (action != BatchAction::kMoveToGroup) ::ShowWindow(GetHWND(), SW_HIDE);
  const BatchMenuHooks& hooks = Hooks();
  auto* report = util::Report::Instance();
  switch (action) {
    case BatchAction::kNone: break;
    case BatchAction::kRenew: Call(hooks.renew, pads_); break;
    case BatchAction::kCleanUp: ::PostMessageW(main_, kMsgComingSoon, 0, 0); break;
    case BatchAction::kNetworkTest: ::PostMessageW(main_, kMsgNetworkTest, 0, 0); break;
    case BatchAction::kCopyCodes: CopyCodes(); break;
    case BatchAction::kInstallApps: Call(hooks.installApps, Ids()); break;
    case BatchAction::kStartApps: Call(hooks.batchApps, 0); break;
    case BatchAction::kStopApps:
      report->ReportStatInfo("btckillappdialog_show", "");
      Call(hooks.batchApps, 1);
      break;
    case BatchAction::kUninstallApps:
      report->ReportStatInfo("btcuninstalldialog_show", "");
      Call(hooks.batchApps, 2);
      break;
    case BatchAction::kReboot: RebootPads(); break;
    case BatchAction::kReset: ResetPads(); break;
    case BatchAction::kUpload: Call(hooks.upload, pads_); break;
    case BatchAction::kNewIdentity:
      if (pads_.size() > kNewIdentityLimit) {
        Box(devlist::Text("id_text_check_500"));
        break;
      }
      Call(hooks.newIdentity, pads_);
      break;
    case BatchAction::kExchange: Call(hooks.exchange, pads_); break;
    case BatchAction::kRename: Call(hooks.rename, pads_); break;
    case BatchAction::kShare: Call(hooks.share, pads_); break;
    case BatchAction::kTimeZone: Call(hooks.timeZone, Ids()); break;
    case BatchAction::kRoot: Call(hooks.root, Ids()); break;
    case BatchAction::kLocation: Call(hooks.location, Ids()); break;
    case BatchAction::kAdb:
      Call(hooks.adb, pads_);
      report->ReportStatInfo("click_adb_debug_batchmenu", "");
      break;
    case BatchAction::kMoveToGroup: OpenGroupMenu(); break;
  }
}

void PopBatchUI::CopyCodes() {
  std::string codes;
  for (const PadInfo& p : pads_) {
    if (!codes.empty()) codes += '\n';
    codes += p.padCode;
  }
  const bool copied = util::ClipBoard::Instance()->SetClipboardText(::Utf8ToWide(codes));
  auto* report = util::Report::Instance();
  report->ReportStatInfo("btcmenupage_cppadcode_click", "{\"codeNums\":" + std::to_string(pads_.size()) + "}");
  ShowMsgTip(main_, m_pm.GetFont(4), copied ? L"复制成功" : L"复制失败", 2);
}

void PopBatchUI::RebootPads() {
  // The reboot dialog's page of many pads with its delay between the batches, which goes with the request.
  RebotAlertUI dialog(main_, true, false, false, static_cast<int>(pads_.size()));
  dialog.ShowModal();
  if (dialog.Result() != RebotAlertUI::kReboot) return;
  ReqRebootPads(main_, JoinPadIds(Ids()), dialog.GetDelayTime());
}

void PopBatchUI::ResetPads() {
  util::Report::Instance()->ReportStatInfo("btcresetdialog_show", "");
  ResetDevWnd dialog(main_);
  dialog.ShowModal();
  if (dialog.Result() != 1) return;
  ReqResetPads(main_, JoinPadIds(Ids()));
}

void PopBatchUI::OpenGroupMenu() {
  if (YunPlayManager::Instance()->IsSyncPlaying()) return;
  if (!groupMenu_ || !::IsWindow(groupMenu_->GetHWND())) groupMenu_ = std::make_unique<PopGroupListUI>(main_);
  std::vector<MovePadEntry> entries;
  for (const PadInfo& p : pads_) entries.push_back({p.groupId, std::to_string(p.padId)});
  groupMenu_->SetPads(std::move(entries));
  groupMenu_->ShowBeside(GetHWND(), m_pm.FindControl(L"btn_batch_move_pad"));
}

}  // namespace deviceops

#include "Module/LiveStream/window/LiveVideoUI.h"

#include "Module/LiveStream/window/AddVideoWnd.h"
#include "Module/LiveStream/window/live_hooks.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

LiveVideoUI::LiveVideoUI(CPaintManagerUI* pm, LiveObsrv* owner, std::string padCode)
    : ContainerBase(pm, _T("Module/LiveStream/xml/LiveVideoUI.xml")), owner_(owner), padCode_(std::move(padCode)) {}

CControlUI* LiveVideoUI::Sub(const wchar_t* name) { return pm_ ? pm_->FindSubControlByName(this, name) : nullptr; }

bool LiveVideoUI::IsPushing() {
  CControlUI* run = Sub(L"btn_run_video");
  return run && run->GetTag() != 0;
}

void LiveVideoUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (name == _T("btn_add_video")) {
    AddVideo();
  } else if (name == _T("btn_run_video")) {
    Run();
  } else if (name == _T("btn_del_video")) {
    if (CControlUI* empty = Sub(L"lab_empty")) empty->SetVisible(true);
    if (CControlUI* row = Sub(L"hlay_video")) row->SetVisible(false);
  }
}

void LiveVideoUI::ShowChosen(const std::wstring& name, const std::wstring& size, const std::wstring& path) {
  if (CControlUI* label = Sub(L"lab_name")) {
    label->SetText(name.c_str());
    label->SetUserData(path.c_str());
  }
  if (CControlUI* label = Sub(L"lab_size")) label->SetText(size.c_str());
  if (CControlUI* empty = Sub(L"lab_empty")) empty->SetVisible(false);
  if (CControlUI* row = Sub(L"hlay_video")) row->SetVisible(true);
}

void LiveVideoUI::AddVideo() {
  if (!owner_) return;
  AddVideoWnd window(GetPaintWindow(), padCode_);
  const HWND hwnd = window.GetHWND();
  owner_->AddChildWnd(hwnd);
  window.ShowModal();
  const AddVideoResult result = window.GetResult();
  if (owner_->IsClosing()) {
    owner_->RemoveChildWnd(hwnd);
    return;
  }
  if (result.chosen) ShowChosen(result.fileName, result.sizeText, result.padPath);
  owner_->RemoveChildWnd(hwnd);
}

void LiveVideoUI::Run() {
  CControlUI* row = Sub(L"hlay_video");
  CControlUI* name = Sub(L"lab_name");
  CControlUI* run = Sub(L"btn_run_video");
  if (!row || !name || !run) return;
  const std::wstring path = name->GetUserData().GetData();
  if (!row->IsVisible() || path.empty()) return;
  if (run->GetTag() != 0) {
    Stop();
    return;
  }
  if (!owner_) return;
  if (!owner_->ConfirmReplace(owner_->GetPushingPage())) return;
  if (CControlUI* add = Sub(L"btn_add_video")) add->SetEnabled(false);
  auto* loop = dynamic_cast<COptionUI*>(Sub(L"opt_circle"));
  owner_->StartPush(live::kSourceVideo, ::W2U(path), loop && loop->IsSelected());
  if (CControlUI* signal = Sub(L"lab_signal")) signal->SetVisible(true);
  if (CControlUI* del = Sub(L"btn_del_video")) del->SetVisible(false);
  run->SetText(live::LiveText("id_live_stop_push").c_str());
  run->SetTag(1);
}

void LiveVideoUI::Stop() {
  if (owner_) owner_->StopPush();
  ShowIdle();
}

void LiveVideoUI::ShowIdle() {
  if (CControlUI* run = Sub(L"btn_run_video")) {
    run->SetText(live::LiveText("id_live_start_push").c_str());
    run->SetTag(0);
  }
  if (CControlUI* signal = Sub(L"lab_signal")) signal->SetVisible(false);
  if (CControlUI* del = Sub(L"btn_del_video")) del->SetVisible(true);
  if (CControlUI* add = Sub(L"btn_add_video")) add->SetEnabled(true);
}

#include "Module/LiveStream/window/LiveNetStreamUI.h"

#include "Log/yx_log.h"
#include "Module/LiveStream/window/live_hooks.h"
#include "MsgBox/MsgTip.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

LiveNetStreamUI::LiveNetStreamUI(CPaintManagerUI* pm, LiveObsrv* owner)
    : ContainerBase(pm, _T("Module/LiveStream/xml/LiveNetStreamUI.xml")),
      owner_(owner),
      history_(util::Path::Instance()->GetRtmpIniPath()) {
  clearButton_ = Sub(L"btn_edit_clear");
  ReadRtmpConfig();
}

LiveNetStreamUI::~LiveNetStreamUI() {
  if (dropDown_ && ::IsWindow(dropDown_->GetHWND())) ::DestroyWindow(dropDown_->GetHWND());
}

CControlUI* LiveNetStreamUI::Sub(const wchar_t* name) { return pm_ ? pm_->FindSubControlByName(this, name) : nullptr; }

bool LiveNetStreamUI::IsPushing() {
  CControlUI* run = Sub(L"btn_run_rtmp");
  return run && run->GetTag() != 0;
}

void LiveNetStreamUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK && name == _T("btn_run_rtmp")) {
    Run();
  } else if (msg.sType == DUI_MSGTYPE_CLICK && name == _T("btn_edit_clear")) {
    if (CControlUI* edit = Sub(L"edit_rtmp")) edit->SetText(_T(""));
    if (clearButton_) clearButton_->SetVisible(false);
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && name == _T("edit_rtmp")) {
    if (clearButton_) clearButton_->SetVisible(!msg.pSender->GetText().IsEmpty());
  } else if (msg.sType == DUI_MSGTYPE_SETFOCUS && name == _T("edit_rtmp")) {
    ShowDropDown();
  }
}

void LiveNetStreamUI::Run() {
  CControlUI* run = Sub(L"btn_run_rtmp");
  CControlUI* edit = Sub(L"edit_rtmp");
  if (!run || !edit) return;
  // A running stream stops whatever the field holds now.
  if (run->GetTag() != 0) {
    Stop();
    return;
  }
  const std::wstring address = edit->GetText().GetData();
  if (address.empty()) {
    ShowMsgTip(GetPaintWindow(), pm_->GetFont(14), live::LiveText("id_live_pelase_inpu_rtmp_addr"), 2);
    return;
  }
  if (!owner_) return;
  if (!owner_->ConfirmReplace(owner_->GetPushingPage())) return;
  owner_->StartPush(live::kSourceStream, ::W2U(address), false);
  run->SetTag(1);
  run->SetText(live::LiveText("id_live_stop_push").c_str());
}

void LiveNetStreamUI::Stop() {
  if (owner_) owner_->StopPush();
  ShowIdle();
}

void LiveNetStreamUI::ShowIdle() {
  if (CControlUI* run = Sub(L"btn_run_rtmp")) {
    run->SetTag(0);
    run->SetText(live::LiveText("id_live_start_push").c_str());
  }
}

void LiveNetStreamUI::AddHistory() {
  CControlUI* edit = Sub(L"edit_rtmp");
  if (!edit || edit->GetText().IsEmpty()) return;
  history_.Add(edit->GetText().GetData());
  SaveRtmpConfig();
}

void LiveNetStreamUI::ShowDropDown() {
  if (History().empty()) return;
  CControlUI* edit = Sub(L"edit_rtmp");
  if (!dropDown_) {
    dropDown_ = std::make_unique<DevComboxListWnd>(GetPaintWindow());
    dropDown_->SetClickNotify(this);
    CControlUI* row = Sub(L"hlay_rtmp");
    dropDown_->PlaceBelow(row ? row->GetPos() : GetPos(), static_cast<int>(History().size()));
  }
  dropDown_->SetHistory(History(), edit ? std::wstring(edit->GetText().GetData()) : std::wstring());
  dropDown_->SetArmed(false);
  ::ShowWindow(dropDown_->GetHWND(), SW_SHOW);
  ::SetFocus(dropDown_->GetHWND());
  // Armed once the focus has moved, so the move itself does not end it.
  ::PostMessageW(dropDown_->GetHWND(), DevComboxListWnd::kArmMessage, 0, 0);
}

void LiveNetStreamUI::OnSelClick() {
  if (!dropDown_) return;
  CControlUI* edit = Sub(L"edit_rtmp");
  const std::wstring chosen = dropDown_->GetSelectedData();
  if (!edit || chosen == edit->GetText().GetData()) return;
  edit->SetText(chosen.c_str());
  if (clearButton_) clearButton_->SetVisible(true);
}

void LiveNetStreamUI::ReadRtmpConfig() {
  if (!history_.Load()) YXLOG_E("无法打开文件:%s", history_.Path().c_str());
}

void LiveNetStreamUI::SaveRtmpConfig() {
  if (!history_.Save()) YXLOG_E("无法创建文件:%s", history_.Path().c_str());
}

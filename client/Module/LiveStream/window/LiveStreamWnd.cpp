#include "Module/LiveStream/window/LiveStreamWnd.h"

#include <algorithm>

#include "AppStore/notice_box.h"
#include "Module/LiveStream/window/LiveCameraUI.h"
#include "Module/LiveStream/window/LiveNetStreamUI.h"
#include "Module/LiveStream/window/LiveVideoUI.h"
#include "Module/LiveStream/window/live_hooks.h"
#include "MsgBox/MsgBoxWnds.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/PlayShowWnd/PlayShowWnd.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr std::int64_t kVideoStartTag = 1;  // ctx[0] of a 268 that started a video file

}  // namespace

LiveStreamWnd::LiveStreamWnd(HWND parent, const std::string& padCode)
    : WndBaseUI(parent, L"Module/LiveStream/xml/LiveStreamWnd.xml", L"LiveStreamWnd", WaitingRect{0, 48, 360, 566},
                WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW),
      padCode_(padCode) {
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(_T("tab_main")))) {
    camera_ = new LiveCameraUI(&m_pm, this);
    tab->Add(camera_);
    video_ = new LiveVideoUI(&m_pm, this, padCode_);
    tab->Add(video_);
    stream_ = new LiveNetStreamUI(&m_pm, this);
    tab->Add(stream_);
    tab->SelectItem(0);
    camera_->InitDevices();
  }
}

LiveStreamWnd::~LiveStreamWnd() = default;

void LiveStreamWnd::SetPadCameraInfo(int inputType, int width, int height) {
  if (camera_) camera_->SetPadCameraInfo(padCode_, inputType, width, height);
}

void LiveStreamWnd::StartPush(int source, const std::string& path, bool loop) {
  ShowWaiting(true);
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqAvWrite;
  r->post = true;
  r->AddParam("padIds", live::MakePadIds(padCode_));
  if (source == live::kSourceVideo) {
    r->AddParam("localPath", path);
    r->AddParam("loop", loop ? "1" : "0");
    r->ctx[0] = kVideoStartTag;
  } else {
    r->AddParam("steamPath", path);
  }
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

void LiveStreamWnd::StopPush() {
  ShowWaiting(true);
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqAvClose;
  r->post = true;
  r->AddParam("padIds", live::MakePadIds(padCode_));
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

int LiveStreamWnd::GetPushingPage() {
  if (camera_ && camera_->IsPushing()) return live::kSourceCamera;
  if (video_ && video_->IsPushing()) return live::kSourceVideo;
  if (stream_ && stream_->IsPushing()) return live::kSourceStream;
  return live::kSourceNone;
}

bool LiveStreamWnd::ConfirmReplace(int pushingPage) {
  if (pushingPage == live::kSourceNone) return true;
  const char* running = pushingPage == live::kSourceCamera  ? "id_live_camera_runing"
                        : pushingPage == live::kSourceVideo ? "id_live_video_runing"
                                                            : "id_live_rtmp_runing";
  const std::wstring content = L"<f 14><c #F21125>" + live::LiveText(running) + L"，</c><c #000000>" +
                               live::LiveText("id_live_runing_tip") + L"</c></f>";
  MsgBoxWnd box(m_hWnd);
  box.SetTitle(live::LiveText("id_msg_title").c_str());
  box.ShowCancel();
  box.SetContent(content.c_str());
  box.SetOkText(live::LiveText("id_live_replace").c_str());
  box.SetWidth(360);
  box.SetHeight(246);
  box.ShowModal();
  if (!box.IsConfirmed()) return false;
  if (pushingPage == live::kSourceCamera && camera_)
    camera_->Stop();
  else if (pushingPage == live::kSourceVideo && video_)
    video_->Stop();
  else if (stream_)
    stream_->Stop();
  return true;
}

void LiveStreamWnd::AddChildWnd(HWND hwnd) {
  if (hwnd && std::find(children_.begin(), children_.end(), hwnd) == children_.end()) children_.push_back(hwnd);
}

void LiveStreamWnd::RemoveChildWnd(HWND hwnd) {
  auto it = std::find(children_.begin(), children_.end(), hwnd);
  if (it == children_.end()) return;
  children_.erase(it);
  if (closing_ && children_.empty()) Close(0);
}

void LiveStreamWnd::CloseLive() {
  closing_ = true;
  const int pushing = GetPushingPage();
  if (pushing == live::kSourceVideo || pushing == live::kSourceStream) StopPush();
  if (camera_) camera_->Stop();
  if (children_.empty()) {
    Close(0);
    return;
  }
  for (HWND child : std::vector<HWND>(children_)) ::SendMessageW(child, WM_CLOSE, 0, 0);
}

void LiveStreamWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(_T("tab_main")));
    if (name == _T("opt_camera")) {
      if (tab) tab->SelectItem(0);
      if (camera_ && !camera_->IsPushing()) camera_->InitDevices();
      return;
    }
    if (name == _T("opt_video") || name == _T("opt_stream")) {
      if (tab) tab->SelectItem(name == _T("opt_video") ? 1 : 2);
      if (camera_ && !camera_->IsPushing()) camera_->CloseDevices();
      if (name == _T("opt_stream")) msg.pSender->SetFocus();
      return;
    }
    if (name == _T("btn_close1")) {
      ::ShowWindow(m_hWnd, SW_HIDE);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

void LiveStreamWnd::Tip(const char* textId) { ShowMsgTip(m_hWnd, m_pm.GetFont(14), live::LiveText(textId), 2); }

void LiveStreamWnd::OperateServiceEvent(OPERATION_DATA* r, bool& handled) {
  if (!r || (r->requestType != kReqAvWrite && r->requestType != kReqAvClose)) return;
  handled = true;
  ShowWaiting(false);
  if (r->resultCode != 0) {
    appstore::ShowNoticeBox(m_hWnd, ::Utf8ToWide(r->message), std::wstring());
    // A start the service refused: the page that asked is not pushing.
    if (r->requestType == kReqAvWrite) {
      if (r->ctx[0] == kVideoStartTag && video_)
        video_->ShowIdle();
      else if (r->ctx[0] != kVideoStartTag && stream_)
        stream_->ShowIdle();
    }
    return;
  }
  if (r->requestType == kReqAvWrite) {
    Tip("id_live_push_succ");
    if (r->ctx[0] != kVideoStartTag && stream_) stream_->AddHistory();
    return;
  }
  if (camera_ && camera_->IsStartPending())
    camera_->BeginPush();
  else
    Tip("id_live_push_close");
}

void LiveStreamWnd::OnFinalMessage(HWND hwnd) {
  // The capture thread asks the preview's window for repaints: it ends before the window does.
  if (camera_) camera_->CloseDevices();
  WndBaseUI::OnFinalMessage(hwnd);
  if (deleteWhenGone_) delete this;
}

namespace {

// Play management's handle on one pad's window: it ends the window with CloseLive and lets go of it;
// the window deletes itself when it is gone.
class LiveStreamHandle : public LiveStreamWindow {
 public:
  LiveStreamHandle(HWND owner, const std::string& padCode) : wnd_(new LiveStreamWnd(owner, padCode)) {}
  ~LiveStreamHandle() override {
    if (!wnd_) return;
    if (::IsWindow(wnd_->GetHWND())) {
      if (!wnd_->IsClosing()) wnd_->CloseLive();
      wnd_->DeleteWhenGone();
    } else {
      delete wnd_;
    }
  }
  void SetPadCameraInfo(int inputType, int width, int height) override {
    wnd_->SetPadCameraInfo(inputType, width, height);
  }
  void Show() override { wnd_->ShowWindow(true, true); }
  void CloseLive() override { wnd_->CloseLive(); }

 private:
  LiveStreamWnd* wnd_;
};

}  // namespace

void InstallLiveStreamWindow() {
  PlayShowWnd::Instance()->UpdateServices([](PlayShowServices& s) {
    s.createLiveStream = [](HWND owner, const std::string& padCode) -> std::unique_ptr<LiveStreamWindow> {
      return std::make_unique<LiveStreamHandle>(owner, padCode);
    };
  });
}

#include "Module/LiveStream/window/LiveCameraUI.h"

#include "Module/LiveStream/ui/video_control_ui.h"
#include "Module/LiveStream/window/live_hooks.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

live::PadVideoSender PadSender() {
  return [](const std::string& pad, int kind, const char* data, int length) {
    PlayWndMgr::Instance()->SendVideo(pad, kind, data, length);
  };
}

}  // namespace

LiveCameraUI::LiveCameraUI(CPaintManagerUI* pm, LiveObsrv* owner)
    : ContainerBase(pm, _T("Module/LiveStream/xml/LiveCameraUI.xml")),
      owner_(owner),
      alive_(std::make_shared<LiveCameraUI*>(this)) {
  for (int i = 1; i <= kLevelCells; ++i) {
    const std::wstring name = L"lab_level_" + std::to_wstring(i);
    if (CControlUI* cell = Sub(name.c_str())) cells_.push_back(cell);
  }
  preview_ = new VideoControlUI();
  if (auto* box = dynamic_cast<CContainerUI*>(Sub(L"vlay_camera")))
    box->Add(preview_);
  else
    Add(preview_);
}

LiveCameraUI::~LiveCameraUI() {
  Stop();
  capture_.reset();
  if (microphone_) microphone_->Stop();
  microphone_.reset();
}

CControlUI* LiveCameraUI::Sub(const wchar_t* name) { return pm_ ? pm_->FindSubControlByName(this, name) : nullptr; }

bool LiveCameraUI::IsPushing() {
  CControlUI* run = Sub(L"btn_run_camera");
  return run && run->GetTag() != 0;
}

void LiveCameraUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (name == _T("btn_select_camera"))
    ChooseCamera();
  else if (name == _T("btn_select_audio"))
    ChooseMicrophone();
  else if (name == _T("btn_run_camera"))
    RunClicked();
}

void LiveCameraUI::OnAudioLevel(int level) {
  std::weak_ptr<LiveCameraUI*> alive = alive_;
  CMessageWindow::Instance()->PostTask(nullptr, [alive, level] {
    if (auto page = alive.lock()) (*page)->ShowLevel(level);
  });
}

void LiveCameraUI::ShowLevel(int level) {
  const int lit = level * kLevelCells / 100;
  if (static_cast<int>(cells_.size()) < lit) return;
  for (int i = 0; i < static_cast<int>(cells_.size()) && i < kLevelCells; ++i)
    cells_[i]->SetBkColor(i < lit ? kLitCell : kDarkCell);
}

void LiveCameraUI::SetPadCameraInfo(const std::string& padCode, int inputType, int width, int height) {
  if (!capture_) return;
  padCode_ = padCode;
  inputType_ = inputType;
  width_ = width;
  height_ = height;
  capture_->SetPadCameraInfo(padCode, inputType, width, height);
}

void LiveCameraUI::InitDevices() {
  CloseCamera();
  capture_.reset();
  capture_ = std::make_unique<live::CameraCapture>(PadSender());
  cameras_ = live::CameraCapture::EnumCameras();
  if (!cameras_.empty()) {
    if (CControlUI* button = Sub(L"btn_select_camera")) {
      button->SetText(::Utf8ToWide(cameras_[0].name).c_str());
      button->SetUserData(::Utf8ToWide(cameras_[0].path).c_str());
    }
    VideoControlUI* preview = preview_;
    capture_->SetFrameCallback([preview](const zu::capture::CameraFrame& frame) { preview->SetFrame(frame); });
    OpenCamera(cameras_[0].path);
  }
  CloseMicrophone();
  microphone_ = std::make_unique<live::MicrophoneManager>(this);
  microphones_ = live::MicrophoneManager::EnumMicrophones();
  if (!microphones_.empty()) {
    if (CControlUI* button = Sub(L"btn_select_audio")) {
      button->SetText(::Utf8ToWide(microphones_[0].name).c_str());
      button->SetTag(static_cast<UINT_PTR>(microphones_[0].number));
    }
    microphone_->Start(microphones_[0].number);
  }
}

void LiveCameraUI::CloseDevices() {
  CloseCamera();
  CloseMicrophone();
}

void LiveCameraUI::CloseCamera() {
  if (!cameraOpen_ || !capture_) return;
  capture_->CloseCamera();
  if (preview_) preview_->Clear();
  cameraOpen_ = false;
}

void LiveCameraUI::OpenCamera(const std::string& path) {
  if (cameraOpen_ || !capture_ || !preview_) return;
  cameraOpen_ = capture_->OpenCamera(path);
}

void LiveCameraUI::CloseMicrophone() {
  if (microphone_) microphone_->Stop();
}

void LiveCameraUI::ChooseCamera() {
  CControlUI* button = Sub(L"btn_select_camera");
  if (cameras_.empty() || !owner_ || !button) return;
  const std::wstring current = button->GetUserData().GetData();
  DevComboxListWnd list(GetPaintWindow());
  owner_->AddChildWnd(list.GetHWND());
  list.PlaceBelow(button->GetPos(), static_cast<int>(cameras_.size()));
  std::vector<DevComboxCamera> rows;
  for (const auto& c : cameras_) rows.push_back({::Utf8ToWide(c.name), ::Utf8ToWide(c.path)});
  list.SetCameras(rows, current);
  const HWND hwnd = list.GetHWND();
  list.ShowModal();
  const std::wstring chosen = list.GetSelectedData();
  if (!chosen.empty() && chosen != current && !owner_->IsClosing()) {
    CloseCamera();
    for (const auto& c : cameras_) {
      if (::Utf8ToWide(c.path) != chosen) continue;
      button->SetText(::Utf8ToWide(c.name).c_str());
      button->SetUserData(chosen.c_str());
    }
    OpenCamera(::W2U(chosen));
  }
  owner_->RemoveChildWnd(hwnd);
}

void LiveCameraUI::ChooseMicrophone() {
  CControlUI* button = Sub(L"btn_select_audio");
  if (microphones_.empty() || !microphone_ || !button || !owner_) return;
  const int current = static_cast<int>(button->GetTag());
  DevComboxListWnd list(GetPaintWindow());
  owner_->AddChildWnd(list.GetHWND());
  list.PlaceBelow(button->GetPos(), static_cast<int>(microphones_.size()));
  std::vector<DevComboxMicrophone> rows;
  for (const auto& m : microphones_) rows.push_back({::Utf8ToWide(m.name), m.number});
  list.SetAudioDevices(rows, current);
  const HWND hwnd = list.GetHWND();
  list.ShowModal();
  const int chosen = list.GetSelectedTag();
  if (chosen != current && !owner_->IsClosing()) {
    CloseMicrophone();
    for (const auto& m : microphones_) {
      if (m.number != chosen) continue;
      button->SetText(::Utf8ToWide(m.name).c_str());
      button->SetTag(static_cast<UINT_PTR>(m.number));
    }
    microphone_->Start(chosen);
  }
  owner_->RemoveChildWnd(hwnd);
}

void LiveCameraUI::SetRun(bool pushing) {
  if (CControlUI* run = Sub(L"btn_run_camera")) {
    run->SetText(live::LiveText(pushing ? "id_live_stop_push" : "id_live_start_push").c_str());
    run->SetTag(pushing ? 1 : 0);
  }
}

void LiveCameraUI::RunClicked() {
  if (!microphone_ || !capture_) return;
  if (IsPushing()) {
    microphone_->StopPush();
    capture_->StopPush();
    SetRun(false);
    return;
  }
  if (!owner_) return;
  const int pushing = owner_->GetPushingPage();
  if (!owner_->ConfirmReplace(pushing)) return;
  if (pushing == live::kSourceVideo || pushing == live::kSourceStream)
    startPending_ = true;  // begins with the stop's reply
  else
    BeginPush();
}

void LiveCameraUI::BeginPush() {
  startPending_ = false;
  if (capture_) capture_->SetPadCameraInfo(padCode_, inputType_, width_, height_);
  if (microphone_) microphone_->StartPush();
  if (capture_) capture_->StartPush();
  SetRun(true);
}

void LiveCameraUI::Stop() {
  CloseDevices();
  if (microphone_) microphone_->StopPush();
  if (capture_) capture_->StopPush();
  SetRun(false);
}

// The live-stream window's video page: a video that lies on the pad (chosen in the add-video window,
// copied there from the cloud disk if need be), played by the pad itself, once or looped.
#pragma once

#include <string>

#include "Module/LiveStream/window/live_obsrv.h"
#include "Module/WndBase/ContainerBase.h"

class LiveVideoUI : public ContainerBase {
 public:
  LiveVideoUI(DuiLib::CPaintManagerUI* pm, LiveObsrv* owner, std::string padCode);

  void Notify(DuiLib::TNotifyUI& msg) override;
  // Stops the pad's video (also when another page replaces this one).
  void Stop();
  // Idle again without a stop request (the service refused the start).
  void ShowIdle();
  bool IsPushing();
  // The chosen video as the page shows it.
  void ShowChosen(const std::wstring& name, const std::wstring& size, const std::wstring& path);

 private:
  DuiLib::CControlUI* Sub(const wchar_t* name);
  void AddVideo();
  void Run();

  LiveObsrv* owner_;
  std::string padCode_;
};

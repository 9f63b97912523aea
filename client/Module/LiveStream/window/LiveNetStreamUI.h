// The live-stream window's stream page: an address the pads pull once the service accepts it, with the
// history of started addresses (newest first) in a drop-down below the field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Module/LiveStream/ui/dev_combox_list_wnd.h"
#include "Module/LiveStream/window/live_obsrv.h"
#include "Module/LiveStream/window/rtmp_history.h"
#include "Module/WndBase/ContainerBase.h"

class LiveNetStreamUI : public ContainerBase, public SelClickNotify {
 public:
  LiveNetStreamUI(DuiLib::CPaintManagerUI* pm, LiveObsrv* owner);
  ~LiveNetStreamUI() override;

  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnSelClick() override;
  // Stops the stream source (also when another page replaces this one).
  void Stop();
  // Idle again without a stop request (the service refused the start).
  void ShowIdle();
  bool IsPushing();
  // After the service accepted a start of this page: the address now in the field joins the history.
  void AddHistory();
  const std::vector<std::wstring>& History() const { return history_.Entries(); }
  DevComboxListWnd* DropDown() const { return dropDown_.get(); }

 private:
  DuiLib::CControlUI* Sub(const wchar_t* name);
  void Run();
  void ShowDropDown();
  void ReadRtmpConfig();
  void SaveRtmpConfig();

  LiveObsrv* owner_;
  DuiLib::CControlUI* clearButton_ = nullptr;
  live::RtmpHistory history_;
  std::unique_ptr<DevComboxListWnd> dropDown_;
};

#include "playkit/Play/pad_switch.h"

#include "PlaySingleApi.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/launch_info.h"
#include "playkit/Play/play_params.h"
#include "playkit/Util/play_services.h"
#include "win/window.h"

void PadSwitch::SwitchPad(const LaunchInfo& launch) {
  TakePad(launch);
  sink_.beginPlay();
}

void PadSwitch::SwitchDev(const std::string& launchText) {
  // The channel's reader cannot join itself: the switch, which moves the channel, runs on the UI thread.
  CMessageWindow::Instance()->PostTask(sink_.hwnd(), [this, launchText] {
    const auto launch = ReadLaunchText(launchText);
    if (!launch) {
      PLOG_E("%s", "switch to a pad without a readable launch text");
      return;
    }
    TakePad(*launch);
    if (PlaySingleHandler* single = calls_.SingleAnyMode()) single->OnSwitchDevice(launch->padCode);
    sink_.beginPlay();
  });
}

void PadSwitch::TakePad(const LaunchInfo& launch) {
  PLOG_I("switch %s to %s", params_.padCode.c_str(), launch.padCode.c_str());
  sink_.leavePad();
  params_ = ReadPlayParams(launch.json);
  sink_.enterPad();
  const std::wstring title = ::Utf8ToWide(params_.padName.empty() ? params_.padCode : params_.padName);
  ::SetWindowTextW(sink_.hwnd(), title.c_str());
  sink_.showNames();
}

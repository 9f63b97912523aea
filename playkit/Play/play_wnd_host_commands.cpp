// The host's commands go to the window's part that carries them out; the iOS layout the advert shows
// in, and the user's sizing of the window.
#include "playkit/Play/play_ui_wnd.h"

using namespace DuiLib;

namespace {
constexpr int kIosPictureState = 3;
}  // namespace

HostCommands::Sink PlayUIWnd::HostCommandsSink() {
  return HostCommands::Sink{
      .hwnd = [this] { return GetHWND(); },
      .closing = [this] { return closing_.load(); },
      .macroStarts =
          [this] {
            OnLostFocus();
            keys_.CloseEditor();
          },
      .showIosAdvert = [this](const std::wstring& advert) { iosAdvert_.Show(advert); },
  };
}

void PlayUIWnd::SetMacroMode(bool on) { hostCommands_.SetMacroMode(on); }

void PlayUIWnd::HotKeyInfo(const std::string& json) { hostCommands_.HotKeyInfo(json); }

void PlayUIWnd::IosAdAnswer(const std::string& json) { hostCommands_.IosAdAnswer(json); }

void PlayUIWnd::DeepReboot(const std::string& json) { hostCommands_.DeepReboot(json); }

void PlayUIWnd::SshInfo(const std::string& json) { hostCommands_.SshInfo(json); }

void PlayUIWnd::AskSshInfo() { hostCommands_.AskSshInfo(); }

void PlayUIWnd::ApplyIosLayout() {
  if (iosAdvert_.Open(answers_.PadType(), params_.padGrade)) pictureState_ = kIosPictureState;
}

void PlayUIWnd::OnUserSizing(bool ended) {
  RECT r{};
  ::GetWindowRect(GetHWND(), &r);
  const SIZE size{r.right - r.left, r.bottom - r.top};
  if (!ended) {
    sizeAtDragStart_ = size;
    return;
  }
  // A drag of the caption moves only. The main client keeps whether the window-size tip shows for the
  // pad: the user gave the window a size by hand.
  if (fullScreen_.On() || (size.cx == sizeAtDragStart_.cx && size.cy == sizeAtDragStart_.cy)) return;
  shape_.UserSized();
  calls_.WindowSizeToast(true);
}

/*
 * Connects the player window's controls to a VideoPlayback. Clicks and slider moves arrive in
 * Notify and become Play, Pause or Seek calls; the playback's events come back on its own thread
 * and are posted as tasks to the UI thread, which alone touches the controls. Pictures pass
 * through a one-place slot, so a slow UI skips pictures instead of queueing them. stopped_
 * silences late tasks, and seeking_ holds back progress until a picture from the new position is
 * shown.
 */
#include "Module/LiveStream/player/VideoPlayer.h"

#include <algorithm>

#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "MsgBox/MsgBox.h"
#include "PlayerManager/Macro/RecordCreateListUI.h"
#include "Util/message_window.h"
#include "win/display.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

constexpr int kBarsHeight = 80;  // caption and bottom row around the picture
const wchar_t* kImageName = L"v_img";

// Negative values count as 0. 3725 seconds give 01:02:05.
std::wstring Clock(int seconds) {
  seconds = std::max(seconds, 0);
  wchar_t text[32];
  swprintf(text, 32, L"%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
  return text;
}

}  // namespace

VideoPlayer::VideoPlayer(HWND parent, const std::string& path) : path_(path) {
  Create(parent, _T("VideoPlayer"), WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_MINIMIZEBOX, 0, CW_USEDEFAULT,
         CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  CenterWindow();
  slider_ = dynamic_cast<CSliderUI*>(m_pm.FindControl(_T("pro_value")));
  time_ = dynamic_cast<CLabelUI*>(m_pm.FindControl(_T("lab_time")));
  image_ = dynamic_cast<CLabelUI*>(m_pm.FindControl(_T("lab_img")));
  if (auto* play = dynamic_cast<COptionUI*>(m_pm.FindControl(_T("btn_play")))) {
    // Playback starts through the same path as a user's click, so it depends on the skin giving
    // the button the text that Notify takes for play.
    m_pm.SendNotify(play, DUI_MSGTYPE_CLICK);
    play->Selected(true, false);
  }
  ResetPasswordHelper::Instance()->AddWindow(this);
}

// Ends the playback, which joins its thread, while the members its events refer to still exist.
VideoPlayer::~VideoPlayer() {
  stopped_ = true;
  playback_.reset();
}

void VideoPlayer::Run(HWND owner, const std::string& path) {
  VideoPlayer player(owner, path);
  // Kept in a local so that the handle removed after the modal loop is the one that was added.
  const HWND hwnd = player.GetHWND();
  if (!hwnd) return;
  CPageManage::Instance()->AddWindow(hwnd);
  player.ShowModal();
  CPageManage::Instance()->RemoveWindow(hwnd);
}

LRESULT VideoPlayer::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    // Its own taskbar entry: not owned by the window it was opened over.
    LRESULT r = WindowImplBase::HandleMessage(msg, wParam, lParam);
    ::SetWindowLongPtrW(m_hWnd, GWL_HWNDPARENT, 0);
    return r;
  }
  return WindowImplBase::HandleMessage(msg, wParam, lParam);
}

void VideoPlayer::Notify(TNotifyUI& msg) {
  const CDuiString name = msg.pSender ? msg.pSender->GetName() : CDuiString();
  if (msg.sType == DUI_MSGTYPE_CLICK && name == _T("btn_play")) {
    // The button's text is the play state: it names what the next click does. Whatever changes
    // that state must set the text too, as OnPlayEnd does.
    if (msg.pSender->GetText() == _T("播放")) {
      // Cleared before playback starts, since pictures and progress are ignored while it is set.
      stopped_ = false;
      msg.pSender->SetText(_T("暂停"));
      StartPlayback();
    } else {
      if (playback_) playback_->Pause();
      msg.pSender->SetText(_T("播放"));
    }
    return;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK && name == _T("btn_close")) {
    Close();
    return;
  }
  if (msg.sType == DUI_MSGTYPE_VALUECHANGED && name == _T("pro_value") && slider_) {
    if (playback_) {
      // Set before the seek so that progress reports from the old position can't pull the slider
      // back.
      seeking_ = true;
      playback_->Seek(slider_->GetValue());
    }
    return;
  }
  WindowImplBase::Notify(msg);
}

void VideoPlayer::StartPlayback() {
  // The playback object is built once; later clicks resume it or, after its end, start a new run.
  if (playback_) {
    playback_->Play();
    return;
  }
  const HWND hwnd = m_hWnd;
  auto* dispatcher = CMessageWindow::Instance();
  live::VideoPlayback::Events events;
  events.opened = [this, hwnd, dispatcher](int seconds) {
    dispatcher->PostTask(hwnd, [this, seconds] {
      // A negative length means that it is unknown: label and slider stay as they are.
      if (seconds < 0) return;
      ShowTime(seconds);
      if (slider_) {
        slider_->SetTag(static_cast<UINT_PTR>(seconds));
        // Positions are percentages in both directions, for Seek and for progress.
        slider_->SetMaxValue(100);
      }
    });
  };
  std::weak_ptr<Latest> latest = latest_;
  events.picture = [this, hwnd, dispatcher, latest](live::PlaybackPicture picture) {
    auto slot = latest.lock();
    if (!slot) return;
    // Picture and flag change under one lock. Otherwise a picture could be stored just after the
    // task had taken the previous one, with no task posted for it.
    std::lock_guard lock(slot->lock);
    slot->picture = std::make_unique<live::PlaybackPicture>(std::move(picture));
    if (slot->queued) return;  // the UI thread takes the newest picture when its task runs
    slot->queued = true;
    dispatcher->PostTask(hwnd, [this] {
      std::unique_ptr<live::PlaybackPicture> p;
      {
        std::lock_guard lock(latest_->lock);
        // Moved out under the lock but drawn after its release, so the decoder doesn't wait for
        // the drawing.
        p = std::move(latest_->picture);
        latest_->queued = false;
      }
      if (p) ShowFrame(*p);
    });
  };
  events.progress = [this, hwnd, dispatcher](int remaining, int position) {
    dispatcher->PostTask(hwnd, [this, remaining, position] {
      if (seeking_ || stopped_) return;
      ShowTime(remaining);
      if (slider_) slider_->SetValue(position);
    });
  };
  events.ended = [this, hwnd, dispatcher] { dispatcher->PostTask(hwnd, [this] { OnPlayEnd(); }); };
  events.failed = [this, hwnd, dispatcher](live::PlaybackError error) {
    dispatcher->PostTask(hwnd, [this, error] { OnError(error); });
  };
  playback_ = std::make_unique<live::VideoPlayback>(path_, std::move(events));
  playback_->Play();
}

void VideoPlayer::ShowTime(int seconds) {
  if (time_) time_->SetText(Clock(seconds).c_str());
}

void VideoPlayer::ShowFrame(const live::PlaybackPicture& picture) {
  if (stopped_ || !image_) return;
  // A report after the seek's target comes with the first picture shown from there.
  seeking_ = false;
  const int w = picture.width, h = picture.height;
  // The window is fitted to the video once; later pictures leave the user's size alone.
  if (firstPicture_) {
    firstPicture_ = false;
    RECT work{};
    ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    int height = h + kBarsHeight;
    if (work.bottom > work.top) height = std::min<int>(height, work.bottom - work.top);
    RECT rc{};
    ::GetWindowRect(m_hWnd, &rc);
    ::SetWindowPos(m_hWnd, HWND_NOTOPMOST, rc.left, rc.top, w, height, SWP_SHOWWINDOW);
    CenterWindow();
    int shownW = w;
    const int shownH = height - kBarsHeight;
    // If the work area limits the height, the width shrinks in proportion. A 1920 x 1080 video in
    // a work area 1040 high leaves 960 for the picture, which is then 1920 * 960 / 1080 = 1706
    // wide.
    if (shownH < h && h > 0) shownW = w * shownH / h;
    image_->SetFixedWidth(shownW);
  }
  // Each picture reuses the same image name, so the previous one has to go first.
  m_pm.RemoveImage(kImageName);
  m_pm.AddImage(kImageName, w, h, picture.argb.data(), false);
  image_->SetBkImage(kImageName);
  image_->Invalidate();
}

void VideoPlayer::OnPlayEnd() {
  if (stopped_) return;
  // Joining the thread here makes sure the run counts as finished, so the next click on play
  // starts again from the beginning.
  if (playback_) playback_->Stop();
  if (auto* play = dynamic_cast<COptionUI*>(m_pm.FindControl(_T("btn_play")))) {
    play->Selected(false, false);
    play->SetText(_T("播放"));
  }
  if (slider_) slider_->SetValue(0);
}

void VideoPlayer::OnError(live::PlaybackError error) {
  MsgBoxParams box;
  box.parent = m_hWnd;
  box.title = L"错误";
  box.text = live::PlaybackErrorText(error);
  box.kind = 0;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

void VideoPlayer::OnFinalMessage(HWND hwnd) {
  WindowImplBase::OnFinalMessage(hwnd);
  // From here on, tasks that still run change nothing in ShowFrame, progress and OnPlayEnd.
  stopped_ = true;
  if (playback_) playback_->Stop();
}

void InstallVideoPlayer() { RecordCreateListUI::SetVideoViewer(&VideoPlayer::Run); }

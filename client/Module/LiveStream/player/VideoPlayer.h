// A small modal window that plays one local video (a screen recording) without sound: play and pause,
// a position slider and the time left. The pictures come from a playback thread; every change of a
// control happens in a task on the UI thread, dropped once the window is gone.
#pragma once

#include <memory>
#include <mutex>
#include <string>

#include "Module/LiveStream/player/video_playback.h"
#include "duilib/UIlib.h"

class VideoPlayer : public DuiLib::WindowImplBase {
 public:
  // Creates and centres the window over parent and starts playing at once.
  VideoPlayer(HWND parent, const std::string& path);
  ~VideoPlayer() override;

  LPCTSTR GetWindowClassName() const override { return _T("VideoPlayer"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;

  // The whole viewing of a recording, modal over owner (the recordings list's viewer).
  static void Run(HWND owner, const std::string& path);

  // For what the window shows: the playback's clock.
  std::int64_t PlaybackClockMs() const { return playback_ ? playback_->ClockMs() : 0; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return _T("PlayUI/xml/VideoPlayerUI.xml"); }

 private:
  // Shared with the playback thread: the newest picture waiting for the UI thread.
  struct Latest {
    std::mutex lock;
    std::unique_ptr<live::PlaybackPicture> picture;
    bool queued = false;
  };
  void StartPlayback();
  void ShowFrame(const live::PlaybackPicture& picture);
  void ShowTime(int seconds);
  void OnPlayEnd();
  void OnError(live::PlaybackError error);

  std::string path_;
  DuiLib::CSliderUI* slider_ = nullptr;
  DuiLib::CLabelUI* time_ = nullptr;
  DuiLib::CLabelUI* image_ = nullptr;
  std::unique_ptr<live::VideoPlayback> playback_;
  std::shared_ptr<Latest> latest_ = std::make_shared<Latest>();
  bool stopped_ = true;
  bool firstPicture_ = true;
  bool seeking_ = false;  // a seek asked for and not yet reached: progress reports wait
};

// Makes the recordings list open its videos in this player.
void InstallVideoPlayer();

// Hands the stream events of a pad to its play window on the UI thread.
// Events come on SDK threads; a window is only ever called on the UI thread,
// and only while it is still registered when its task runs.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "win/types.h"

// What a play window hears of its stream session.
class StreamEventSink {
 public:
  virtual ~StreamEventSink() = default;
  virtual HWND SinkHwnd() const = 0;
  virtual void OnStreamConnected(int /*controlMode*/) {}
  virtual void OnStreamDisconnected(int /*errorCode*/) {}
  virtual void OnCameraRequest(int /*type*/, int /*state*/, int /*width*/, int /*height*/) {}
  virtual void OnAudioRequest(int /*type*/, int /*state*/) {}
  virtual void OnNetworkDelay(int /*ms*/) {}
  virtual void OnControlRequest(int /*value*/) {}
  virtual void OnRecvControlAuthChangeNotify(int /*state*/) {}
  virtual void OnControlTime(int /*seconds*/) {}
  virtual void OnCopyToRemoteResult(int /*result*/) {}
  virtual void OnRecvOutputCursor(int /*state*/) {}
  virtual void OnRecvCopyFromRemote(const std::string& /*text*/) {}
};

class WndBridge {
 public:
  static WndBridge* Instance();

  void Register(const std::string& padCode, StreamEventSink* wnd);
  // Only removes the entry when it is still this window's.
  void Unregister(const std::string& padCode, StreamEventSink* wnd);
  bool IsRegistered(const std::string& padCode);
  // Queues `call` for the pad's window on the UI thread; nothing for an unknown pad.
  void Post(const std::string& padCode, std::function<void(StreamEventSink&)> call);

 private:
  StreamEventSink* Find(const std::string& padCode);
  std::mutex lock_;
  std::map<std::string, StreamEventSink*> windows_;
};

// Requests of the play windows that only the main client may send: pad
// information, a fresh session, key mappings and SSH/ADB details. Each runs
// on the adapter's own worker thread ("thread_play_request"), never on the UI
// thread, and its answer goes back to the window that asked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <json/value.h>

#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"

// The in-process multi-window handler's side of the answers (group control).
class SyncPlayAnswers {
 public:
  virtual ~SyncPlayAnswers() = default;
  virtual void MainListKeyMapping(const std::string& padCode, const std::string& json) = 0;
  virtual void MainSaveKeyMapping(const std::string& padCode, int result) = 0;
  virtual void MainSwitchKeyMapping(const std::string& padCode) = 0;
  virtual void MainUpdateApassSessionIdInfo(const std::string& padCode, const std::string& json) = 0;
  virtual void MainGetPadInfo(const std::string& padCode, const std::string& json) = 0;
  virtual void MainUpdateSShInfo(const std::string& padCode, const std::string& json) = 0;
  // The pad id of the second play window, 0 when there is none.
  virtual std::int64_t SecondPlayPadId() = 0;
  // Whether one of its windows shows the pad.
  virtual bool HoldsWindow(const std::string& /*padCode*/) { return false; }
};

class PlayRequestAdapter {
 public:
  static PlayRequestAdapter* Instance();
  ~PlayRequestAdapter();

  void SetSyncHandler(SyncPlayAnswers* handler);
  // Group control running; its selection gives the pads a saved key mapping applies to.
  void SetGroupSource(std::function<bool()> syncPlaying, std::function<std::vector<std::int64_t>()> groupPadIds);
  // Errors of the service shown to the user over the pad's window.
  void SetErrorSink(std::function<void(const std::string& padCode, const std::string& text)> sink);
  // The local address of the pad's ADB tunnel in this process ("127.0.0.1:<port>", empty for none): the
  // pad's SSH and ADB answer carries it as "adbAddress" when there is one.
  void SetAdbAddressSource(std::function<std::string(const std::string& padCode)> source);

  void ReqListKeyMapping(const std::string& padCode);
  void ReqSaveKeyMapping(const std::string& padCode, const std::string& keysJson, bool applyToGroup);
  // A window of the pad opened with key mapping off: the mapping the service holds for the pad, if any,
  // is switched on in it (187), and a saved mapping is switched on in the window that saved it. Each
  // window hears one switch (51 toggles), after which its pad's mapping is fetched for it at once (49).
  void SwitchOnSavedMapping(const std::string& padCode);
  // The pad's window went, or now plays another pad (the window keeps its state): answers of requests
  // queued for it are dropped, since the pad's next host must not hear them.
  void ForgetWindow(const std::string& padCode);
  void MoveWindow(const std::string& oldPadCode, const std::string& newPadCode);
  // refresh: the window's connection failed and it wants the pad's connection
  // record back as {"code", "result"} (message 53, or the handler's
  // MainGetPadInfo); otherwise the pad information, which answers nothing.
  void ReqGetPadInfo(const std::string& padCode, bool refresh);
  // A pad without a connection record gets one first; a window that can get no session hears so.
  void ReqRefreshSessionId(const std::string& padCode);
  void ReqSshInfo(const std::string& padCode);
  void ReportPlaySession(const std::string& padCode, const std::string& playStatus, const std::string& padType);

  // The answer of one request of this adapter (also the switch answers, 187).
  int OperateServiceEvent(OPERATION_DATA* event);

  // Waits until every queued request is answered (tests, shut-down).
  void Drain();
  void Stop();

 private:
  PlayRequestAdapter() = default;
  void Queue(const std::string& padCode, std::function<void()> job);
  void Run();
  // Worker only: the window the running job was queued for went since.
  bool WindowWentSinceQueued(const std::string& padCode);
  static int Send(OPERATION_DATA* record);
  // The answer for the pad goes to the in-process handler: group control runs, or its window is there.
  bool InProcessWindow(const std::string& padCode, SyncPlayAnswers** handler);
  // Worker only: switches the pad's window to the mapping unless it was switched already.
  void SwitchKeyMapping(const std::string& padCode, std::int64_t padId, std::int64_t mappingId);
  void FetchKeyMapping(const std::string& padCode, std::int64_t padId);
  void ShowError(const std::string& padCode, const OPERATION_DATA& event);
  void AnswerRefresh(const OPERATION_DATA& event);
  void AnswerRefresh(const std::string& padCode, int code, const Json::Value& result);
  // Message 41 (or the handler's session call): the session record, or {"code", "msg"} when none can be had.
  void AnswerSession(const std::string& padCode, const std::string& json);
  void AnswerNoSession(const std::string& padCode, int code, const std::string& text);

  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  struct Job {
    std::string padCode;
    std::uint64_t window = 0;  // the pad's window count when queued
    std::function<void()> run;
  };
  std::deque<Job> jobs_;
  Job* running_ = nullptr;  // the worker's
  // Per pad: how many of its windows went.
  std::map<std::string, std::uint64_t> windowsGone_;
  bool busy_ = false;
  bool stopping_ = false;
  std::thread worker_;
  SyncPlayAnswers* handler_ = nullptr;
  std::function<bool()> syncPlaying_;
  std::function<std::vector<std::int64_t>()> groupPadIds_;
  std::function<void(const std::string&, const std::string&)> errorSink_;
  std::function<std::string(const std::string&)> adbAddress_;
  // Pads whose window has had its mapping switched on (or is being switched).
  std::set<std::string> mappingOn_;
};

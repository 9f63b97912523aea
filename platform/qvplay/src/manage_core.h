// The inside of QvCoreSDKManage: devices, each a session on one of the group loops (at most 50 a loop).
#pragma once

#include <atomic>
#include <chrono>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "qvplay/manage.h"
#include "session.h"
#include "session_loop.h"
#include "video_decoder.h"

namespace qvplay {

class DeviceSession : public SessionHandler {
 public:
  DeviceSession(const QvManageParams& params, QvManageListener* listener);

  const std::string& PadCode() const { return params_.padCode; }
  const QvManageParams& Params() const { return params_; }
  std::shared_ptr<Session>& GetSession() { return session_; }
  QvCoreSDK* Sdk() { return &sdk_; }
  size_t loopIndex = 0;

  void SetVisible(bool visible, int intervalMs);
  bool Visible() const { return visible_; }
  int Send(const std::function<void(std::vector<uint8_t>&)>& write);
  bool Online() const { return session_ && session_->Online(); }

  void OnConnected(int controlMode, int rotation) override;
  void OnReconnecting(int attempt) override;
  void OnDisconnected(int code) override;
  int OnVideo(const wire::PadMessage& frame) override;
  void OnPadEvent(const wire::PadMessage& event) override;
  void OnDelay(int ms) override;

 private:
  QvManageParams params_;
  QvManageListener* listener_;
  std::shared_ptr<Session> session_;
  QvCoreSDK sdk_;
  std::atomic<bool> visible_{false};
  std::atomic<int> intervalMs_{0};
  // Loop thread only.
  VideoDecoder decoder_;
  std::vector<uint8_t> pixels_;
  bool waitingKey_ = true;
  std::chrono::steady_clock::time_point lastFrame_{};
};

class ManageCore {
 public:
  static constexpr size_t kGroupSize = 50;

  ManageCore(QvManageListener* listener, int groupCount);
  ~ManageCore();

  int Add(const QvManageParams* devices, int count);
  int Remove(const std::vector<std::string>& padCodes);
  int RemoveAll();
  int UpdateVisible(const std::vector<std::string>& padCodes, int intervalMs);
  int SetLevel(const std::vector<std::string>& padCodes, int levelNumber);
  int ControlPlay(const std::vector<std::string>& padCodes, bool on);
  void SetControlPad(const std::string& padCode);
  QvCoreSDK* Find(const std::string& padCode);
  int Broadcast(const std::function<void(std::vector<uint8_t>&)>& write);

 private:
  void Drop(std::vector<std::unique_ptr<DeviceSession>> devices);
  size_t PickLoop();

  QvManageListener* listener_;
  std::mutex lock_;
  std::vector<std::unique_ptr<SessionLoop>> loops_;
  std::vector<size_t> loopLoad_;
  std::map<std::string, std::unique_ptr<DeviceSession>> devices_;
  std::string controlPad_;
  int intervalMs_ = 0;
};

}  // namespace qvplay

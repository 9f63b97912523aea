// The simulator's state: pads, their listeners and connections, all under one lock. The loop thread
// waits on epoll without the lock and takes it to handle what arrived; the public calls and the encode
// jobs take it too.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "camera_decoder.h"
#include "message_reader.h"
#include "padsim/live_source.h"
#include "padsim/simulator.h"
#include "screen.h"
#include "file_player.h"
#include "stream_puller.h"
#include "video_pipe.h"
#include "websocket.h"
#include "wire.h"
#include "worker_pool.h"

namespace zu::padsim {

using Clock = std::chrono::steady_clock;

struct Connection;

struct Pad {
  PadConfig config;
  PadPorts ports;
  int listenFd[3] = {-1, -1, -1};  // old TCP, new TCP, WebSocket
  int udpFd = -1;
  // A TCP port kept bound but not listening while its kind is unreachable, so connects are refused and
  // no other socket of the machine takes the port before the kind is reachable again.
  int heldFd[3] = {-1, -1, -1};
  uint64_t listenToken[3] = {0, 0, 0};
  uint64_t udpToken = 0;

  int refuseCode = 0;
  int dropAfterFrames = -1;
  bool stalled = false;
  std::chrono::milliseconds pingDelay{0};

  ScreenState screen;
  // The client's camera and microphone into the pad.
  std::unique_ptr<CameraDecoder> camera;
  MediaInInfo media;
  // What the service made it play (live_source.cpp); the generation tells a pull's answer from an older one.
  LiveSourceInfo live;
  uint64_t liveGeneration = 0;
  int rotation = 0;
  int controlMode = 0;
  std::vector<Input> inputs;
  uint64_t sessionConnection = 0;  // the logged-in connection, 0 for none
  int64_t sessionsStarted = 0;
  SessionInfo lastSession;
};

struct Connection {
  enum class Stage { Upgrade, AwaitHello, AwaitLogin, LoggedIn };
  uint64_t id = 0;
  int fd = -1;
  ConnectKind kind = ConnectKind::OldTcp;
  std::string padCode;
  Stage stage = Stage::AwaitHello;
  bool closed = false;
  bool closeWhenFlushed = false;
  uint32_t interest = 0;

  MessageReader reader;
  ws::Handshake handshake;
  ws::Decoder wsDecoder;
  std::vector<uint8_t> out;
  size_t outSent = 0;

  SessionInfo info;
  bool videoOn = true;
  bool forceKeyFrame = true;
  int64_t framesQueued = 0;
  Clock::time_point nextFrame{};
  std::shared_ptr<VideoPipe> pipe;
  std::deque<std::pair<Clock::time_point, std::vector<uint8_t>>> delayedPongs;
};

struct Simulator::Impl {
  explicit Impl(SimulatorOptions o) : options(std::move(o)) {}

  SimulatorOptions options;
  std::mutex mutex;
  std::condition_variable changed;  // inputs, sessions, frames
  bool running = false;
  int epollFd = -1;
  int wakeFd = -1;
  std::thread loop;
  std::unique_ptr<WorkerPool> pool;
  Clock::time_point started = Clock::now();

  std::map<std::string, std::unique_ptr<Pad>> pads;
  std::unique_ptr<PadFiles> files;  // made at the first file
  std::unordered_map<uint64_t, std::unique_ptr<Connection>> connections;
  struct Listener {
    std::string padCode;
    int slot;  // 0..2 TCP listeners by kind, 3 the UDP socket
  };
  std::unordered_map<uint64_t, Listener> listeners;
  uint64_t nextToken = 1;
  // Pulls of stream addresses, cancelled when replaced and joined at Stop (outside the lock they take).
  std::vector<std::pair<std::string, std::unique_ptr<StreamPuller>>> pullers;  // by pad code
  // Files played, cancelled when replaced and joined at Stop the same way.
  std::vector<std::pair<std::string, std::unique_ptr<FilePlayer>>> players;  // by pad code

  // Loop (event_loop.cpp).
  void Run();
  void Wake();
  int NextTimeoutMs(Clock::time_point now);
  void RunTimers(Clock::time_point now);
  void Accept(const Listener& listener);
  void AnswerProbe(Pad& pad);
  void ReadFrom(Connection& c);
  void Flush(Connection& c);
  void UpdateInterest(Connection& c);
  void Close(Connection& c, const char* why);
  void Reap();

  // Listeners (listeners.cpp).
  bool OpenListener(Pad& pad, int slot);
  void CloseListener(Pad& pad, int slot);
  // Refuses the slot's connects (and, for the UDP peer, closes it) until OpenListener opens it again.
  void HoldListener(Pad& pad, int slot);

  // Sessions (session.cpp).
  void OnMessage(Connection& c, const ClientMessage& m);
  void Login(Connection& c, Pad& pad, const ClientMessage& m);
  void OnSessionMessage(Connection& c, Pad& pad, const ClientMessage& m);
  void Record(Pad& pad, Input input);
  void OnMediaIn(Pad& pad, const ClientMessage& m);  // media_in.cpp
  void Send(Connection& c, uint16_t type, wire::Writer& payload);
  void SendRaw(Connection& c, const std::vector<uint8_t>& frame);
  void QueueFrame(Connection& c, Pad& pad);
  void OnFrameEncoded(uint64_t connection, const std::vector<uint8_t>& message);
  bool SendEvent(const std::string& padCode, uint16_t type, wire::Writer& payload);
  Connection* SessionOf(Pad& pad);
  Pad* FindPad(const std::string& code);
  void Log(const std::string& line);
  int64_t NowUs() const;
};

}  // namespace zu::padsim

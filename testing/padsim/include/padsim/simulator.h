// Simulated pads on loopback that speak the streaming protocol (platform/qvplay/PROTOCOL.md).
// Each pad listens on its own ports, one per connect kind, draws a screen showing what it received and
// streams it as H.264 (or H.265) at the level the client asked for. Tests start one in-process:
//
//   zu::padsim::Simulator sim;                 // or Simulator(options)
//   ASSERT_TRUE(sim.Start());
//   auto ports = sim.AddPad({.padCode = "ZU01", .sessionIds = {"s1"}});
//   ... connect the client to 127.0.0.1:ports.oldTcp with session "s1" ...
//   auto touch = sim.WaitForInput("ZU01", zu::padsim::InputKind::Touch, std::chrono::seconds(5));
//   sim.SendRotation("ZU01", 1);
//   sim.DropAfterFrames("ZU01", 3);
//
// Every call is safe from any thread. A pad without a client costs nothing: it is drawn and encoded only
// while a session is logged in. Listening, reading and writing for all pads run on one thread; drawing
// and encoding run on a small pool.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "padsim/input.h"
#include "padsim/live_source.h"
#include "padsim/pad_files.h"
#include "padsim/media_in.h"
#include "padsim/pad_apps.h"

namespace zu::padsim {

// How a client reaches a pad; the numbers are the client's connect types.
enum class ConnectKind { OldTcp = 1, NewTcp = 2, WebRtc = 3 };

struct PadPorts {
  int oldTcp = 0;     // the old TCP control node
  int newTcp = 0;     // the new TCP remote node
  int webSocket = 0;  // the WebSocket node of the WebRTC kind
  int udp = 0;        // the UDP peer address of the WebRTC kind
  int Port(ConnectKind kind) const;
};

struct PadConfig {
  std::string padCode;
  // Session ids a login may carry; empty: any non-empty session id.
  std::vector<std::string> sessionIds;
  // Wanted ports; 0: a free port.
  PadPorts ports;
};

// A session's video level as the client set it.
struct VideoLevelInfo {
  int codec = 2;  // 2 H.264, 10 H.265
  int width = 720;
  int height = 1280;
  int fps = 20;
  int kbps = 4096;
  int level = 0;  // the level number the client chose; 0 before it chose one
};

struct SessionInfo {
  bool loggedIn = false;
  ConnectKind kind = ConnectKind::OldTcp;
  int64_t userId = 0;
  std::string sessionId;
  VideoLevelInfo level;
  int rotation = 0;             // 0..3; odd values draw the screen landscape
  int64_t framesSent = 0;       // in this session
  int64_t sessionsStarted = 0;  // logins accepted since the pad was added
};

// Frames a test can make a pad send to check that the client ends the session cleanly.
enum class BadFrame {
  LengthBeyondLimit,  // a header announcing more than the protocol's limit
  UnknownType,        // a well-formed message of a type the protocol does not know
  Truncated,          // a header and part of its payload, then the connection closes
  Undecodable,        // a video message whose payload no decoder accepts
};

// Colours of the pad screen, 0xRRGGBB, for tests that read pixels of a decoded frame.
inline constexpr uint32_t kStatusBarColour = 0x1E88E5;   // the bar across the top
inline constexpr uint32_t kBackgroundColour = 0x202830;  // behind the tiles
// The tile of an installed app (pad_apps.h) while it runs, and while it is stopped.
inline constexpr uint32_t kRunningAppColour = 0x2E7D32;
inline constexpr uint32_t kStoppedAppColour = 0x616161;
// The status bar spans the full width and this fraction of the height.
inline constexpr int kStatusBarHeightDivisor = 20;

struct SimulatorOptions {
  std::string host = "127.0.0.1";
  // Threads that draw and encode; 0: one per core, at most four.
  int encoderThreads = 0;
  // Called on the simulator's thread for each input any pad receives (the program prints them); it must
  // not call back into the simulator.
  std::function<void(const std::string& padCode, const Input&)> onInput;
  // Called for notable events (login, refusal, drop, bad message), one line each, no secrets.
  std::function<void(const std::string& line)> onLog;
  // Where the pads keep the files handed to them; empty: a temporary folder removed with the simulator.
  std::string filesRoot;
  // Where the demo service writes each pad's installed apps (pad_apps.h); empty: the pads have none.
  std::string appsFolder;
};

class Simulator {
 public:
  Simulator();
  explicit Simulator(SimulatorOptions options);
  ~Simulator();  // stops
  Simulator(const Simulator&) = delete;
  Simulator& operator=(const Simulator&) = delete;

  bool Start();
  void Stop();  // closes every connection and listener; waits for the threads
  const std::string& Host() const;

  // Adds a pad and opens its listeners; nullopt before Start, when its code is taken or when a wanted port
  // is in use.
  std::optional<PadPorts> AddPad(const PadConfig& config);
  void RemovePad(const std::string& padCode);
  std::optional<PadPorts> Ports(const std::string& padCode) const;
  std::vector<std::string> PadCodes() const;
  // Closes (false) or reopens (true) the listener of one kind, so a connect there is refused.
  bool SetReachable(const std::string& padCode, ConnectKind kind, bool reachable);

  // Scripted behaviour; each applies to the pad's current and later sessions until changed (but see
  // DropAfterFrames).
  void RefuseLogin(const std::string& padCode, int errorCode);  // 0: accept again
  // Closes the current or next session once it has sent this many frames; once, then cleared.
  void DropAfterFrames(const std::string& padCode, int frames);  // < 0: never
  void Drop(const std::string& padCode);                         // closes the current session now
  void Stall(const std::string& padCode, bool stalled);          // neither reads nor sends while set
  void DelayPings(const std::string& padCode, std::chrono::milliseconds delay);
  // Lines the pad's screen shows of the settings the service gave it (name, identity, place, ...); empty: none.
  void SetProfile(const std::string& padCode, std::vector<std::string> lines);

  // Pad events to the logged-in client; false when the pad has no logged-in session.
  bool SendControlRequest(const std::string& padCode, int value);
  bool SendControlAuthChange(const std::string& padCode, int value);
  bool SendControlTime(const std::string& padCode, int seconds);
  bool SendCopyResult(const std::string& padCode, int result);
  // The pad's clipboard changed: the client gets the JSON with "opType" (e.g. "clipboardChanged").
  bool SendClipboard(const std::string& padCode, const std::string& opType, const std::string& content);
  bool SendCursor(const std::string& padCode, int state);       // 32767 input active, 32764 finished
  bool SendRotation(const std::string& padCode, int rotation);  // 0..3; redraws the screen turned
  bool SendSensorRequest(const std::string& padCode, int type, int state, int width = 0, int height = 0);
  bool SendTransparentMessage(const std::string& padCode, int type, const std::string& data,
                              const std::string& binderService);
  // Ends the session from the pad's side with a disconnect code (taken over, expired, ...).
  bool SendDisconnect(const std::string& padCode, int errorCode);
  bool SendBadFrame(const std::string& padCode, BadFrame frame);

  // What the pad saw.
  SessionInfo Session(const std::string& padCode) const;
  std::vector<Input> Inputs(const std::string& padCode) const;
  void ClearInputs(const std::string& padCode);
  // The waits stretch their timeout by the build's deadline factor (the sanitizer builds are slower).
  // Waits until the pad has received an input matching `match` (among all it has recorded); the first
  // such input, or nullopt at the deadline.
  std::optional<Input> WaitForInput(const std::string& padCode, const std::function<bool(const Input&)>& match,
                                    std::chrono::milliseconds timeout);
  std::optional<Input> WaitForInput(const std::string& padCode, InputKind kind, std::chrono::milliseconds timeout);
  // Waits until the pad has a logged-in session (true) or none (false).
  bool WaitForSession(const std::string& padCode, bool loggedIn, std::chrono::milliseconds timeout);
  bool WaitForFrames(const std::string& padCode, int64_t frames, std::chrono::milliseconds timeout);

  // The client's camera and microphone into the pad (media_in.cpp): counts, the newest decoded camera
  // picture (also drawn in the screen's lower right corner with its number), and a wait on the counts.
  MediaInInfo MediaIn(const std::string& padCode) const;
  // A file reaching the pad (an upload or a push from the cloud disk): kept by the pad, listed on its
  // screen, and with install its app joins the pad's installed apps. False when it cannot be kept.
  bool ReceiveFile(const std::string& padCode, const std::string& fileName, const std::string& sourcePath,
                   bool install);
  std::vector<PadFile> Files(const std::string& padCode) const;
  std::vector<std::string> InstalledApps(const std::string& padCode) const;
  std::optional<CameraPicture> LastCameraPicture(const std::string& padCode) const;
  bool WaitForMediaIn(const std::string& padCode, const std::function<bool(const MediaInInfo&)>& done,
                      std::chrono::milliseconds timeout);

  // The service's live source of a pad (live_source.cpp): shown on its screen; a stream address is pulled
  // and its first picture drawn. Kind None ends what the pad played. False for an unknown pad.
  bool SetLiveSource(const std::string& padCode, const LiveSource& source);
  LiveSourceInfo LiveSourceOf(const std::string& padCode) const;
  // The pad's screen as it stands, drawn at this size: its texts in drawing order and its pixels
  // (0xRRGGBB in memory order B, G, R, x; rows of width * 4 bytes). Empty for an unknown pad.
  struct ScreenSnapshot {
    std::vector<std::string> texts;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint32_t Pixel(int x, int y) const;
  };
  ScreenSnapshot Snapshot(const std::string& padCode, int width = 720, int height = 1280) const;
  bool WaitForLiveSource(const std::string& padCode, const std::function<bool(const LiveSourceInfo&)>& done,
                         std::chrono::milliseconds timeout);
  // The installed apps the pad's screen shows, read afresh.
  std::vector<AppTile> Apps(const std::string& padCode) const;

  struct Impl;  // opaque

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zu::padsim

// What a pad does with each client message, and the frames it sends back.
#include <algorithm>
#include <chrono>
#include <cstdio>

#include "simulator_impl.h"

namespace zu::padsim {
namespace {

constexpr int kPadWidth = 720;  // the pad's own screen, portrait
constexpr int kPadHeight = 1280;

int64_t WallClockUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

// A level the pad can encode, or the first default level where the client's is unusable.
VideoLevelInfo LevelFrom(const std::array<int32_t, 11>& v) {
  VideoLevelInfo level;
  // One bad value discards the whole request: with a listed codec and 2000 kbps, 720 by 1280 at 30
  // fps passes, while 721 by 1280 returns the defaults untouched.
  const bool usable = (v[0] == 2 || v[0] == 10) && v[1] >= 16 && v[1] <= 4096 && v[2] >= 16 && v[2] <= 4096 &&
                      v[1] % 2 == 0 && v[2] % 2 == 0 && v[3] >= 1 && v[3] <= 120 && v[5] >= 1 && v[5] <= 100000;
  if (!usable) return level;
  level.codec = v[0];
  level.width = v[1];
  level.height = v[2];
  level.fps = v[3];
  level.kbps = v[5];
  level.level = v[8];
  return level;
}

std::string KeyText(int action, int code) {
  const char* name = action == 1 ? "down" : action == 2 ? "up" : action == 3 ? "press" : "?";
  return std::to_string(code) + " " + name;
}

}  // namespace

// Null for an unknown code. The map keeps ownership, so the pointer dies when RemovePad or Stop
// erases the pad.
Pad* Simulator::Impl::FindPad(const std::string& code) {
  auto it = pads.find(code);
  return it == pads.end() ? nullptr : it->second.get();
}

// A sessionConnection of 0 means nobody has logged in. A connection marked closeWhenFlushed
// already counts as gone, so events no longer go to it and WaitForSession sees the session as
// over.
Connection* Simulator::Impl::SessionOf(Pad& pad) {
  if (!pad.sessionConnection) return nullptr;
  auto it = connections.find(pad.sessionConnection);
  if (it == connections.end() || it->second->closed || it->second->closeWhenFlushed) return nullptr;
  return it->second.get();
}

// Appends to the outgoing buffer and then flushes, so frames keep the order in which they were
// sent. A WebRtc connection carries each frame as one binary WebSocket message; the other kinds
// get the bare bytes.
void Simulator::Impl::SendRaw(Connection& c, const std::vector<uint8_t>& frame) {
  if (c.closed) return;
  if (c.kind == ConnectKind::WebRtc) {
    const auto message = ws::Encode(ws::kOpBinary, frame.data(), frame.size());
    c.out.insert(c.out.end(), message.begin(), message.end());
  } else {
    c.out.insert(c.out.end(), frame.begin(), frame.end());
  }
  Flush(c);
}

void Simulator::Impl::Send(Connection& c, uint16_t type, wire::Writer& payload) {
  SendRaw(c, wire::Frame(type, payload));
}

// The callback runs before the input is stored, so WaitForInput can find an input only after
// onInput has returned for it.
void Simulator::Impl::Record(Pad& pad, Input input) {
  input.timeUs = NowUs();
  if (options.onInput) options.onInput(pad.config.padCode, input);
  pad.inputs.push_back(std::move(input));
  changed.notify_all();
}

// Takes a connection from hello to login to session, judging each message by the stage reached. A
// message out of turn closes the connection.
void Simulator::Impl::OnMessage(Connection& c, const ClientMessage& m) {
  Pad* pad = FindPad(c.padCode);
  if (!pad) return;
  switch (c.stage) {
    case Connection::Stage::Upgrade: return;
    case Connection::Stage::AwaitHello: {
      if (m.type != wire::kHello || m.ints[0] != wire::kHelloMagic) {
        Close(c, "closed: the first message was not a hello");
        return;
      }
      int result = 0;
      // The version is tested first, so a client that is too old and also on the wrong kind of
      // connection hears about its version.
      if (m.ints[1] < wire::kVersion)
        result = wire::kCodeVersionTooLow;
      else if (m.ints[2] != static_cast<int>(c.kind))
        result = wire::kCodeNotServedHere;
      wire::Writer w;
      w.I32(result).U16(wire::kVersion);
      Send(c, wire::kHelloAck, w);
      if (result) {
        // A refusal still reaches the client: the connection is marked to close after the ack has
        // gone out, not closed here.
        c.closeWhenFlushed = true;
        Flush(c);
      } else {
        c.stage = Connection::Stage::AwaitLogin;
      }
      return;
    }
    case Connection::Stage::AwaitLogin:
      if (m.type == wire::kBye) {
        Close(c, nullptr);
      } else if (m.type != wire::kLogin) {
        Close(c, "closed: a message before the login");
      } else {
        Login(c, *pad, m);
      }
      return;
    case Connection::Stage::LoggedIn: OnSessionMessage(c, *pad, m); return;
  }
}

// The first failed check sets the code: a refusal from RefuseLogin, then a pad code that is not
// this pad's, then an empty or unlisted session id. An empty sessionIds list accepts any non-empty
// id. Success replaces the pad's current session, starts a new info and acks with control mode and
// rotation.
void Simulator::Impl::Login(Connection& c, Pad& pad, const ClientMessage& m) {
  int result = pad.refuseCode;
  const auto& ids = pad.config.sessionIds;
  if (!result && m.text2 != pad.config.padCode) result = wire::kCodeNotServedHere;
  if (!result && (m.text.empty() || (!ids.empty() && std::find(ids.begin(), ids.end(), m.text) == ids.end())))
    result = wire::kCodeSessionRefused;
  wire::Writer ack;
  ack.I32(result);
  if (result) {
    Send(c, wire::kLoginAck, ack);
    c.closeWhenFlushed = true;
    Flush(c);
    char line[96];
    std::snprintf(line, sizeof line, "%s: login refused with 0x%X", pad.config.padCode.c_str(),
                  static_cast<unsigned>(result));
    Log(line);
    return;
  }
  // A pad has one session and the newer login wins. The old client is told before
  // sessionConnection changes below, because SessionOf would find the new connection after that.
  if (Connection* old = SessionOf(pad)) {
    wire::Writer end;
    end.I32(wire::kCodeTakenOver);
    Send(*old, wire::kSessionEnd, end);
    old->closeWhenFlushed = true;
    Flush(*old);
  }
  c.stage = Connection::Stage::LoggedIn;
  c.info = SessionInfo{};
  c.info.loggedIn = true;
  c.info.kind = c.kind;
  c.info.userId = m.userId;
  c.info.sessionId = m.text;
  c.info.level = LevelFrom(m.level);
  c.info.rotation = pad.rotation;
  c.info.sessionsStarted = ++pad.sessionsStarted;
  // Zero means video on in the login, whereas kStreamControl uses non-zero for on.
  c.videoOn = m.ints[2] == 0;
  // A new client has no earlier picture to build on, so its first frame must be a key frame, and
  // nextFrame makes it due now.
  c.forceKeyFrame = true;
  c.nextFrame = Clock::now();
  pad.sessionConnection = c.id;
  ack.I32(pad.controlMode).I32(pad.rotation);
  Send(c, wire::kLoginAck, ack);
  Log(pad.config.padCode + ": logged in");
  changed.notify_all();
}

// Turns a session message into an Input, updating the connection or the screen on the way, and
// records it at the end. Pings, byes and handshake messages return early and leave no Input.
void Simulator::Impl::OnSessionMessage(Connection& c, Pad& pad, const ClientMessage& m) {
  Input in;
  ScreenState& screen = pad.screen;
  switch (m.type) {
    case wire::kPing: {
      const auto pong = wire::Frame(wire::kPong, m.raw);
      // A delayed pong is queued with its due time instead of sleeping here, so other traffic goes
      // on meanwhile.
      if (pad.pingDelay.count() > 0)
        c.delayedPongs.emplace_back(Clock::now() + pad.pingDelay, pong);
      else
        SendRaw(c, pong);
      return;
    }
    case wire::kBye: Close(c, nullptr); return;
    case wire::kKeyFrameRequest:
      c.forceKeyFrame = true;
      in.kind = InputKind::KeyFrameRequest;
      break;
    case wire::kSetVideoLevel:
      c.info.level = LevelFrom(m.level);
      c.forceKeyFrame = true;
      in.kind = InputKind::VideoLevel;
      in.code = m.level[8];
      // Keeps the request as sent, even where LevelFrom has replaced it with the default level.
      in.values.assign(m.level.begin(), m.level.end());
      break;
    case wire::kStreamControl:
      c.videoOn = m.ints[0] != 0;
      c.forceKeyFrame = true;
      c.nextFrame = Clock::now();
      in.kind = InputKind::StreamControl;
      in.code = static_cast<int>(m.ints[0]);
      break;
    case wire::kKey:
      in.kind = InputKind::Key;
      in.action = static_cast<int>(m.ints[0]);
      in.code = static_cast<int>(m.ints[1]);
      screen.lastKey = KeyText(in.action, in.code);
      break;
    case wire::kKeyboardParams:
      in.kind = InputKind::KeyboardParams;
      in.action = static_cast<int>(m.ints[0]);
      in.code = static_cast<int>(m.ints[1]);
      break;
    case wire::kTouch: {
      in.kind = InputKind::Touch;
      in.action = static_cast<int>(m.ints[0]);
      in.points = m.points;
      in.values = {static_cast<double>(m.ints[1]), static_cast<double>(m.ints[2])};
      const bool landscape = pad.rotation % 2 == 1;
      // Points are in pixels of the size the client reports. Without a positive size the pad's own
      // is used, with its sides swapped at rotation 1 or 3. An x of 360 on a width of 720 becomes
      // 0.5.
      const double w = m.ints[1] > 0 ? m.ints[1] : (landscape ? kPadHeight : kPadWidth);
      const double h = m.ints[2] > 0 ? m.ints[2] : (landscape ? kPadWidth : kPadHeight);
      // Action 1 lifts all marks and adds none. Lifted marks stay on the screen as rings until
      // newer ones push them out.
      if (in.action == 1) {
        for (auto& mark : screen.touches) mark.down = false;
      } else {
        for (const auto& p : m.points) screen.AddTouch({p.x / w, p.y / h, true});
      }
      break;
    }
    case wire::kLocation:
      in.kind = InputKind::Location;
      in.values = m.values;
      in.text = m.text;
      break;
    case wire::kAccelerometer:
      in.kind = InputKind::Accelerometer;
      in.values = m.values;
      break;
    case wire::kText:
      in.kind = InputKind::Text;
      in.text = m.text;
      screen.lastText = m.text;
      break;
    case wire::kClipboard: {
      in.kind = InputKind::Clipboard;
      in.text = m.text;
      screen.clipboard = m.text;
      wire::Writer w;
      w.I32(0);
      Send(c, wire::kCopyResult, w);
      break;
    }
    case wire::kVideoIn:
    case wire::kAudioIn:
      in.kind = m.type == wire::kVideoIn ? InputKind::Video : InputKind::Audio;
      in.code = static_cast<int>(m.ints[0]);
      in.dataSize = m.dataSize;
      OnMediaIn(pad, m);
      break;
    case wire::kSdkInfo:
      in.kind = InputKind::SdkInformation;
      in.text = m.text;
      break;
    case wire::kControlAnswer:
      in.kind = InputKind::ControlAnswer;
      in.code = static_cast<int>(m.ints[0]);
      break;
    default: Close(c, "closed: a handshake message inside the session"); return;
  }
  Record(pad, std::move(in));
}

// Takes a snapshot here and leaves drawing and encoding to a pool thread, so slow work does not
// hold up the caller. The job carries a copy of the screen and the connection's id instead of
// references, since pad and connection may be gone when it finishes.
void Simulator::Impl::QueueFrame(Connection& c, Pad& pad) {
  EncoderSettings settings;
  settings.codec = c.info.level.codec;
  const bool landscape = pad.rotation % 2 == 1;
  // Levels describe the upright screen: 720 by 1280 is encoded as 1280 by 720 at rotation 1 or 3.
  settings.width = landscape ? c.info.level.height : c.info.level.width;
  settings.height = landscape ? c.info.level.width : c.info.level.height;
  settings.fps = c.info.level.fps;
  settings.kbps = c.info.level.kbps;
  ScreenState state = pad.screen;
  state.padCode = pad.config.padCode;
  state.frameNumber = ++c.framesQueued;
  const bool key = c.forceKeyFrame;
  c.forceKeyFrame = false;
  // Set before the job is posted and cleared as its last step, so it covers the whole time the job
  // uses the pipe.
  c.pipe->busy = true;
  auto pipe = c.pipe;
  const uint64_t id = c.id;
  pool->Post([this, pipe, id, settings, state = std::move(state), key]() mutable {
    // Read when the job starts, so time spent waiting in the pool does not make the picture look
    // older than it is.
    state.captureTimeUs = WallClockUs();
    state.apps = ReadPadApps(options.appsFolder, state.padCode);
    AccessUnit unit;
    EncoderSettings used;
    std::vector<uint8_t> message;
    if (pipe->Produce(settings, state, key, unit, used)) {
      wire::Writer w;
      // The header describes what Produce reports as used, not the settings that were asked for.
      w.U8(static_cast<uint8_t>(used.codec)).U8(unit.keyFrame ? 1 : 0);
      w.U16(static_cast<uint16_t>(used.width)).U16(static_cast<uint16_t>(used.height));
      w.U64(static_cast<uint64_t>(state.captureTimeUs)).U32(static_cast<uint32_t>(state.frameNumber));
      w.Bytes(unit.data.data(), unit.data.size());
      message = wire::Frame(wire::kVideoFrame, w);
    }
    OnFrameEncoded(id, message);
    pipe->busy = false;
  });
}

// Runs on a pool thread, so it takes the lock itself and looks the connection up again. A frame is
// dropped if its connection has ended meanwhile, or if encoding failed and the message is empty.
void Simulator::Impl::OnFrameEncoded(uint64_t connection, const std::vector<uint8_t>& message) {
  std::lock_guard lock(mutex);
  auto it = connections.find(connection);
  if (it == connections.end() || it->second->closed || it->second->closeWhenFlushed) return;
  Connection& c = *it->second;
  Pad* pad = FindPad(c.padCode);
  if (!pad || message.empty()) return;
  SendRaw(c, message);
  ++c.info.framesSent;
  if (pad->dropAfterFrames >= 0 && c.info.framesSent >= pad->dropAfterFrames) {
    // Cleared before closing, so the limit ends one session and not the next. With a limit of 3,
    // the third frame is sent and then the connection closes.
    pad->dropAfterFrames = -1;
    Close(c, "dropped after its frames");
  }
  changed.notify_all();
}

// Does not lock, so callers must hold the mutex already. False means that the pad is unknown or
// has no session.
bool Simulator::Impl::SendEvent(const std::string& padCode, uint16_t type, wire::Writer& payload) {
  Pad* pad = FindPad(padCode);
  if (!pad) return false;
  Connection* c = SessionOf(*pad);
  if (!c) return false;
  Send(*c, type, payload);
  return true;
}

}  // namespace zu::padsim

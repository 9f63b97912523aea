// The public face of the simulator: starting, pads, scripts, events and what the pads recorded.
#include "padsim/simulator.h"

#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <thread>

#include <json/json.h>

#include "simulator_impl.h"
#include "wait_until.h"

namespace zu::padsim {

int PadPorts::Port(ConnectKind kind) const {
  switch (kind) {
    case ConnectKind::OldTcp: return oldTcp;
    case ConnectKind::NewTcp: return newTcp;
    case ConnectKind::WebRtc: return webSocket;
  }
  return 0;
}

Simulator::Simulator() : Simulator(SimulatorOptions{}) {}

Simulator::Simulator(SimulatorOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

Simulator::~Simulator() { Stop(); }

// Reads the apps folder and not the pad table, so the pad need not have been added.
std::vector<AppTile> Simulator::Apps(const std::string& padCode) const {
  return ReadPadApps(impl_->options.appsFolder, padCode);
}

const std::string& Simulator::Host() const { return impl_->options.host; }

// Returns true at once when already running. The pool is made and running is set before the loop
// thread starts, so Run finds both in place.
bool Simulator::Start() {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  if (s.running) return true;
  s.epollFd = epoll_create1(EPOLL_CLOEXEC);
  s.wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (s.epollFd < 0 || s.wakeFd < 0) return false;
  epoll_event ev{};
  ev.events = EPOLLIN;
  // Events of the wake descriptor carry the tag 0.
  ev.data.u64 = 0;
  epoll_ctl(s.epollFd, EPOLL_CTL_ADD, s.wakeFd, &ev);
  int threads = s.options.encoderThreads;
  // hardware_concurrency may return 0 when the count is unknown. The clamp turns that into one
  // thread, and 16 cores into four.
  if (threads <= 0) threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  s.pool = std::make_unique<WorkerPool>(threads);
  s.running = true;
  s.loop = std::thread([&s] { s.Run(); });
  return true;
}

// The order prevents a deadlock: the loop thread is woken and joined, then pool, pullers and
// players end, all without the lock, because their last work may need it. Connections, listeners
// and pads are taken down after that, under the lock. A second call returns at the running test.
void Simulator::Stop() {
  Impl& s = *impl_;
  {
    std::lock_guard lock(s.mutex);
    if (!s.running) return;
    s.running = false;
    s.Wake();
  }
  s.loop.join();
  s.pool.reset();  // jobs take the lock, so the pool goes without it
  std::vector<std::pair<std::string, std::unique_ptr<StreamPuller>>> pullers;
  std::vector<std::pair<std::string, std::unique_ptr<FilePlayer>>> players;
  {
    std::lock_guard lock(s.mutex);
    // Swapped out under the lock so that they can be destroyed after it is released.
    pullers.swap(s.pullers);
    players.swap(s.players);
  }
  pullers.clear();  // each ends within its deadline; its answer takes the lock
  players.clear();  // each stops at once when cancelled
  std::lock_guard lock(s.mutex);
  for (auto& [id, c] : s.connections) s.Close(*c, nullptr);
  s.connections.clear();
  for (auto& [code, pad] : s.pads)
    for (int slot = 0; slot < 4; ++slot) s.CloseListener(*pad, slot);
  s.pads.clear();
  close(s.wakeFd);
  close(s.epollFd);
  s.wakeFd = s.epollFd = -1;
  s.changed.notify_all();
}

// Gives nothing when the simulator is not running, the code is empty or the pad already exists.
// The pad enters the map only once all its listeners are open, so a failed call leaves no
// half-made pad behind.
std::optional<PadPorts> Simulator::AddPad(const PadConfig& config) {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  if (!s.running || config.padCode.empty() || s.pads.count(config.padCode)) return std::nullopt;
  auto pad = std::make_unique<Pad>();
  pad->config = config;
  pad->ports = config.ports;
  pad->screen.padCode = config.padCode;
  for (int slot = 0; slot < 4; ++slot) {
    if (!s.OpenListener(*pad, slot)) {
      // Undoes the slots opened so far: if slot 2 fails, slots 0 and 1 are closed.
      for (int open = 0; open < slot; ++open) s.CloseListener(*pad, open);
      return std::nullopt;
    }
  }
  // Copied before the move below, which leaves pad null.
  const PadPorts ports = pad->ports;
  s.pads.emplace(config.padCode, std::move(pad));
  return ports;
}

void Simulator::RemovePad(const std::string& padCode) {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  Pad* pad = s.FindPad(padCode);
  if (!pad) return;
  // Connections go first, while the pad they name can still be found. Close is called while the
  // map is being walked, so it must not erase entries from it.
  for (auto& [id, c] : s.connections)
    if (c->padCode == padCode) s.Close(*c, nullptr);
  for (int slot = 0; slot < 4; ++slot) s.CloseListener(*pad, slot);
  s.pads.erase(padCode);
}

std::optional<PadPorts> Simulator::Ports(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  if (!pad) return std::nullopt;
  return pad->ports;
}

std::vector<std::string> Simulator::PadCodes() const {
  std::lock_guard lock(impl_->mutex);
  std::vector<std::string> codes;
  for (const auto& [code, pad] : impl_->pads) codes.push_back(code);
  return codes;
}

// Slots 0 to 2 follow the connection kinds, which count from 1. WebRtc has a second listener in
// slot 3, so both must be held or opened together.
bool Simulator::SetReachable(const std::string& padCode, ConnectKind kind, bool reachable) {
  Impl& s = *impl_;
  std::lock_guard lock(s.mutex);
  Pad* pad = s.FindPad(padCode);
  if (!pad) return false;
  const int slot = static_cast<int>(kind) - 1;
  if (!reachable) {
    s.HoldListener(*pad, slot);
    if (kind == ConnectKind::WebRtc) s.HoldListener(*pad, 3);
    return true;
  }
  return s.OpenListener(*pad, slot) && (kind != ConnectKind::WebRtc || s.OpenListener(*pad, 3));
}

namespace {

// Runs f with the lock held for its whole length, so f can use FindPad, SessionOf and Close
// directly. An unknown code is ignored without a sign to the caller.
template <typename F>
void WithPad(Simulator::Impl& s, const std::string& code, F&& f) {
  std::lock_guard lock(s.mutex);
  if (Pad* pad = s.FindPad(code)) f(*pad);
}

}  // namespace

// The code stays in force for later logins until it is changed. 0 lifts the refusal, and Login
// goes on to its other checks.
void Simulator::RefuseLogin(const std::string& padCode, int errorCode) {
  WithPad(*impl_, padCode, [&](Pad& pad) { pad.refuseCode = errorCode; });
}

// A negative count turns the limit off. Without a session the limit waits for the next one, whose
// count starts at 0.
void Simulator::DropAfterFrames(const std::string& padCode, int frames) {
  WithPad(*impl_, padCode, [&](Pad& pad) {
    pad.dropAfterFrames = frames;
    Connection* c = impl_->SessionOf(pad);
    // OnFrameEncoded tests the limit only after sending a frame, so a limit already reached is
    // handled here: with 10 frames sent and a limit of 5, the session closes now.
    if (c && frames >= 0 && c->info.framesSent >= frames) {
      pad.dropAfterFrames = -1;
      impl_->Close(*c, "dropped after its frames");
    }
  });
}

void Simulator::Drop(const std::string& padCode) {
  WithPad(*impl_, padCode, [&](Pad& pad) {
    if (Connection* c = impl_->SessionOf(pad)) impl_->Close(*c, "dropped");
  });
}

// The lines go into the pad's screen state, so they show from the next frame queued.
void Simulator::SetProfile(const std::string& padCode, std::vector<std::string> lines) {
  WithPad(*impl_, padCode, [&](Pad& pad) { pad.screen.profile = std::move(lines); });
}

void Simulator::Stall(const std::string& padCode, bool stalled) {
  WithPad(*impl_, padCode, [&](Pad& pad) {
    // Set before the loop, so that UpdateInterest and Flush run with the new value. Lifting the
    // stall flushes each open connection, because output may have gathered in its buffer.
    pad.stalled = stalled;
    for (auto& [id, c] : impl_->connections) {
      if (c->padCode != padCode || c->closed) continue;
      if (stalled)
        impl_->UpdateInterest(*c);
      else
        impl_->Flush(*c);
    }
    impl_->Wake();
  });
}

void Simulator::DelayPings(const std::string& padCode, std::chrono::milliseconds delay) {
  WithPad(*impl_, padCode, [&](Pad& pad) { pad.pingDelay = delay; });
}

// Like the other senders below, builds its payload under the lock and returns false when no
// session is there to get it.
bool Simulator::SendControlRequest(const std::string& padCode, int value) {
  std::lock_guard lock(impl_->mutex);
  wire::Writer w;
  w.I32(value);
  return impl_->SendEvent(padCode, wire::kControlRequest, w);
}

bool Simulator::SendControlAuthChange(const std::string& padCode, int value) {
  std::lock_guard lock(impl_->mutex);
  // Kept on the pad even without a session, because the next login's ack reports it.
  if (Pad* pad = impl_->FindPad(padCode)) pad->controlMode = value;
  wire::Writer w;
  w.I32(value);
  return impl_->SendEvent(padCode, wire::kControlAuth, w);
}

bool Simulator::SendControlTime(const std::string& padCode, int seconds) {
  std::lock_guard lock(impl_->mutex);
  wire::Writer w;
  w.I32(seconds);
  return impl_->SendEvent(padCode, wire::kControlTime, w);
}

bool Simulator::SendCopyResult(const std::string& padCode, int result) {
  std::lock_guard lock(impl_->mutex);
  wire::Writer w;
  w.I32(result);
  return impl_->SendEvent(padCode, wire::kCopyResult, w);
}

// The JSON goes out on one line, as the empty indentation asks. The text is kept on the pad's
// screen even when nobody is logged in and the call returns false.
bool Simulator::SendClipboard(const std::string& padCode, const std::string& opType, const std::string& content) {
  Json::Value v(Json::objectValue);
  v["opType"] = opType;
  v["message"] = "";
  v["content"] = content;
  v["isTailor"] = false;
  Json::StreamWriterBuilder builder;
  builder["indentation"] = "";
  const std::string json = Json::writeString(builder, v);
  std::lock_guard lock(impl_->mutex);
  if (Pad* pad = impl_->FindPad(padCode)) pad->screen.clipboard = content;
  wire::Writer w;
  w.Str(json);
  return impl_->SendEvent(padCode, wire::kClipboardFromPad, w);
}

bool Simulator::SendCursor(const std::string& padCode, int state) {
  std::lock_guard lock(impl_->mutex);
  wire::Writer w;
  w.I32(state);
  return impl_->SendEvent(padCode, wire::kCursor, w);
}

// The rotation is stored even when no session gets the event, so the next login's ack and frames
// follow it. Values outside 0 to 3 are refused before anything changes.
bool Simulator::SendRotation(const std::string& padCode, int rotation) {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  if (!pad || rotation < 0 || rotation > 3) return false;
  pad->rotation = rotation;
  if (Connection* c = impl_->SessionOf(*pad)) {
    c->info.rotation = rotation;
    // An odd rotation swaps the sides of the picture, so the next frame queued must stand alone. A
    // frame already in the pool keeps the old size and can still arrive after the rotation event.
    c->forceKeyFrame = true;
  }
  wire::Writer w;
  w.I32(rotation);
  return impl_->SendEvent(padCode, wire::kRotation, w);
}

bool Simulator::SendSensorRequest(const std::string& padCode, int type, int state, int width, int height) {
  std::lock_guard lock(impl_->mutex);
  wire::Writer w;
  w.I32(type).I32(state).I32(width).I32(height);
  return impl_->SendEvent(padCode, wire::kSensorRequest, w);
}

bool Simulator::SendTransparentMessage(const std::string& padCode, int type, const std::string& data,
                                       const std::string& binderService) {
  std::lock_guard lock(impl_->mutex);
  wire::Writer w;
  w.I32(type).Str(data).Str(binderService);
  return impl_->SendEvent(padCode, wire::kTransparent, w);
}

bool Simulator::SendDisconnect(const std::string& padCode, int errorCode) {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  Connection* c = pad ? impl_->SessionOf(*pad) : nullptr;
  if (!c) return false;
  wire::Writer w;
  w.I32(errorCode);
  impl_->Send(*c, wire::kSessionEnd, w);
  c->closeWhenFlushed = true;
  // Send has already flushed once, but before closeWhenFlushed was set, so the flush is repeated
  // with the mark in place.
  impl_->Flush(*c);
  return true;
}

// Writes length, type and payload by hand and passes them to SendRaw, since each case needs
// control over the header that Send would build itself. These frames do not count in framesSent.
bool Simulator::SendBadFrame(const std::string& padCode, BadFrame frame) {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  Connection* c = pad ? impl_->SessionOf(*pad) : nullptr;
  if (!c) return false;
  wire::Writer w;
  switch (frame) {
    case BadFrame::LengthBeyondLimit: w.U32(wire::kMaxPayload + 1).U16(wire::kVideoFrame); break;
    // The length of 4 matches the payload, so only the type is out of the ordinary.
    case BadFrame::UnknownType: w.U32(4).U16(0x7F7F).U32(0); break;
    case BadFrame::Truncated:
      // The header promises 64 bytes but 4 + 4 + 2 = 10 follow. The connection then closes, so the
      // other 54 never come.
      w.U32(64).U16(wire::kVideoFrame).U32(0).U32(0).U16(0);
      c->closeWhenFlushed = true;
      break;
    case BadFrame::Undecodable: {
      // A key frame whose parameter sets and slice are noise: nothing in it decodes.
      wire::Writer payload;
      // The same field order as in QueueFrame, so the client reads a normal header and fails only
      // at the picture. The frame number is the next one, but framesQueued is not advanced.
      payload.U8(static_cast<uint8_t>(c->info.level.codec)).U8(1);
      payload.U16(static_cast<uint16_t>(c->info.level.width)).U16(static_cast<uint16_t>(c->info.level.height));
      payload.U64(0).U32(static_cast<uint32_t>(c->framesQueued + 1));
      const uint8_t noise[] = {0, 0, 0, 1, 0x67, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0, 0, 0, 1, 0x68, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                               0, 0, 0, 1, 0x65, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
      payload.Bytes(noise, sizeof noise);
      w.U32(static_cast<uint32_t>(payload.Data().size())).U16(wire::kVideoFrame);
      w.Bytes(payload.Data().data(), payload.Data().size());
      break;
    }
  }
  impl_->SendRaw(*c, w.Data());
  return true;
}

// Without a live session this gives the pad's last one, marked as logged out, with the count of
// sessions taken from the pad itself. An unknown pad gives a default SessionInfo.
SessionInfo Simulator::Session(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  if (!pad) return {};
  if (Connection* c = impl_->SessionOf(*pad)) return c->info;
  SessionInfo last = pad->lastSession;
  last.loggedIn = false;
  last.sessionsStarted = pad->sessionsStarted;
  return last;
}

// Returns a copy, so the caller can read it without the lock while new inputs arrive.
std::vector<Input> Simulator::Inputs(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  return pad ? pad->inputs : std::vector<Input>{};
}

void Simulator::ClearInputs(const std::string& padCode) {
  WithPad(*impl_, padCode, [](Pad& pad) { pad.inputs.clear(); });
}

// Searches all recorded inputs again at each wake, oldest first, so one that came before the call
// matches at once. Call ClearInputs first when only new ones should count. match runs under the
// lock and should look at nothing but its Input.
std::optional<Input> Simulator::WaitForInput(const std::string& padCode, const std::function<bool(const Input&)>& match,
                                             std::chrono::milliseconds timeout) {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  std::optional<Input> found;
  s.changed.wait_for(lock, zu::testkit::Deadline(timeout), [&] {
    Pad* pad = s.FindPad(padCode);
    if (!pad) return false;
    for (const Input& in : pad->inputs)
      if (match(in)) {
        // Copied, because the pad's list may change once the lock is released.
        found = in;
        return true;
      }
    return false;
  });
  return found;
}

std::optional<Input> Simulator::WaitForInput(const std::string& padCode, InputKind kind,
                                             std::chrono::milliseconds timeout) {
  return WaitForInput(
      padCode, [kind](const Input& in) { return in.kind == kind; }, timeout);
}

// Waiting for a logout also needs the pad to exist: for an unknown pad both values of loggedIn run
// into the timeout.
bool Simulator::WaitForSession(const std::string& padCode, bool loggedIn, std::chrono::milliseconds timeout) {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  return s.changed.wait_for(lock, zu::testkit::Deadline(timeout), [&] {
    Pad* pad = s.FindPad(padCode);
    return pad && (s.SessionOf(*pad) != nullptr) == loggedIn;
  });
}

// Counts frames of the current session only. If another login takes over during the wait, the
// count begins again at 0.
bool Simulator::WaitForFrames(const std::string& padCode, int64_t frames, std::chrono::milliseconds timeout) {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  return s.changed.wait_for(lock, zu::testkit::Deadline(timeout), [&] {
    Pad* pad = s.FindPad(padCode);
    Connection* c = pad ? s.SessionOf(*pad) : nullptr;
    return c && c->info.framesSent >= frames;
  });
}

}  // namespace zu::padsim

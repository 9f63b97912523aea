// The synthetic camera and microphone, paced by the layer's clock.
#include <cmath>
#include <cstring>
#include <numbers>

#include "capture/synthetic.h"
#include "synthetic_devices.h"
#include "synthetic_state.h"
#include "win/clock.h"

namespace zu::capture::synthetic {

// Display names carry the "usb...}" part that the saved default camera is matched by.
const char* const kCameraPath = "synthetic:\\\\?\\usb#vid_5a55&pid_0c01#camera0#{zu-synthetic-camera}";
const char* const kCameraName = "Synthetic Camera";
const char* const kMicrophoneName = "Synthetic Microphone (tone)";

State& SharedState() {
  static State state;
  return state;
}

std::vector<FrameSize> CameraSizes() { return {{320, 240}, {640, 480}, {1280, 720}}; }

void SetCameraAttached(bool attached) {
  State& s = SharedState();
  {
    std::lock_guard lock(s.lock);
    s.cameraAttached = attached;
  }
  s.changed.notify_all();
}

void SetMicrophoneAttached(bool attached) {
  State& s = SharedState();
  {
    std::lock_guard lock(s.lock);
    s.microphoneAttached = attached;
  }
  s.changed.notify_all();
}

void SetToneFrequency(double hz) {
  State& s = SharedState();
  std::lock_guard lock(s.lock);
  s.toneHz = hz;
}

void SetCameraRate(int framesPerSecond) {
  State& s = SharedState();
  std::lock_guard lock(s.lock);
  s.cameraRate = std::max(0, framesPerSecond);
}

bool CameraAttached() {
  State& s = SharedState();
  std::lock_guard lock(s.lock);
  return s.cameraAttached;
}

bool MicrophoneAttached() {
  State& s = SharedState();
  std::lock_guard lock(s.lock);
  return s.microphoneAttached;
}

namespace {

// Waits until dueMs on the layer's clock; false when the device was detached meanwhile.
bool WaitUntilDue(std::uint64_t dueMs, bool State::*attached) {
  State& s = SharedState();
  std::unique_lock lock(s.lock);
  const std::uint64_t now = zu::win::clock::NowMs();
  if (dueMs > now) zu::win::clock::WaitFor(lock, s.changed, dueMs - now, [&] { return !(s.*attached); });
  return s.*attached;
}

class SyntheticCamera final : public Camera {
 public:
  std::vector<FrameSize> Sizes() const override { return CameraSizes(); }
  bool SetSize(FrameSize size) override {
    for (const FrameSize& offered : CameraSizes()) {
      if (offered == size) {
        size_ = size;
        return true;
      }
    }
    return false;
  }
  FrameSize Size() const override { return size_; }

  ReadResult Read(CameraFrame& frame, int timeoutMs) override {
    int rate = 0;
    {
      State& s = SharedState();
      std::lock_guard lock(s.lock);
      if (!s.cameraAttached) return ReadResult::kGone;
      rate = s.cameraRate;
    }
    const std::uint64_t now = zu::win::clock::NowMs();
    const std::uint64_t due = rate > 0 && counter_ > 0 ? lastMs_ + 1000 / rate : now;
    if (due > now + static_cast<std::uint64_t>(std::max(0, timeoutMs))) {
      if (!WaitUntilDue(now + std::max(0, timeoutMs), &State::cameraAttached)) return ReadResult::kGone;
      return ReadResult::kTimedOut;
    }
    if (!WaitUntilDue(due, &State::cameraAttached)) return ReadResult::kGone;
    frame.width = size_.width;
    frame.height = size_.height;
    DrawPattern(frame, counter_++);
    lastMs_ = zu::win::clock::NowMs();
    frame.tickMs = lastMs_;
    return ReadResult::kOk;
  }

 private:
  FrameSize size_{640, 480};
  std::uint32_t counter_ = 0;
  std::uint64_t lastMs_ = 0;
};

class SyntheticMicrophone final : public Microphone {
 public:
  SyntheticMicrophone(SoundFormat format, double hz) : format_(format), hz_(hz), startMs_(zu::win::clock::NowMs()) {}
  SoundFormat Format() const override { return format_; }

  ReadResult Read(std::vector<std::uint8_t>& bytes, int timeoutMs) override {
    if (!MicrophoneAttached()) return ReadResult::kGone;
    const std::size_t frameBytes = static_cast<std::size_t>(format_.channels) * 2;
    const std::size_t frames = bytes.size() / frameBytes;
    // A buffer is ready once the time it holds has passed, as a real device delivers it.
    const std::uint64_t now = zu::win::clock::NowMs();
    const std::uint64_t due = startMs_ + (sample_ + frames) * 1000 / format_.sampleRate;
    if (due > now + static_cast<std::uint64_t>(std::max(0, timeoutMs))) {
      if (!WaitUntilDue(now + std::max(0, timeoutMs), &State::microphoneAttached)) return ReadResult::kGone;
      return ReadResult::kTimedOut;
    }
    if (!WaitUntilDue(due, &State::microphoneAttached)) return ReadResult::kGone;
    for (std::size_t i = 0; i < frames; ++i, ++sample_) {
      const double t = static_cast<double>(sample_) / format_.sampleRate;
      const auto v = static_cast<std::int16_t>(std::lround(12000.0 * std::sin(2 * std::numbers::pi * hz_ * t)));
      for (int c = 0; c < format_.channels; ++c) std::memcpy(&bytes[i * frameBytes + c * 2], &v, 2);
    }
    return ReadResult::kOk;
  }

 private:
  SoundFormat format_;
  double hz_;
  std::uint64_t sample_ = 0;
  std::uint64_t startMs_ = 0;
};

}  // namespace

std::unique_ptr<Camera> OpenCamera() {
  if (!CameraAttached()) return nullptr;
  return std::make_unique<SyntheticCamera>();
}

std::unique_ptr<Microphone> OpenMicrophone(SoundFormat format) {
  if (!MicrophoneAttached() || format.sampleRate <= 0 || format.channels <= 0) return nullptr;
  double hz = 0;
  {
    State& s = SharedState();
    std::lock_guard lock(s.lock);
    hz = s.toneHz;
  }
  return std::make_unique<SyntheticMicrophone>(format, hz);
}

}  // namespace zu::capture::synthetic

// The client's camera pictures and microphone frames into a pad: decoded, counted, recorded.
#include "padsim/simulator.h"
#include "simulator_impl.h"
#include "wait_until.h"

namespace zu::padsim {

// Any message that is not kVideoIn is counted as audio, so callers must pass only the two media
// kinds, with the packet type in ints[0] and its bytes in raw.
void Simulator::Impl::OnMediaIn(Pad& pad, const ClientMessage& m) {
  const int type = static_cast<int>(m.ints[0]);
  if (m.type == wire::kVideoIn) {
    ++pad.media.videoPackets;
    // The decoder is made at the first video packet; until then camera is null, which
    // LastCameraPicture has to check.
    if (!pad.camera) pad.camera = std::make_unique<CameraDecoder>();
    if (pad.camera->Feed(type, m.raw.data(), m.raw.size())) {
      pad.media.pictures = pad.camera->Picture().number;
      pad.screen.camera = pad.camera->Thumb();
    } else if (type == 2 || type == 3) {
      ++pad.media.badVideoPackets;  // a picture packet that gave no picture
    }
    return;
  }
  int rate = 0, channels = 0;
  // Audio of a type other than 1 counts as bad without being read. A bad frame leaves the rate and
  // channels of the last good one.
  if (type == 1 && ReadAdtsFrame(m.raw.data(), m.raw.size(), rate, channels)) {
    ++pad.media.aacFrames;
    pad.media.sampleRate = rate;
    pad.media.channels = channels;
  } else {
    ++pad.media.badAudioFrames;
  }
}

MediaInInfo Simulator::MediaIn(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  return pad ? pad->media : MediaInInfo{};
}

std::optional<CameraPicture> Simulator::LastCameraPicture(const std::string& padCode) const {
  std::lock_guard lock(impl_->mutex);
  Pad* pad = impl_->FindPad(padCode);
  // Number 0 means the decoder exists but has given no picture yet, for instance after parameter
  // sets alone.
  if (!pad || !pad->camera || pad->camera->Picture().number == 0) return std::nullopt;
  return pad->camera->Picture();
}

bool Simulator::WaitForMediaIn(const std::string& padCode, const std::function<bool(const MediaInInfo&)>& done,
                               std::chrono::milliseconds timeout) {
  Impl& s = *impl_;
  std::unique_lock lock(s.mutex);
  // done runs with the simulator's mutex held. An unknown pad does not end the wait, so one added
  // before the timeout can still satisfy it.
  return s.changed.wait_for(lock, zu::testkit::Deadline(timeout), [&] {
    Pad* pad = s.FindPad(padCode);
    return pad && done(pad->media);
  });
}

}  // namespace zu::padsim

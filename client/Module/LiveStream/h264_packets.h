// Tags the encoder's output of one picture and hands it to the pad as packets.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace live {

enum CameraFrameType { kFrameSps = 0, kFramePps = 1, kFrameKey = 2, kFrameOther = 3 };

// One NAL unit as the encoder returns it: its payload starts with its start code,
// and the payloads of one picture lie back to back.
struct NalUnit {
  int type = 0;  // H.264 NAL unit type
  const std::uint8_t* payload = nullptr;
  int size = 0;
};

using VideoSink = std::function<void(int frameType, const std::uint8_t* data, int length)>;

// Packets of one picture: a non-key picture as one packet; a key picture as SPS, PPS and
// the whole access unit. Returns the number of packets handed on.
int SendH264Frame(const std::vector<NalUnit>& units, int total, const VideoSink& sink);

}  // namespace live

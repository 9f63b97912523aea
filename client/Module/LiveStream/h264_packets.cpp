#include "Module/LiveStream/h264_packets.h"

namespace live {

int SendH264Frame(const std::vector<NalUnit>& units, int total, const VideoSink& sink) {
  if (units.empty() || !sink) return 0;
  if (units.front().type == 1) {
    sink(kFrameOther, units.front().payload, total);
    return 1;
  }
  int current = -1;
  int sent = 0;
  for (const NalUnit& unit : units) {
    switch (unit.type) {
      case 5:
      case 6: current = kFrameKey; break;
      case 7: current = kFrameSps; break;
      case 8: current = kFramePps; break;
      default: break;
    }
    if (current == kFrameKey) {
      sink(kFrameKey, units.front().payload, total);
      return sent + 1;
    }
    sink(current, unit.payload, unit.size);
    ++sent;
  }
  return sent;
}

}  // namespace live

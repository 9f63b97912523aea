/*
 * Builds whole frames: payload length, type, then payload; the length leaves out the six header
 * bytes.
 */
#include "wire.h"

namespace zu::padsim::wire {

std::vector<uint8_t> Frame(uint16_t type, const std::vector<uint8_t>& payload) {
  Writer w;
  w.U32(static_cast<uint32_t>(payload.size())).U16(type).Bytes(payload.data(), payload.size());
  return std::move(w.Data());
}

std::vector<uint8_t> Frame(uint16_t type, Writer& payload) { return Frame(type, payload.Data()); }

}  // namespace zu::padsim::wire

// The streaming SDK's reader of what a pad sends: the bytes are a TCP stream of frames.
#include <cstdint>
#include <vector>

#include "message_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<qvplay::wire::PadMessage> messages;
  qvplay::wire::ReadPadStream(data, size, &messages);
  return 0;
}

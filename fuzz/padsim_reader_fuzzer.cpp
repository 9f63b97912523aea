// The pad simulator's reader of what a client sends: the first byte says where the stream is cut in
// two pieces (as reads from a socket would), the rest is the stream; it is also read as one frame.
#include <algorithm>
#include <cstdint>

#include "message_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t cut = std::min<size_t>(data[0], size - 1);
  const uint8_t* stream = data + 1;
  const size_t length = size - 1;
  zu::padsim::MessageReader reader;
  auto ignore = [](const zu::padsim::ClientMessage&) {};
  if (reader.Feed(stream, cut, ignore) == 0) reader.Feed(stream + cut, length - cut, ignore);
  zu::padsim::ClientMessage one;
  zu::padsim::ParseClientFrame(stream, length, one);
  return 0;
}

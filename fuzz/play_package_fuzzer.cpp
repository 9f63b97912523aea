// The play channel's reader: the bytes are what the peer process wrote into a slot.
#include <cstdint>

#include "PlaySlot/play_package.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (auto package = play::ReceivedPackage::Parse(data, size)) {
    (void)package->Text();
  }
  return 0;
}

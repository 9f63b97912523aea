// A planar 4:2:0 picture converted from a 32-bit screen, shared by both encoders.
#pragma once

#include <cstdint>
#include <vector>

namespace zu::padsim {

class I420Picture {
 public:
  I420Picture(int width, int height);
  void FromBgra(const uint8_t* bgra, int stride);
  uint8_t* Plane(int i) { return planes_[i]; }
  int Stride(int i) const { return strides_[i]; }

 private:
  int width_, height_;
  std::vector<uint8_t> buffer_;
  uint8_t* planes_[3];
  int strides_[3];
};

}  // namespace zu::padsim

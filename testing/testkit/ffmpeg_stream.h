// A live stream on loopback for tests of what pulls streams: ffmpeg serves a plain picture of one colour
// as H.264 over RTMP to the first client that comes; the process ends with the object.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>

namespace zu::testkit {

class FfmpegStream {
 public:
  static bool Available();
  // rgb 0xRRGGBB; the stream lasts at most `seconds`. Null with the reason when ffmpeg cannot start or listen.
  static std::unique_ptr<FfmpegStream> Start(std::uint32_t rgb, int seconds = 30, std::string* whyNot = nullptr);
  ~FfmpegStream();  // ends the process and waits for it
  FfmpegStream(const FfmpegStream&) = delete;
  FfmpegStream& operator=(const FfmpegStream&) = delete;

  // rtmp://127.0.0.1:<port>/live/test, where ffmpeg listens once Start returns.
  const std::string& Address() const { return address_; }

 private:
  FfmpegStream(pid_t pid, std::string address) : pid_(pid), address_(std::move(address)) {}
  pid_t pid_;
  std::string address_;
};

}  // namespace zu::testkit

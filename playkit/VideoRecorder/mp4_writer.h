// An MP4 file of H.264 video: pictures in with their times in milliseconds,
// encoded with libx264 and written with libavformat.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "playkit/VideoRecorder/frame_fit.h"

namespace recorder {

class Mp4Writer {
 public:
  Mp4Writer();
  ~Mp4Writer();  // closes an unfinished file as it is
  Mp4Writer(const Mp4Writer&) = delete;
  Mp4Writer& operator=(const Mp4Writer&) = delete;

  // Creates the file (replacing what is there). False with Error() set.
  bool Open(const std::string& path, int width, int height);
  // Times must grow; a picture at or before the last one is skipped.
  bool Write(I420Picture& picture, std::int64_t timeMs);
  // Ends the file; the last picture lasts until endMs.
  bool Finish(std::int64_t endMs);

  std::int64_t PicturesWritten() const { return pictures_; }
  const std::string& Error() const { return error_; }

 private:
  struct Av;
  bool Fail(const std::string& what, int code);
  bool Drain(bool flushing, std::int64_t endMs);
  bool WritePending(std::int64_t durationMs);

  std::unique_ptr<Av> av_;
  std::int64_t pictures_ = 0;
  std::int64_t lastTimeMs_ = -1;
  std::string error_;
};

}  // namespace recorder

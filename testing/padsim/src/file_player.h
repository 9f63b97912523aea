// Plays a video file of the pad the way a pad plays its live source: decodes its pictures and hands each
// one over at its time, from the start again when looped. Runs on its own thread until the file ends, a
// failure, or Cancel.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "camera_decoder.h"

namespace zu::padsim {

class FilePlayer {
 public:
  // Each picture in turn, numbered from 1 over all rounds.
  using Picture = std::function<void(std::shared_ptr<const CameraThumb> picture)>;
  // Once at the end: error empty when a file played once came to its end.
  using Ended = std::function<void(std::string error)>;
  FilePlayer(std::string path, bool loop, Picture picture, Ended ended);
  ~FilePlayer();  // cancels and waits
  FilePlayer(const FilePlayer&) = delete;
  FilePlayer& operator=(const FilePlayer&) = delete;

  void Cancel() { cancelled_ = true; }

 private:
  void Run();
  std::string Play();  // the error, empty for an end
  const std::string path_;
  const bool loop_;
  const Picture picture_;
  const Ended ended_;
  std::atomic<bool> cancelled_{false};
  std::thread thread_;
};

}  // namespace zu::padsim

// Commands a running zu-padsim takes from a demo or a journey, one line each on a FIFO in its control
// folder, answered on its standard output with one line:
//   <id> sensor <pad> <type> <state> [<width> <height>]  the pad asks for the camera or microphone
//        -> control <id> sensor sent=1 (0: the pad has no logged-in session)
//   <id> media <pad>   -> control <id> media video=N pictures=N bad-video=N aac=N bad-audio=N rate=N channels=N
//   <id> camera <pad>  the newest camera picture, written as <folder>/camera-<id>.ppm
//        -> control <id> camera number=N width=W height=H file=PATH (or "camera none" before the first)
//   <id> live <pad> [none | file <loop 0|1> <path> | stream <address>]  sets (or only reads) what the pad plays
//        -> control <id> live kind=K loop=0|1 connected=0|1 picture=0|1 width=W height=H
//   <id> file <pad> <install 0|1> <name> <source path>   a file reaching the pad (name and path
//        percent-encoded), kept and listed on its screen -> control <id> file kept=1 (0: it could not be)
//   <id> apps <pad>    -> control <id> apps <package>=running|stopped ... (the tiles its screen shows)
// <id> is digits; anything not understood answers "control <id> error <why>" (id 0 when it has none).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace zu::padsim {

class Simulator;

// The answer to one command line; pictures are written into folder.
std::string RunControlCommand(Simulator& sim, const std::string& line, const std::string& folder);

// Reads command lines from <folder>/commands (a FIFO it makes, owner-only) until it goes.
class ControlChannel {
 public:
  using Answer = std::function<void(const std::string& line)>;
  // Null, with the reason, when the folder or the FIFO cannot be made.
  static std::unique_ptr<ControlChannel> Open(Simulator& sim, const std::string& folder, Answer answer,
                                              std::string* whyNot);
  ~ControlChannel();  // stops reading and waits for its thread
  ControlChannel(const ControlChannel&) = delete;
  ControlChannel& operator=(const ControlChannel&) = delete;

  static std::string FifoPath(const std::string& folder) { return folder + "/commands"; }

 private:
  ControlChannel(Simulator& sim, std::string folder, Answer answer, int fifo, int wake);
  void Run();
  Simulator& sim_;
  const std::string folder_;
  const Answer answer_;
  const int fifo_, wake_;
  std::thread thread_;
};

}  // namespace zu::padsim

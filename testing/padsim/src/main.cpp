// zu-padsim: serves simulated pads until interrupted.
//   --pads CODE[,CODE...]  the pads to serve (required)
//   --host ADDR            address to listen on (default 127.0.0.1)
//   --session-id S         the session id every pad accepts (default: a random one per pad)
//   --nodes-file FILE      write one line per pad for the demo service: code, old TCP, new TCP,
//                          WebSocket and UDP ports, session id (the file is readable by its owner only)
//   --print-inputs         print every input a pad receives as a JSON line
//   --control DIR          take commands (a pad's sensor requests, what it received of the client's
//                          camera and microphone) from the FIFO DIR/commands; see control.h
//   --adb-nodes FILE       serve each pad's ADB end too, and write one line per pad: code, ADB port
//   --profiles FILE        show on each pad's screen the settings the demo service gave it (its
//                          --pad-profiles file), again whenever the file changes
//   --apps-dir DIR         the folder where the demo service writes each pad's installed apps (pad_apps.h)
// On SIGUSR1 (and when stopped by SIGINT/SIGTERM) it prints, per pad, the frames its session sent and the
// level in force.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "control.h"
#include "pad_profiles.h"
#include "padsim/adb_device.h"
#include "padsim/simulator.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: zu-padsim --pads CODE[,CODE...] [--host ADDR] [--session-id S] [--nodes-file FILE]\n"
               "                 [--print-inputs] [--control DIR] [--adb-nodes FILE] [--profiles FILE]\n"
               "                 [--apps-dir DIR]\n");
  return 2;
}

std::vector<std::string> SplitCodes(const std::string& text) {
  std::vector<std::string> codes;
  size_t start = 0;
  while (start <= text.size()) {
    const size_t comma = std::min(text.find(',', start), text.size());
    if (comma > start) codes.push_back(text.substr(start, comma - start));
    start = comma + 1;
  }
  return codes;
}

std::string RandomSessionId() {
  std::random_device random;
  static const char kHex[] = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += kHex[random() % 16];
  return id;
}

bool WriteNodes(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && fsync(fd) == 0;
  close(fd);
  return written && rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  zu::padsim::SimulatorOptions options;
  std::vector<std::string> codes;
  std::string sessionId, nodesFile, controlFolder, adbNodesFile, profilesFile;
  bool printInputs = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--pads" && hasValue)
      codes = SplitCodes(argv[++i]);
    else if (arg == "--host" && hasValue)
      options.host = argv[++i];
    else if (arg == "--session-id" && hasValue)
      sessionId = argv[++i];
    else if (arg == "--nodes-file" && hasValue)
      nodesFile = argv[++i];
    else if (arg == "--control" && hasValue)
      controlFolder = argv[++i];
    else if (arg == "--adb-nodes" && hasValue)
      adbNodesFile = argv[++i];
    else if (arg == "--profiles" && hasValue)
      profilesFile = argv[++i];
    else if (arg == "--apps-dir" && hasValue)
      options.appsFolder = argv[++i];
    else if (arg == "--print-inputs")
      printInputs = true;
    else
      return Usage();
  }
  if (codes.empty()) return Usage();

  if (printInputs)
    options.onInput = [](const std::string& pad, const zu::padsim::Input& input) {
      std::printf("%s\n", zu::padsim::InputToJson(pad, input).c_str());
      std::fflush(stdout);
    };
  options.onLog = [](const std::string& line) { std::fprintf(stderr, "zu-padsim: %s\n", line.c_str()); };

  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGUSR1);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  zu::padsim::Simulator simulator(options);
  if (!simulator.Start()) {
    std::fprintf(stderr, "zu-padsim: cannot start\n");
    return 1;
  }
  std::string nodes;
  const std::string& host = options.host;
  for (const auto& code : codes) {
    const std::string id = sessionId.empty() ? RandomSessionId() : sessionId;
    const auto ports = simulator.AddPad({code, {id}, {}});
    if (!ports) {
      std::fprintf(stderr, "zu-padsim: cannot serve pad %s (listed twice, or no free port)\n", code.c_str());
      return 1;
    }
    std::printf("pad=%s old-tcp=%s:%d new-tcp=%s:%d ws=%s:%d udp=%s:%d\n", code.c_str(), host.c_str(), ports->oldTcp,
                host.c_str(), ports->newTcp, host.c_str(), ports->webSocket, host.c_str(), ports->udp);
    nodes += code + " " + std::to_string(ports->oldTcp) + " " + std::to_string(ports->newTcp) + " " +
             std::to_string(ports->webSocket) + " " + std::to_string(ports->udp) + " " + id + "\n";
  }
  if (!nodesFile.empty()) {
    if (!WriteNodes(nodesFile, nodes)) {
      std::fprintf(stderr, "zu-padsim: cannot write %s\n", nodesFile.c_str());
      return 1;
    }
    std::printf("nodes=%s\n", nodesFile.c_str());
  }
  std::unique_ptr<zu::padsim::ControlChannel> control;
  if (!controlFolder.empty()) {
    std::string whyNot;
    control = zu::padsim::ControlChannel::Open(
        simulator, controlFolder,
        [](const std::string& line) {
          std::printf("%s\n", line.c_str());
          std::fflush(stdout);
        },
        &whyNot);
    if (!control) {
      std::fprintf(stderr, "zu-padsim: %s\n", whyNot.c_str());
      return 1;
    }
    std::printf("control=%s\n", zu::padsim::ControlChannel::FifoPath(controlFolder).c_str());
  }
  // Each pad's ADB end, for the pads' tunnels through the test SSH server.
  std::vector<std::unique_ptr<zu::padsim::AdbDevice>> adbEnds;
  if (!adbNodesFile.empty()) {
    std::string adbNodes;
    for (const auto& code : codes) {
      auto end = std::make_unique<zu::padsim::AdbDevice>(zu::padsim::AdbDeviceConfig{.padCode = code});
      if (!end->Start()) {
        std::fprintf(stderr, "zu-padsim: cannot serve the ADB end of pad %s\n", code.c_str());
        return 1;
      }
      adbNodes += code + " " + std::to_string(end->Port()) + "\n";
      adbEnds.push_back(std::move(end));
    }
    if (!WriteNodes(adbNodesFile, adbNodes)) {
      std::fprintf(stderr, "zu-padsim: cannot write %s\n", adbNodesFile.c_str());
      return 1;
    }
    std::printf("adb-nodes=%s\n", adbNodesFile.c_str());
  }
  std::unique_ptr<zu::padsim::ProfileWatch> profiles;
  if (!profilesFile.empty()) profiles = std::make_unique<zu::padsim::ProfileWatch>(simulator, codes, profilesFile);
  std::printf("ready\n");
  std::fflush(stdout);

  int received = 0;
  do {
    sigwait(&stopSignals, &received);
    for (const auto& code : codes) {
      const auto session = simulator.Session(code);
      std::printf("sent pad=%s frames=%lld level=%dx%d@%d\n", code.c_str(), static_cast<long long>(session.framesSent),
                  session.level.width, session.level.height, session.level.fps);
    }
    std::fflush(stdout);
  } while (received == SIGUSR1);
  profiles.reset();
  control.reset();
  adbEnds.clear();
  simulator.Stop();
  return 0;
}

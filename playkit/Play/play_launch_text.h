// Launch texts of simulated pads and a message loop with a deadline, for the
// play library's tests and benchmark.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "padsim/simulator.h"

namespace playtest {

using namespace std::chrono_literals;

// Runs the thread's messages until `done` holds or the deadline (stretched by the build's factor) passes.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);
// Drops the WM_QUIT a closing play window leaves for the host's loop.
void DropQuit();

struct PadNodes {
  bool oldTcp = true;
  bool newTcp = true;
  bool webRtc = true;
};

// The "controlList" JSON of a simulated pad.
std::string ControlList(const zu::padsim::PadPorts& ports, const std::string& padCode, const std::string& sessionId,
                        const std::string& priority, PadNodes nodes = {});
// A Base64 launch text with these members added to the pad's code and name.
std::string LaunchText(const std::string& padCode, const std::string& controlList,
                       const std::string& extraMembers = "");

}  // namespace playtest

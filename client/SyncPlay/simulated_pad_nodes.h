// What the group-control tests share: a simulated pad whose connection record
// play management knows, and a click on a play window.
#pragma once

#include <string>

#include "padsim/simulator.h"
#include "win/types.h"

namespace grouptest {

// Serves the pad (it accepts the session "s-<code>") and records its control and screen nodes with the
// node manager; false when the simulator could not serve it.
bool AddSimulatedPadNode(zu::padsim::Simulator& sim, const std::string& code);
// Records the control and screen nodes of a pad served on that loopback port (by a simulator of this
// process or a zu-padsim beside it) with the node manager.
void RecordSimulatedPadNode(const std::string& code, const std::string& sessionId, int oldTcpPort);

// A left click in the middle of the window's client area, posted to it.
void ClickMiddle(HWND window);

}  // namespace grouptest

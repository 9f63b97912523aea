// What the group-control tests share: a simulated pad whose connection record
// play management knows.
#pragma once

#include <string>

#include "padsim/simulator.h"

namespace grouptest {

// Serves the pad (it accepts the session "s-<code>") and records its control and screen nodes with the
// node manager; false when the simulator could not serve it.
bool AddSimulatedPadNode(zu::padsim::Simulator& sim, const std::string& code);

}  // namespace grouptest

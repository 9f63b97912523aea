// The JSON report sent when the user checks every shown pad at once.
#pragma once

#include <string>

namespace devlist {

// The report's text: the report session (not the user's sign-in session, which is a credential), the page,
// the machine's model, MAC address and id, the channel, the client's version and whether all were selected.
std::string SelectAllReport(bool selectAll);

}  // namespace devlist

// The service client sends what the foundation's reporters hand it: the
// play-network monitor's requests 218 and 219 and the crash report (type 83).
#pragma once

#include <map>
#include <string>

namespace net {

// Registers the senders with the reporters; called when the request service starts.
void InstallReportSenders();
// One monitor request sent on the calling thread; the reply text (empty when none came).
std::string SendMonitorRequest(int type, const std::map<std::string, std::string>& params);

}  // namespace net

#include "playkit/Play/play_launch_text.h"

#include <thread>

#include "Util/algorithm.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/window.h"

namespace playtest {

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto end = std::chrono::steady_clock::now() + zu::testkit::Deadline(timeout);
  for (;;) {
    DuiLib::testing::RunUntilIdle();
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
}

void DropQuit() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

std::string ControlList(const zu::padsim::PadPorts& ports, const std::string& padCode, const std::string& sessionId,
                        const std::string& priority, PadNodes nodes) {
  const std::string ip = "127.0.0.1";
  auto port = [](bool on, int p) { return std::to_string(on ? p : 0); };
  return "{\"padCode\":\"" + padCode + "\",\"sessionId\":\"" + sessionId + "\",\"priority\":\"" + priority +
         "\",\"controlNodes\":[{\"tcpIp\":\"" + ip + "\",\"tcpPort\":" + port(nodes.oldTcp, ports.oldTcp) +
         "}],\"remoteNodes\":[{\"tcpIp\":\"" + ip + "\",\"tcpPort\":" + port(nodes.newTcp, ports.newTcp) +
         ",\"wsIp\":\"" + ip + "\",\"wsPort\":" + port(nodes.webRtc, ports.webSocket) + ",\"udpIp\":\"" + ip +
         "\",\"udpPort\":" + port(nodes.webRtc, ports.udp) + "}]}";
}

std::string LaunchText(const std::string& padCode, const std::string& controlList, const std::string& extraMembers) {
  std::string json = "{\"padCode\":\"" + padCode + "\",\"padName\":\"Pad " + padCode + "\",\"padId\":7001";
  if (!controlList.empty()) json += ",\"controlList\":" + controlList;
  if (!extraMembers.empty()) json += "," + extraMembers;
  json += "}\n";
  return util::algorithm::Instance()->Base64Encode(json);
}

}  // namespace playtest

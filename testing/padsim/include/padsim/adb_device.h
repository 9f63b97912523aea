// A pad's ADB end on loopback: the transport's connect handshake and a plain shell with a few commands,
// enough for the adb tool to connect (through a tunnel or straight) and run a shell command:
//
//   zu::padsim::AdbDevice device({.padCode = "ZU01", .model = "ZU Pad 7"});
//   ASSERT_TRUE(device.Start());   // device.Port(): never one of 5555-5585, which adb treats as emulators
//
// Shell commands: "getprop ro.product.model" (the model), "getprop ro.serialno" (the pad code), "echo ...",
// "ls" (the pad's files). "shell:" without a command is a line shell that echoes what is typed. No features
// are advertised, so the adb tool keeps to the plain shell protocol.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace zu::padsim {

struct AdbDeviceConfig {
  std::string padCode;
  std::string model = "ZU Pad";
  std::vector<std::string> files = {"DCIM", "Download", "Music", "Pictures"};
};

class AdbDevice {
 public:
  explicit AdbDevice(AdbDeviceConfig config);
  ~AdbDevice();  // stops
  AdbDevice(const AdbDevice&) = delete;
  AdbDevice& operator=(const AdbDevice&) = delete;

  // Listens on 127.0.0.1 at a free port outside 5555-5585; false when none could be had.
  bool Start();
  // Closes the listener and every connection; joins the threads.
  void Stop();
  int Port() const;
  // Connections that completed the handshake since Start.
  int Handshakes() const;

  // The reply of one shell command line, as the shell service sends it.
  static std::string RunCommand(const AdbDeviceConfig& config, const std::string& line);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace zu::padsim

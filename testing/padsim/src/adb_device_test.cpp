/*
 * Checks the pad's shell replies directly, then through the installed adb tool. The first test
 * needs no socket. The second starts a device, connects adb to its loopback port and asks for the
 * model; it is skipped where adb is absent.
 */
#include "padsim/adb_device.h"

#include <gtest/gtest.h>

#include <string>

#include "adb_tool.h"

namespace zu::padsim {
namespace {

TEST(AdbDeviceShell, CommandsAnswerFromThePad) {
  const AdbDeviceConfig config{.padCode = "ZU01", .model = "ZU Pad 7", .files = {"DCIM", "notes.txt"}};
  // Doubled blanks and quotes vanish in the echo case, an unknown property still answers a
  // newline, and an empty line answers nothing.
  const struct {
    const char* line;
    const char* reply;
  } cases[] = {
      {"getprop ro.product.model", "ZU Pad 7\n"},
      {"getprop ro.serialno", "ZU01\n"},
      {"getprop ro.other", "\n"},
      {"echo hello  'pad'", "hello pad\n"},
      {"ls", "DCIM\nnotes.txt\n"},
      {"rm -rf /", "rm: not found\n"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(AdbDevice::RunCommand(config, c.line), c.reply) << c.line;
}

TEST(AdbDeviceShell, AdbToolConnectsAndRunsAShellCommand) {
  if (!testkit::AdbTool::Available()) GTEST_SKIP() << "adb is not installed";
  AdbDevice device({.padCode = "ZU02", .model = "ZU Pad 9"});
  ASSERT_TRUE(device.Start());
  // Both ends count as emulator ports; Start draws again on such a pick.
  EXPECT_FALSE(device.Port() >= 5555 && device.Port() <= 5585);
  testkit::AdbTool adb;
  const std::string serial = "127.0.0.1:" + std::to_string(device.Port());
  const testkit::ToolResult connect = adb.Run({"connect", serial});
  ASSERT_EQ(connect.exitCode, 0) << connect.output;
  EXPECT_NE(connect.output.find("connected to " + serial), std::string::npos) << connect.output;
  const testkit::ToolResult model = adb.Run({"-s", serial, "shell", "getprop", "ro.product.model"});
  EXPECT_EQ(model.exitCode, 0) << model.output;
  EXPECT_NE(model.output.find("ZU Pad 9"), std::string::npos) << model.output;
  EXPECT_GE(device.Handshakes(), 1);
}

}  // namespace
}  // namespace zu::padsim

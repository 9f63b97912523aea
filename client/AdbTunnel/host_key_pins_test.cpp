/*
 * Runs HostKeyPins against real paths under the test temp folder. One test takes a single pin file
 * through an ordered series of checks and then compares its full text; the other uses paths where
 * nothing can be written.
 */
#include "AdbTunnel/host_key_pins.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace adbtunnel {
namespace {

KeyDigest Digest(std::uint8_t fill) {
  KeyDigest d{};
  d.fill(fill);
  return d;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(HostKeyPins, FirstKeyIsKeptAndAnotherRefused) {
  const std::string path = testing::TempDir() + "pins_first_" + std::to_string(getpid());
  std::filesystem::remove(path);
  {
    // This line is there first, so the final comparison also shows that Check passes over it and
    // writes it back.
    std::ofstream out(path);
    out << "a line of another shape\n";
  }
  HostKeyPins pins(path);
  // Order matters, as each step sees the pins left by the earlier ones. Key 0x22 is refused on
  // port 22 yet accepted on 2222, and the last step shows that the refusal left the 0x11 pin in
  // place.
  const struct {
    const char* host;
    int port;
    std::uint8_t fill;
    PinCheck want;
  } steps[] = {
      {"10.0.0.1", 22, 0x11, PinCheck::kFirstSeen},
      {"10.0.0.1", 22, 0x11, PinCheck::kMatches},
      {"10.0.0.1", 22, 0x22, PinCheck::kChanged},
      {"10.0.0.1", 2222, 0x22, PinCheck::kFirstSeen},  // another port is another server
      {"10.0.0.11", 22, 0x33, PinCheck::kFirstSeen},   // a host whose text starts like a known one
      {"10.0.0.1", 22, 0x11, PinCheck::kMatches},
  };
  for (const auto& s : steps) {
    EXPECT_EQ(pins.Check(s.host, s.port, Digest(s.fill)), s.want) << s.host << ":" << s.port;
  }
  EXPECT_EQ(ReadAll(path), "a line of another shape\n10.0.0.1:22 " + HostKeyPins::Hex(Digest(0x11)) +
                               "\n10.0.0.1:2222 " + HostKeyPins::Hex(Digest(0x22)) + "\n10.0.0.11:22 " +
                               HostKeyPins::Hex(Digest(0x33)) + "\n");
  std::filesystem::remove(path);
}

TEST(HostKeyPins, NoFileToPinInIsRefusal) {
  EXPECT_EQ(HostKeyPins("").Check("10.0.0.1", 22, Digest(1)), PinCheck::kNotStored);
  const std::string inMissingFolder = testing::TempDir() + "no_such_folder_" + std::to_string(getpid()) + "/pins";
  EXPECT_EQ(HostKeyPins(inMissingFolder).Check("10.0.0.1", 22, Digest(1)), PinCheck::kNotStored);
}

}  // namespace
}  // namespace adbtunnel

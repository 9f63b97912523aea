/*
 * Covers both sides of ParseSshCommand: commands that must fill the record field by field, and a
 * table of commands that must each be refused with a reason.
 */
#include "AdbTunnel/ssh_command.h"

#include <gtest/gtest.h>

namespace adbtunnel {
namespace {

TEST(SshCommand, TheServicesFormBecomesATunnelRecord) {
  AdbConnectionInfo info;
  std::string error;
  ASSERT_TRUE(ParseSshCommand("ssh -p 2022 -L 0:127.0.0.1:40001 pad@127.0.0.1", "pw", info, &error)) << error;
  EXPECT_EQ(info.sshHost, "127.0.0.1");
  EXPECT_EQ(info.sshPort, 2022);
  EXPECT_EQ(info.user, "pad");
  EXPECT_EQ(info.targetHost, "127.0.0.1");
  EXPECT_EQ(info.targetPort, 40001);
  EXPECT_EQ(info.password, "pw");
  EXPECT_TRUE(info.localAddress.empty());
  EXPECT_EQ(info.localPort, 0);
  // The record is used a second time, so reading 22 below shows that the default replaces the
  // earlier 2022.
  ASSERT_TRUE(ParseSshCommand("ssh -N -L 5555:10.1.2.3:5555 u@10.0.0.5", "pw", info, &error)) << error;
  EXPECT_EQ(info.sshPort, 22);
  EXPECT_EQ(info.targetHost, "10.1.2.3");
}

TEST(SshCommand, OtherShapesAreRefused) {
  // The last row differs from an acceptable command only in its empty password, so its refusal has
  // to come from that check. 70000 has five digits and so tests the range check, not the length
  // check.
  const struct {
    const char* command;
    const char* password;
  } bad[] = {
      {"", "pw"},
      {"scp -p 22 a@1.2.3.4", "pw"},
      {"ssh -p 22 pad@1.2.3.4", "pw"},                             // no forward
      {"ssh -p 0 -L 1:2.2.2.2:3 pad@1.2.3.4", "pw"},               // port 0
      {"ssh -p 70000 -L 1:2.2.2.2:3 pad@1.2.3.4", "pw"},           // port beyond range
      {"ssh -L 1:2.2.2.2:x pad@1.2.3.4", "pw"},                    // target port not a number
      {"ssh -L 2.2.2.2:3 pad@1.2.3.4", "pw"},                      // no local part
      {"ssh -L 1:2.2.2.2:3 pad@pads.example.com", "pw"},           // a name, not an address
      {"ssh -L 1:2.2.2.2:3 1.2.3.4", "pw"},                        // no user
      {"ssh -L 1:2.2.2.2:3 -o ProxyCommand=x pad@1.2.3.4", "pw"},  // an option that would run something
      {"ssh -L 1:2.2.2.2:3 pad@1.2.3.4 rm -rf /", "pw"},           // a remote command
      {"ssh -L 1:2.2.2.2:3 pad@1.2.3.4", ""},                      // no password
  };
  for (const auto& c : bad) {
    AdbConnectionInfo info;
    // A marker that must survive the call: a refusal may not alter the caller's record, even when
    // it comes as late as the password check.
    info.user = "kept";
    std::string error;
    EXPECT_FALSE(ParseSshCommand(c.command, c.password, info, &error)) << c.command;
    EXPECT_FALSE(error.empty()) << c.command;
    EXPECT_EQ(info.user, "kept") << c.command;
  }
}

}  // namespace
}  // namespace adbtunnel

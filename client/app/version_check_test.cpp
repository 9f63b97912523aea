// Version comparison and the start-up version check against the demo service.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "RequestRecord/operation_data.h"
#include "Util/os_seam.h"
#include "Util/process_mutex.h"
#include "Util/sys_info.h"
#include "app/shell_test_env.h"
#include "app/ver_check.h"
#include "app/version_text.h"
#include "win/shell.h"
#include "win/test.h"

namespace {

// Read as numbers, 1.00.004 is 1.0.4, so 1.0.5 is newer, and 1.10.0 beats 1.9.9 although it sorts
// lower as text. An empty text reads 0.0.0 and so is not newer.
TEST(VersionText, ComparesNumbersNotText) {
  struct Case {
    const char* offered;
    const char* own;
    bool newer;
  };
  const Case cases[] = {
      {"1.0.5", "1.00.004", true},    {"1.1.0", "1.00.004", true},   {"1.00.004", "1.00.004", false},
      {"0.99.99", "1.00.004", false}, {"v2.0.0", "1.00.004", false}, {"1.10.0", "1.9.9", true},
      {"2", "1.9.9", true},           {"", "1.00.004", false},       {"2.0.0", "1.9.9", true},
  };
  for (const auto& c : cases) EXPECT_EQ(shell::IsNewerVersion(c.offered, c.own), c.newer) << c.offered;
  const auto v = shell::ParseVersion("2.1");
  EXPECT_EQ(v.major, 2);
  EXPECT_EQ(v.minor, 1);
  EXPECT_EQ(v.patch, 0);
}

// VerCheck is one object for the whole process and keeps the prompt, which captures this fixture,
// so every SetUp has to replace the prompt of the test before.
class VerCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Drops requests left by earlier tests, so the counts below cover this test alone.
    zu::win::test::TakeShellRequests();
    VerCheck::Instance()->SetUpdatePrompt([this](const std::wstring& version, const std::wstring&) {
      offered = version;
      return accept;
    });
  }
  // Sets the service's next answer; a test that leaves this out gets the peer's default reply.
  void Offer(const std::string& version, int must) {
    peer.Service().SetReply("/qtx/market/post/checkNewVersion",
                            "{\"versionCode\":\"" + version + "\",\"updateMust\":" + std::to_string(must) +
                                ",\"uuid\":\"uuid-from-service\",\"versionDesc\":\"desc\"}");
  }
  shelltest::ServicePeer peer;
  std::wstring offered;
  bool accept = false;
};

TEST_F(VerCheckTest, CurrentVersionGoesOnAndTakesTheServiceUuid) {
  EXPECT_FALSE(VerCheck::Instance()->Check());
  EXPECT_TRUE(offered.empty());
  auto sent = peer.Service().Requests("/qtx/market/post/checkNewVersion");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].params["systemName"], "windows");
  EXPECT_EQ(sent[0].params["validNewClient"], "1");
  EXPECT_FALSE(util::CSysInfo::Instance()->GetUuid().empty());
}

// accept stays false, so the prompt refuses; with updateMust 1 that alone makes Check return true.
// The uuid is still taken over and no shell request goes out.
TEST_F(VerCheckTest, RefusedMandatoryUpdateEndsStartUp) {
  Offer("1.0.5", 1);
  EXPECT_TRUE(VerCheck::Instance()->Check());
  EXPECT_EQ(offered, L"v1.0.5");
  EXPECT_EQ(util::CSysInfo::Instance()->GetUuid(), "uuid-from-service");
  EXPECT_TRUE(zu::win::test::TakeShellRequests().empty());
}

// The same refusal with updateMust 0 lets the client run on.
TEST_F(VerCheckTest, RefusedOptionalUpdateGoesOn) {
  Offer("1.1.0", 0);
  EXPECT_FALSE(VerCheck::Instance()->Check());
  EXPECT_EQ(offered, L"v1.1.0");
}

// The hand-over lets the mutex go; a client that runs on takes it back.
TEST_F(VerCheckTest, AcceptedWithoutUpdaterGoesOnHoldingItsMutex) {
  ASSERT_TRUE(CreateClientMutex());
  // The update is mandatory, yet Check returns false: the user accepted, and an updater that
  // cannot be started does not end the client.
  Offer("2.0.0", 1);
  accept = true;
  EXPECT_FALSE(VerCheck::Instance()->Check());
  EXPECT_TRUE(util::NamedMutexExists("ZuCorvanePro-Client"));
  ReleaseClientMutex();
}

// With an updater beside the program: started only when the shell reports success.
TEST_F(VerCheckTest, AcceptedUpdateStartsTheUpdaterWithThePid) {
  const std::string folder = util::os::RootDir() + "/program";
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/Update.exe") << "updater";
  const std::string previous = util::os::ProgramFilePath();
  // Check looks for Update.exe beside the program path, so the path is pointed at the prepared
  // folder.
  util::os::SetProgramFilePath(folder + "/ZuCorvanePro");
  Offer("1.0.5", 0);
  accept = true;
  // The shell's answer is also the expected result: true ends the client, false lets it run on,
  // with one request sent either way.
  for (bool started : {true, false}) {
    zu::win::test::SetShellHandler([started](const zu::win::test::ShellRequest&) { return started; });
    EXPECT_EQ(VerCheck::Instance()->Check(), started);
    auto requests = zu::win::test::TakeShellRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, "open");
    EXPECT_NE(requests[0].file.find("Update.exe"), std::string::npos);
    EXPECT_EQ(requests[0].parameters, "Client " + std::to_string(getpid()));
    EXPECT_EQ(requests[0].directory, "");
    EXPECT_EQ(requests[0].show, 5);
  }
  // The handler and the program path are process-wide and would otherwise carry over into later
  // tests.
  zu::win::test::SetShellHandler(nullptr);
  util::os::SetProgramFilePath(previous);
}

TEST_F(VerCheckTest, FailedRequestStartsNormally) {
  peer.Service().SetFault("/qtx/market/post/checkNewVersion", zu::demo::Fault::Error(500, "down"));
  // A mandatory 9.0.0 waits behind the fault, so a Check that overlooked the error would call the
  // prompt and return true.
  Offer("9.0.0", 1);
  EXPECT_FALSE(VerCheck::Instance()->Check());
  EXPECT_TRUE(offered.empty());
}

}  // namespace

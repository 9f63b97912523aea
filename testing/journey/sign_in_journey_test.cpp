// The first road of a new user: sign in by password or through a web account's page, agree to the
// agreement, see the device tab.
#include "journey_steps.h"

namespace zu::journey {
namespace {

TEST_F(Journey, SignInByPasswordShowsTheDeviceTab) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  // The pads came from the service the client was pointed at.
  const auto requests = stack().ServiceRequests();
  EXPECT_NE(std::find_if(requests.begin(), requests.end(),
                         [](const std::string& r) { return r.find("detail-info-list -> 200 code 0") != r.npos; }),
            requests.end());
}

// The web account's page runs in the client's own window and hands the sign-in back by its redirect.
TEST_F(Journey, SignInThroughAWebAccountsPageShowsTheDeviceTab) {
  const auto main = SignInThroughWebAccount();
  ASSERT_TRUE(main);
  ASSERT_TRUE(AcceptAgreement(*main));
  EXPECT_TRUE(ShowsDeviceTab(*main));
  // The page was the service's, its script went on to the redirect, and the code it carried signed in.
  const auto requests = stack().ServiceRequests();
  auto logged = [&](const std::string& part) {
    return std::any_of(requests.begin(), requests.end(), [&](const std::string& r) { return r.find(part) != r.npos; });
  };
  EXPECT_TRUE(logged("/web/pavo/signin"));
  EXPECT_TRUE(logged("/web/pavo/thirdRedirect"));
  EXPECT_TRUE(logged("/api/v1/auth/user/logins -> 200 code 0"));
}

}  // namespace
}  // namespace zu::journey

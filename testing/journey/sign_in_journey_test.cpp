// The first road of a new user: sign in by password, agree to the agreement, see the device tab.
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

}  // namespace
}  // namespace zu::journey

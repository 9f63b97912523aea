// The first road of a new user: sign in by password, agree to the agreement, see the device tab.
#include "journey_steps.h"
#include <iostream>
#include <thread>

namespace zu::journey {
namespace {

TEST_F(Journey, SignInByPasswordShowsTheDeviceTab) {
  const auto main = SignInByPassword();
  ASSERT_TRUE(main);
  std::cout << user().Describe();
  std::this_thread::sleep_for(std::chrono::seconds(4));
  std::cout << user().Describe();
  stack().SaveScreenshot("main");
}

}  // namespace
}  // namespace zu::journey

// Steps of the user's road that several journeys share, each driven through the display only.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "demo_stack.h"

namespace zu::journey {

// A journey's fixture: its own world, started afresh; on a failure the screen and the logs are kept
// and named; every program and the X server stop at the end, also after a failed assertion.
class Journey : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  DemoStack& stack() { return *stack_; }
  XUser& user() { return stack_->user(); }

  // The login window, once the client shows it.
  std::optional<SeenWindow> WaitForLoginWindow();
  // Signs in on the password form; returns the main window once it shows the device tab.
  std::optional<SeenWindow> SignInByPassword();
  // Agrees to the agreement dialog a fresh data root shows first.
  bool AcceptAgreement(const SeenWindow& main);
  // The main window with the demo account's pads listed on its device tab.
  std::optional<SeenWindow> SignInToDeviceTab();

 private:
  std::unique_ptr<DemoStack> stack_;
};

}  // namespace zu::journey

#include "journey_steps.h"

namespace zu::journey {

void Journey::SetUp() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  stack_ = std::make_unique<DemoStack>(info->name());
  ASSERT_EQ(stack_->problem(), "");
  ASSERT_TRUE(stack_->StartClient()) << stack_->problem();
}

void Journey::TearDown() {
  if (HasFailure()) stack_->ReportFailure();
  stack_.reset();
}

std::optional<SeenWindow> Journey::WaitForLoginWindow() {
  return stack().WaitForWindow(DemoStack::Window(kClientClass, kProductTitle, 300, 500), 30, "the login window");
}

std::optional<SeenWindow> Journey::SignInByPassword() {
  const auto login = WaitForLoginWindow();
  if (!login) return std::nullopt;
  SkinLayout skin("LoginUI/LoginUI.xml", login->rect);
  if (!stack().TypeInto(skin, "edit_account", kAccount)) return std::nullopt;
  if (!stack().TypeInto(skin, "edit_password", kPassword)) return std::nullopt;
  if (!stack().ClickControl(skin, "btn_login")) return std::nullopt;
  return stack().WaitForWindow(DemoStack::Window(kClientClass, kProductTitle, 900), 30, "the main window");
}

}  // namespace zu::journey

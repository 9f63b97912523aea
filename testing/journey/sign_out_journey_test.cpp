// Signing out and in again by SMS code, then closing the client: it ends cleanly and leaves nothing running.
#include "journey_steps.h"

namespace zu::journey {
namespace {

// Each window gets a layout of its own built from the rectangle it was found with. A layout does
// not follow the running program, so what a click changes on the screen has to be repeated in it.
TEST_F(Journey, SignOutSignInBySmsCodeAndCloseTheClient) {
  const auto main = SignInToDeviceTab();
  ASSERT_TRUE(main);
  SkinLayout window("MainUI/xml/MainUI.xml", main->rect);
  ASSERT_TRUE(stack().ClickControl(window, "btn_header"));
  const auto personal =
      stack().WaitForWindow(DemoStack::Window(kAnyClass, "CPersonalDataUI"), 10, "the personal data pop-up");
  ASSERT_TRUE(personal);
  SkinLayout card("MainUI/PersonalDataUI.xml", personal->rect);
  ASSERT_TRUE(stack().ClickControl(card, "btn_exit_login"));
  const auto confirm =
      stack().WaitForWindow(DemoStack::Window(kAnyClass, "系统提示"), 10, "the box asking to sign out");
  ASSERT_TRUE(confirm);
  SkinLayout box("Module/MessageBox/MsgBoxWnd.xml", confirm->rect);
  ASSERT_TRUE(stack().ClickControl(box, "btn_ok"));

  const auto login = WaitForLoginWindow();
  ASSERT_TRUE(login);
  SkinLayout form("LoginUI/LoginUI.xml", login->rect);
  ASSERT_TRUE(stack().ClickControl(form, "opt_sms_login"));
  // The click switched the page in the client alone. The form needs the same page chosen before
  // the places of edit_phone and the controls after it are asked for.
  form.SelectTab("tab_login_type", 1);
  ASSERT_TRUE(stack().TypeInto(form, "edit_phone", kMobile));
  ASSERT_TRUE(stack().ClickControl(form, "btn_get_sms"));
  ASSERT_TRUE(stack().WaitFor(
      [&] {
        for (const auto& line : stack().ServiceRequests())
          if (line.find("/valid/code/send -> 200 code 0") != std::string::npos) return true;
        return false;
      },
      10, "the SMS code request at the service"));
  ASSERT_TRUE(stack().TypeInto(form, "edit_sms_code", kSmsCode));
  // Counted before the click, so that the sign-in at the start cannot pass for this one: with 40
  // lines logged by now, the search below begins at index 40, the first line written afterwards.
  const std::size_t before = stack().ServiceRequests().size();
  ASSERT_TRUE(stack().ClickControl(form, "btn_login"));
  EXPECT_TRUE(stack().WaitFor(
      [&] {
        const auto lines = stack().ServiceRequests();
        for (std::size_t i = before; i < lines.size(); ++i)
          if (lines[i].find("/user/logins -> 200 code 0") != std::string::npos) return true;
        return false;
      },
      20, "the sign-in by SMS code at the service"));
  const auto again =
      stack().WaitForWindow(DemoStack::Window(kAnyClass, kProductTitle, 900), 30, "the main window again");
  ASSERT_TRUE(again);

  // Closing the main window ends the client.
  SkinLayout closing("MainUI/xml/MainUI.xml", again->rect);
  ASSERT_TRUE(stack().ClickControl(closing, "btn_close"));
  // An empty result means the client did not end in time, so it is checked before the exit code is
  // read.
  const auto code = stack().client()->WaitForExit(30);
  ASSERT_TRUE(code) << "the client still runs 30 s after its window was closed\n" << user().Describe();
  EXPECT_EQ(*code, 0);
  // The exit code speaks for the client's main process alone; others it started may take a moment
  // longer to go, hence the wait.
  EXPECT_TRUE(
      stack().WaitFor([&] { return stack().LeftBehind().empty(); }, 10, "no process of the client left running"));
}

}  // namespace
}  // namespace zu::journey

// Window tests of the login window: the kit's resources from the skin
// sources, the manual clock, and the login page shown against a demo service.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "Module/WndBase/PageManage.h"
#include "app/shell_test_env.h"
#include "duilib/testing/Driver.h"
#include "login/LoginPage.h"

namespace logintest {

class LoginWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  CLoginPage* Page() { return dynamic_cast<CLoginPage*>(CPageManage::Instance()->GetPage(kPageLogin)); }
  HWND Window() { return CPageManage::Instance()->GetPageWnd(kPageLogin); }
  std::wstring TextOf(const wchar_t* control);
  // Clears the edit and types the text into it.
  void Type(const wchar_t* control, const std::wstring& text);
  bool Visible(const wchar_t* control);

  shelltest::ServicePeer peer;
  std::unique_ptr<DuiLib::testing::Driver> ui;
};

// Where snapshots go.
std::string PngPath(const std::string& name);

}  // namespace logintest

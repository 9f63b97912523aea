#include <gtest/gtest.h>

#include "controls/control_factory.h"
#include "duilib/Core/UIDlgBuilder.h"

using namespace DuiLib;

TEST(ControlFactory, RegistersEveryOwnControlUnderItsShortTag) {
  RegisterCustomControls();
  ASSERT_EQ(CustomControlNames().size(), 29u);
  for (const CDuiString& name : CustomControlNames()) {
    CControlUI* c = CControlFactory::GetInstance()->CreateControl(CControlFactory::TagOf(name));
    ASSERT_NE(c, nullptr) << name.GetData();
    delete c;
  }
  EXPECT_EQ(CControlFactory::GetInstance()->CreateControl(L"CButtonPadExUI"), nullptr);
  EXPECT_EQ(CControlFactory::GetInstance()->CreateControl(L"ButtonPadExUI"), nullptr);
}

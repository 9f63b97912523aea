// Window tests of the controls: the layer's manual clock, the UI-thread
// dispatcher, the skins of the source tree and the own controls registered.
#include <gtest/gtest.h>

#include "Util/message_window.h"
#include "controls/control_factory.h"
#include "duilib/UIlib.h"
#include "win/clock.h"

namespace {

class ControlsEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    zu::win::clock::UseManualClock();
    CMessageWindow::Instance();
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    RegisterCustomControls();
  }
  void TearDown() override { zu::win::clock::UseRealClock(); }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new ControlsEnvironment);

}  // namespace

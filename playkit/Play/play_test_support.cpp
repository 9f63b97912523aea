#include "Play/play_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "Util/message_window.h"
#include "duilib/UIlib.h"
#include "duilib/testing/Driver.h"

namespace playtest {

namespace {
class PlayEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CMessageWindow::Instance();
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    DuiLib::CResourceManager::GetInstance()->LoadLanguage(L"Language\\zh-CN.xml");
  }
};
const auto* gEnv = ::testing::AddGlobalTestEnvironment(new PlayEnvironment);
}  // namespace

bool RecordingHandler::Saw(const std::string& call) const {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

}  // namespace playtest

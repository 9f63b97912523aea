#include "login/login_test_env.h"
#include "wait_until.h"

#include <filesystem>

#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/ui/ui_helpers.h"
#include "win/clock.h"
#include "Util/ui/window_test_env.h"

using namespace DuiLib;

namespace logintest {
namespace {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    uitest::StartWindowTests({ZU_SKIN_SOURCE_DIR L"/", ZU_PNG_DIR});
    RegisterLoginPage();
  }
  void TearDown() override {
    zu::win::clock::Advance(2000);
    zu::win::clock::UseRealClock();
  }
};
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

}  // namespace

std::string PngPath(const std::string& name) { return std::string(ZU_PNG_DIR) + "/" + name; }

void LoginWindowTest::SetUp() {
  CDataManager::Instance()->GetSavedLogins(true).clear();
  CDataManager::Instance()->GetSavedLogins(false).clear();
  CPageManage::Instance()->ShowPage(kPageLogin, 1, nullptr);
  ASSERT_NE(Page(), nullptr);
  ui = std::make_unique<DuiLib::testing::Driver>(Window());
  // The last form used comes back; these tests start on the account form.
  ASSERT_TRUE(ui->Click(L"opt_pwd_login"));
}

void LoginWindowTest::TearDown() {
  ui.reset();
  CPageManage::Instance()->CloseAllPages();
  DuiLib::testing::RunUntilIdle();
  DuiLib::testing::AdvanceClock(5000, 100);
  zu::testkit::PumpUntil([] { return OpenMsgTipCount() == 0; }, 2);
  DuiLib::testing::ClearModalAnswers();
  DuiLib::testing::TakeModalErrors();
}

std::wstring LoginWindowTest::TextOf(const wchar_t* control) {
  CControlUI* c = ui->Find(control);
  return c ? std::wstring(c->GetText().GetData()) : L"<missing>";
}

void LoginWindowTest::Type(const wchar_t* control, const std::wstring& text) {
  CControlUI* c = ui->Find(control);
  ASSERT_NE(c, nullptr) << control;
  c->SetText(L"");
  if (!text.empty()) {
    ASSERT_TRUE(ui->TypeText(control, text)) << control;
  }
}

bool LoginWindowTest::Visible(const wchar_t* control) {
  CControlUI* c = ui->Find(control);
  return c && c->IsVisible();
}

}  // namespace logintest

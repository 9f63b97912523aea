#include "Settings/settings_about_ui.h"

#include <functional>

#include "Module/WndBase/shell_open.h"
#include "NetCore/interface.h"
#include "Util/text_convert.h"
#include "duilib/Core/UIDlgBuilder.h"

using namespace DuiLib;

CSettingsAboutUsUI::CSettingsAboutUsUI(CPaintManagerUI* pm, HWND owner) : pm_(pm), owner_(owner) {
  CDialogBuilder builder;
  if (CControlUI* root = builder.Create(_T("Settings/AboutUsUI.xml"), nullptr, nullptr, pm_)) Add(root);
  if (CControlUI* version = pm_->FindSubControlByName(this, L"label_version"))
    version->SetText((L"当前版本：V" + ::Utf8ToWide(util::Interface::Instance()->GetVersion())).c_str());
  for (const wchar_t* name :
       {L"btn_disclaimer", L"btn_license", L"btn_ysxy", L"btn_official_website", L"btn_simulator"}) {
    CControlUI* button = pm_->FindSubControlByName(this, name);
    if (!button) continue;
    button->OnNotify += MakeDelegate(std::function<bool(void*)>([button](void* param) {
      // Only web addresses reach the shell; a failure leaves the page as it is.
      if (static_cast<TNotifyUI*>(param)->sType == DUI_MSGTYPE_CLICK)
        wndbase::OpenWebAddress(button->GetUserData().GetData());
      return true;
    }));
  }
}

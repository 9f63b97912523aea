#include "login/account/personal_data_ui.h"

#include "NetCore/data_manager.h"
#include "Util/text_convert.h"

using namespace DuiLib;

CPersonalDataUI::CPersonalDataUI(HWND mainWindow)
    : WndBaseUI(mainWindow, SkinFile(), WindowClassName(), WaitingRect{}, WS_POPUP, 0), main_(mainWindow) {}

CPersonalDataUI* CPersonalDataUI::Create(HWND mainWindow) {
  auto* window = new CPersonalDataUI(mainWindow);
  if (!window->GetHWND()) {
    delete window;
    return nullptr;
  }
  window->Fill();
  return window;
}

void CPersonalDataUI::Fill() {
  const UserRecord user = CDataManager::Instance()->CopyUserRecord();
  const std::string name = !user.userName.empty() ? user.userName : user.account;
  const std::string account = !user.email.empty() ? user.email : user.mobile;
  if (CControlUI* c = m_pm.FindControl(L"lab_user_name")) c->SetText(::Utf8ToWide(name).c_str());
  if (CControlUI* c = m_pm.FindControl(L"lab_user_account")) c->SetText(::Utf8ToWide(account).c_str());
  if (CControlUI* c = m_pm.FindControl(L"lab_user_id")) c->SetText((L"ID: " + std::to_wstring(user.userId)).c_str());
}

void CPersonalDataUI::Notify(TNotifyUI& msg) {
  if (msg.pSender && msg.sType == DUI_MSGTYPE_CLICK && msg.pSender->GetName() == L"btn_exit_login") {
    // The main window keeps the card for its next showing, and closes it with itself.
    ::ShowWindow(m_hWnd, SW_HIDE);
    ::PostMessageW(main_, kPersonalSignOutMessage, 0, 0);
    return;
  }
  WndBaseUI::Notify(msg);
}

void CPersonalDataUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}

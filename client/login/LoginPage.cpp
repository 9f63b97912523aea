#include "login/LoginPage.h"

#include <memory>

#include "CustomerService/kefu_entry.h"
#include "Module/WndBase/PageManage.h"
#include "duilib/UIlib.h"
#include "duilib/Window/UIMenu.h"
#include "SavedAccounts/login_util.h"
#include "login/bind_phone_ui.h"
#include "login/code_form.h"
#include "login/forget_password_ui.h"
#include "login/new_device_verify_ui.h"
#include "login/web/third_login_ui.h"
#include "login/register_ui.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/ui/lang_list_ui.h"
#include "Util/path.h"
#include "Util/settings.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "app/shell_texts.h"
#include "Module/WndBase/shell_open.h"
#include "win/shell.h"

using namespace DuiLib;

namespace {

struct FieldRows {
  const wchar_t* row;
  const wchar_t* errorRow;
  const wchar_t* errorLabel;
};

FieldRows RowsOf(LoginField field) {
  switch (field) {
    case LoginField::Account: return {L"hlay_account", L"login_hlay_email_error", L"login_label_email_error"};
    case LoginField::Password:
      return {L"login_hlay_password", L"login_hlay_password_error", L"login_label_password_error"};
    case LoginField::Phone: return {L"login_hlay_phone", L"login_hlay_phone_error", L"login_label_phone_error"};
    case LoginField::SmsCode: return {L"login_hlay_sms", L"login_hlay_smscode_error", L"login_label_smscode_error"};
  }
  return {L"", L"", L""};
}

constexpr DWORD kInputBorder = 0xFFE5E6EB;
constexpr const wchar_t* kAccountItem = L"saved_account_";

std::wstring XmlEscaped(const std::wstring& text) {
  std::wstring out;
  for (wchar_t c : text) {
    switch (c) {
      case L'&': out += L"&amp;"; break;
      case L'<': out += L"&lt;"; break;
      case L'>': out += L"&gt;"; break;
      case L'"': out += L"&quot;"; break;
      case L'\'': out += L"&apos;"; break;
      default: out += c;
    }
  }
  return out;
}
constexpr DWORD kErrorBorder = 0xFFF96D6F;

}  // namespace

CLoginPage::CLoginPage() = default;

void RegisterLoginPage() {
  CPageManage::Instance()->SetPageCreator(kPageLogin, [] { return new CLoginPage(); });
}

void CLoginPage::InitPage(int kind, void*) {
  RECT rc{};
  GetClientRect(m_hWnd, &rc);
  CreateWaiting(RECT{(rc.right - 64) / 2, (rc.bottom - 64) / 2 + 60, 64, 64});
  register_ = new CRegisterUI(&m_pm, this);
  AddChildControl(L"register_container", register_);
  register_->InitControl();
  forget_ = new CForgetPasswordEx(&m_pm, this);
  AddChildControl(L"forget_container", forget_);
  forget_->InitControl();
  // The phone form only when it was the last one used; a first start shows the account form.
  const std::string ini = util::Path::Instance()->GetAppSystemIniPath();
  SelectForm(util::os::IniGetInt(ini, "System Settings", "LoginType", -1) == 1 ? 1 : 0);
  UpdateLanguageRow();
  FillFromSavedAccount();
  login_.SendSysConfig(1);
  // After a sign-out (kind 1) the user signs in by hand.
  if (kind != 0) return;
  const auto& saved = CDataManager::Instance()->GetSavedLogins(FormTab() == 0);
  if (saved.empty() || !saved.front().autoLogin) return;
  const SavedAccount& entry = saved.front();
  LoginParams params;
  params.automatic = true;
  if (entry.loginKind != 0) {
    if (entry.openId.empty()) return;
    params.kind = entry.loginKind;
    params.account = entry.account;
    params.openId = entry.openId;
    params.sessionId = entry.sessionId;
    params.accessToken = entry.accessToken;
    params.refreshToken = entry.refreshToken;
  } else if (!passwordUntouched_) {
    return;
  }
  login_.SetAutomaticLogin(true);
  if (!login_.StartLogin(params)) login_.SetAutomaticLogin(false);
}

void CLoginPage::FillAccount(const SavedAccount& e) {
  fillingForm_ = true;
  SetText(L"edit_account", ::Utf8ToWide(e.account));
  SetText(L"edit_password", L"");
  passwordUntouched_ = false;
  if (e.loginKind == 0 && e.savePassword && !e.password.empty()) {
    SetText(L"edit_password", ::Utf8ToWide(e.password));
    passwordUntouched_ = true;
  }
  if (auto* o = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_save_pwd"))) o->Selected(e.savePassword);
  if (auto* o = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_auto_login"))) o->Selected(e.autoLogin);
  fillingForm_ = false;
}

void CLoginPage::ShowSavedAccounts() {
  const auto& accounts = CDataManager::Instance()->GetSavedLogins(true);
  CControlUI* row = m_pm.FindControl(L"hlay_account");
  if (accounts.empty() || !row) return;
  const RECT pos = row->GetPos();
  const int width = pos.right - pos.left;
  std::wstring xml =
      L"<Window><Font id=\"0\" name=\"default\" size=\"14\" default=\"true\" />"
      L"<Menu bkcolor=\"#FFFFFFFF\" bordersize=\"1\" bordercolor=\"#FFE3E6EC\" inset=\"4,4,4,4\">";
  for (size_t i = 0; i < accounts.size(); ++i)
    xml += L"<MenuElement name=\"" + std::wstring(kAccountItem) + std::to_wstring(i) + L"\" text=\"" +
           XmlEscaped(::Utf8ToWide(accounts[i].account)) + L"\" height=\"34\" width=\"" + std::to_wstring(width - 8) +
           L"\" />";
  xml += L"</Menu></Window>";
  POINT below{pos.left, pos.bottom + 2};
  ClientToScreen(m_hWnd, &below);
  CMenuWnd::CreateMenu(nullptr, xml.c_str(), below, &m_pm);
}

void CLoginPage::FillFromSavedAccount() {
  auto& accounts = CDataManager::Instance()->GetSavedLogins(true);
  auto& phones = CDataManager::Instance()->GetSavedLogins(false);
  if (!accounts.empty()) FillAccount(accounts.front());
  fillingForm_ = true;
  if (!phones.empty()) {
    SetText(L"edit_phone", ::Utf8ToWide(phones.front().account));
    if (auto* o = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_auto_login_phone")))
      o->Selected(phones.front().autoLogin);
  }
  fillingForm_ = false;
}

void CLoginPage::UpdateLanguageRow() {
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_set_lang"))) option->Selected(true, false);
  LanguageManager* languages = LanguageManager::Instance();
  std::string name = languages->GetCurrentDisplayName();
  if (name.empty())
    name = util::LookupText(("id_show_lang_item_" + languages->GetLanguageCode(languages->GetCurrentIndex())).c_str());
  SetText(L"btn_set_lang_text", ::Utf8ToWide(name));
  SetText(L"label_intro_title", shell::Text("id_label_cross_qel_pro"));
  SetText(L"label_intro_detail", shell::Text("id_label_cross_qel_pro_detail"));
}

void CLoginPage::ChooseLanguage() {
  CControlUI* anchor = m_pm.FindControl(L"btn_set_lang_text");
  if (!anchor) return;
  CLangListUI list(m_hWnd);
  if (!list.CreatePopup()) return;
  list.FillItems(LanguageManager::Instance()->GetOfferedLanguages());
  const RECT rc = anchor->GetPos();
  POINT below{rc.left, rc.bottom + 4};
  ClientToScreen(m_hWnd, &below);
  list.ShowAt(below.x, below.y);
  list.ShowModal();
  const int chosen = list.ChosenIndex();
  // The login window may have gone while the list was open.
  if (!IsWindow(m_hWnd)) return;
  if (chosen >= 0 && chosen != LanguageManager::Instance()->GetCurrentIndex())
    LanguageManager::Instance()->SetLanguage(chosen);
  UpdateLanguageRow();
}

void CLoginPage::SelectForm(int tab) {
  if (auto* t = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_login_type"))) t->SelectItem(tab);
  if (auto* o = dynamic_cast<COptionUI*>(m_pm.FindControl(tab == 0 ? L"opt_pwd_login" : L"opt_sms_login")))
    o->Selected(true);
  ShowControl(L"line_pwd_login", tab == 0);
  ShowControl(L"line_sms_login", tab != 0);
  ShowFieldError(LoginField::Account, L"");
}

void CLoginPage::SetText(const wchar_t* control, const std::wstring& text) {
  if (CControlUI* c = m_pm.FindControl(control)) c->SetText(text.c_str());
}

void CLoginPage::ShowControl(const wchar_t* control, bool show) {
  if (CControlUI* c = m_pm.FindControl(control)) c->SetVisible(show);
}

void CLoginPage::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_login") {
      ShowFieldError(LoginField::Account, L"");
      login_.StartLogin(LoginParams{});
    } else if (name == L"btn_close") {
      EndClient();
      return;
    } else if (name == L"btn_account_list") {
      ShowSavedAccounts();
    } else if (name == L"btn_set_lang_text" || name == L"opt_set_lang") {
      ChooseLanguage();
    } else if (name == L"btn_min") {
      ::ShowWindow(m_hWnd, SW_MINIMIZE);
    } else if (name == L"opt_pwd_login") {
      SelectForm(0);
    } else if (name == L"opt_sms_login") {
      SelectForm(1);
    } else if (name == L"btn_get_sms") {
      const std::string phone = Text("edit_phone");
      ShowFieldError(LoginField::Phone, L"");
      if (!CLoginUI::IsPhoneNumber(phone)) {
        ShowFieldError(LoginField::Phone, shell::Text("id_label_input_email_phone_error"));
      } else {
        login_.SendSmsCode(phone, Text("label_phone_region"));
        if (CControlUI* b = m_pm.FindControl(L"btn_get_sms")) b->SetEnabled(false);
      }
    } else if (name == L"btn_verify_code") {
      login_.SendLoginImageRequest();
    } else if (name == L"btn_pavo_login" || name == L"btn_qq_login") {
      OpenWebSignIn(name == L"btn_qq_login" ? kThirdKindQQ : kThirdKindPavo);
    } else if (name == L"btn_google_login") {
      login_.StartGoogleSignIn();
    } else if (name == L"btn_register") {
      ShowFormPage(1);
    } else if (name == L"btn_forget_pwd") {
      ShowFormPage(2);
    } else if (name == L"btn_kefu") {
      // The authorisation, the notice and the agents' queue come first; each refusal was shown already.
      const std::string url = cs::PrepareCustomerService(m_hWnd) ? CDataManager::Instance()->MakeKefuUrl() : "";
      if (url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0)
        ShellExecuteW(nullptr, L"open", ::Utf8ToWide(url).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    }
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED) {
    if (name == L"edit_password" && !fillingForm_) passwordUntouched_ = false;
  } else if (msg.sType == DUI_MSGTYPE_RETURN) {
    if (name == L"edit_account" || name == L"edit_password" || name == L"edit_sms_code") {
      ShowFieldError(LoginField::Account, L"");
      login_.StartLogin(LoginParams{});
    }
  }
  CPageBaseUI::Notify(msg);
}

void CLoginPage::ShowFormPage(int page) {
  if (auto* t = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_switch"))) t->SelectItem(page == 2 ? 1 : 0);
  if (auto* t = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"))) t->SelectItem(page == 1 ? 1 : 0);
  ShowControl(L"vlay_login_type", page == 0);
  ShowControl(L"landding_control", page != 0);
  if (page == 1 && register_) register_->ResetForm(true);
  if (page == 2 && forget_) forget_->ResetForm(true);
}

void CLoginPage::FillHandedAccount(const std::wstring& account, const std::wstring& password) {
  ShowFormPage(0);
  SelectForm(0);
  fillingForm_ = true;
  SetText(L"edit_account", account);
  SetText(L"edit_password", password);
  fillingForm_ = false;
  passwordUntouched_ = false;
}

void CLoginPage::ShowLoginOptions(bool google, bool registration, bool sms) {
  ShowControl(L"btn_google_login", google);
  ShowControl(L"btn_register", registration);
  ShowControl(L"opt_sms_login", sms);
  if (!sms && FormTab() != 0) SelectForm(0);
}

void CLoginPage::OpenNewDeviceCheck(const std::wstring& message, const std::string& phone, const std::string& region) {
  if (newDevice_) return;
  newDevice_ = new CNewDeviceVerifyUI(
      m_hWnd, ::W2U(message), [this](const std::string& code) { login_.SignInWithDeviceCode(code); },
      [this] { newDevice_ = nullptr; });
  newDevice_->SetPhone(phone, region);
  newDevice_->Start();
  newDevice_->ShowWindow(true, true);
}

void CLoginPage::CloseNewDeviceCheck() {
  if (newDevice_) newDevice_->Close(0);
}

void CLoginPage::OpenWebSignIn(int kind) {
  HWND open = kind == kThirdKindQQ ? CQQLoginUI::OpenWindow() : CPavoLoginUI::OpenWindow();
  if (open && IsWindow(open)) {
    ::SetForegroundWindow(open);
    return;
  }
  CThirdLoginUI* window = kind == kThirdKindQQ ? static_cast<CThirdLoginUI*>(new CQQLoginUI(m_hWnd))
                                               : static_cast<CThirdLoginUI*>(new CPavoLoginUI(m_hWnd));
  if (!window->GetHWND()) {
    delete window;
    return;
  }
  window->Start();
}

void CLoginPage::OpenPhoneBinding(std::function<void()> done) {
  auto* window = new CLoginBindPhoneUI(m_hWnd, done);
  if (!window->GetHWND()) {
    delete window;
    done();
    return;
  }
  window->Start();
}

void CLoginPage::StartGoogleTimer() { SetTimer(m_hWnd, kGoogleTimer, 1000, nullptr); }

void CLoginPage::StopGoogleTimer() { KillTimer(m_hWnd, kGoogleTimer); }

void CLoginPage::OpenInBrowser(const std::string& url) { wndbase::OpenWebAddress(::Utf8ToWide(url)); }

void CLoginPage::ShowLoginImage(const std::string& fileName) {
  const std::wstring path = CodeForm::TakePicture(&m_pm, fileName);
  if (CControlUI* button = m_pm.FindControl(L"btn_verify_code")) {
    button->SetBkImage(path.c_str());
    button->Invalidate();
  }
}

LRESULT CLoginPage::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg >= WM_THIRD_CODE && msg <= WM_THIRD_RETRY) {
    // Every string posted in lParam is freed here, also when it is not used.
    std::unique_ptr<CDuiString> text(msg == WM_THIRD_RETRY ? nullptr : reinterpret_cast<CDuiString*>(lParam));
    if (!closing_)
      login_.ThirdMessageHandle(msg, static_cast<int>(wParam), text ? ::W2U(text->GetData()) : std::string());
    return 0;
  }
  if (msg == kRegisteredMessage) {
    std::unique_ptr<RegisteredAccount> handed(reinterpret_cast<RegisteredAccount*>(lParam));
    if (handed && !closing_) FillHandedAccount(handed->account, handed->password);
    return 0;
  }
  if (msg == kPasswordResetMessage) {
    std::unique_ptr<char[]> account(reinterpret_cast<char*>(wParam));
    std::unique_ptr<char[]> password(reinterpret_cast<char*>(lParam));
    if (account && password && !closing_) FillHandedAccount(::Utf8ToWide(account.get()), ::Utf8ToWide(password.get()));
    return 0;
  }
  if (msg == kMsgMenuCommand) {
    auto* command = reinterpret_cast<LPTSTR>(wParam);
    if (!command) return 0;
    const std::wstring name = command;
    m_pm.FreeString(command);
    const std::wstring prefix = kAccountItem;
    const auto& accounts = CDataManager::Instance()->GetSavedLogins(true);
    if (name.rfind(prefix, 0) == 0) {
      const size_t index = std::wcstoul(name.c_str() + prefix.size(), nullptr, 10);
      if (index < accounts.size()) FillAccount(accounts[index]);
    }
    return 0;
  }
  if (msg == WM_TIMER && wParam == kGoogleTimer) {
    login_.GoogleTick();
    return 0;
  }
  if (msg == WM_TIMER && wParam == kSmsTimer) {
    CControlUI* b = m_pm.FindControl(L"btn_get_sms");
    if (--smsSeconds_ <= 0 || !b) {
      KillTimer(m_hWnd, kSmsTimer);
      if (b) {
        b->SetText(shell::Text("id_btn_phone_code_get").c_str());
        b->SetEnabled(true);
      }
    } else {
      b->SetText((std::to_wstring(smsSeconds_) + L"s").c_str());
    }
    return 0;
  }
  return CPageBaseUI::HandleMessage(msg, wParam, lParam);
}

void CLoginPage::OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) {
  int h = 0;
  login_.OperateServiceEvent(msg, reinterpret_cast<OPERATION_DATA*>(wParam), lParam, &h);
  handled = h != 0;
}

int CLoginPage::FormTab() {
  auto* t = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_login_type"));
  return t ? t->GetCurSel() : 0;
}

std::string CLoginPage::Text(const char* control) {
  CControlUI* c = m_pm.FindControl(::Utf8ToWide(control).c_str());
  return c ? ::W2U(c->GetText().GetData()) : std::string();
}

bool CLoginPage::IsSelected(const char* option) {
  auto* o = dynamic_cast<COptionUI*>(m_pm.FindControl(::Utf8ToWide(option).c_str()));
  return o && o->IsSelected();
}

void CLoginPage::ShowWaiting(bool show) {
  CPageBaseUI::ShowWaiting(show);
  if (CControlUI* b = m_pm.FindControl(L"btn_login")) {
    b->SetEnabled(!show);
    b->SetText(show ? L"登录中…" : L"登 录");
  }
}

void CLoginPage::ShowFieldError(LoginField field, const std::wstring& text) {
  if (text.empty()) {
    for (LoginField f : {LoginField::Account, LoginField::Password, LoginField::Phone, LoginField::SmsCode}) {
      const FieldRows rows = RowsOf(f);
      ShowControl(rows.errorRow, false);
      if (CControlUI* r = m_pm.FindControl(rows.row)) r->SetBorderColor(kInputBorder);
    }
    return;
  }
  const FieldRows rows = RowsOf(field);
  SetText(rows.errorLabel, text);
  ShowControl(rows.errorRow, true);
  if (CControlUI* r = m_pm.FindControl(rows.row)) r->SetBorderColor(kErrorBorder);
  ShowControl(field == LoginField::Phone || field == LoginField::SmsCode ? L"login_hlay_to_register_phone"
                                                                         : L"login_hlay_to_register",
              false);
}

void CLoginPage::ShowErrorTip(const std::wstring& text) {
  ShowMsgTipAt(m_hWnd, m_pm.GetFont(4), text, m_pm.FindControl(L"lab_error_anchor"), 2, 0xFFF96D6F);
}

void CLoginPage::ShowMessage(const std::wstring& text) {
  MsgBoxParams params;
  params.parent = m_hWnd;
  params.text = text;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

void CLoginPage::ShowFailureBox(const std::wstring& text) {
  if (!newDevice_ || !newDevice_->GetHWND()) {
    ShowMessage(text);
    return;
  }
  MsgBoxParams params;
  params.parent = newDevice_->GetHWND();
  params.text = text;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

void CLoginPage::ShowTip(const std::wstring& text) { ShowMsgTip(m_hWnd, m_pm.GetFont(4), text, 2); }

void CLoginPage::ShowTipUnder(const char* control, const std::wstring& text) {
  ShowMsgTipAt(m_hWnd, m_pm.GetFont(4), text, m_pm.FindControl(::Utf8ToWide(control).c_str()), 2, 0xFFF96D6F);
}

void CLoginPage::ResetLoginButton() {
  if (CControlUI* b = m_pm.FindControl(L"btn_login")) {
    b->SetEnabled(true);
    b->SetText(L"登 录");
  }
}

void CLoginPage::ShowImageCodeRow() { ShowControl(L"hlay_img_code", true); }

void CLoginPage::StartSmsCountdown() {
  smsSeconds_ = 60;
  if (CControlUI* b = m_pm.FindControl(L"btn_get_sms")) {
    b->SetText(L"60s");
    b->SetTag(60);
    b->SetEnabled(false);
  }
  SetTimer(m_hWnd, kSmsTimer, 1000, nullptr);
}

void CLoginPage::ResetSmsButton() {
  KillTimer(m_hWnd, kSmsTimer);
  if (CControlUI* b = m_pm.FindControl(L"btn_get_sms")) {
    b->SetText(shell::Text("id_btn_phone_code_get").c_str());
    b->SetEnabled(true);
  }
}

void CLoginPage::ShowPage(int page) { CPageManage::Instance()->ShowPage(page, 0, nullptr); }

bool CLoginPage::ShowUpdateNotice(const std::wstring& version, const std::wstring& description) {
  return ShowUpdateTip(m_hWnd, ::W2U(version), ::W2U(description));
}

void CLoginPage::EndClient() {
  ::ShowWindow(m_hWnd, SW_HIDE);
  closing_ = true;
  PostQuitMessage(0);
}

void CLoginPage::ShowMaintenance(const std::string (&texts)[5]) {
  MaintenanceNotice notice;
  notice.parent = m_hWnd;
  notice.hasLink = texts[0];
  notice.imageUrl = texts[1];
  notice.linkUrl = texts[2];
  notice.message = texts[3];
  notice.linkText = texts[4];
  ShowMaintenanceNotice(notice);
}

void CLoginPage::EnableTestButton() {
  if (CControlUI* b = m_pm.FindControl(L"test_button")) b->SetEnabled(true);
}

#include "MainUI/MainUI.h"

#include <memory>

#include "MainUI/main_records.h"

#include "AppStore/app_store_ui.h"
#include "AppStore/store_entries.h"
#include "DeviceOps/device_ops_entry.h"
#include "PadExchange/exchange_entry.h"
#include "Module/UploadEntry/upload_entry.h"
#include "Log/yx_log.h"
#include "Util/message_window.h"
#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/WndBaseUI.h"
#include "duilib/UIlib.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/net_env.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/clipboard.h"
#include "Util/deployment.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/hot_key.h"
#include "Util/settings.h"
#include "Util/string_util.h"
#include "Util/text_convert.h"
#include "app/shell_texts.h"
#include "login/account/device_login_manager_ui.h"
#include "login/account/personal_data_ui.h"
#include "login/account/user_protocol_ui.h"
#include "CloudDiskUI/cloud_disk_panel.h"
#include "PadStore/pad_data_manager.h"
#include "devicelist/PadCenterUI.h"
#include "devicelist/pad_center_messages.h"
#include "PlayerManager/main_bridge.h"
#include "PlayerManager/play_monitor_schedule.h"
#include "PlayerManager/Macro/macro_run_manager.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "NetCore/request_adapter.h"
#include "devicelist/pad_grades.h"
#include "CustomerService/contact_us_ui.h"
#include "NetworkTest/network_testing_ui.h"
#include "Purchase/order_list_ui.h"
#include "Settings/settings_ui.h"
#include "SyncPlay/yun_play_manager.h"
#include "Util/monitor_report.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "Module/WndBase/shell_open.h"
#include "win/clipboard.h"
#include "win/display.h"
#include "win/sync.h"
#include "RequestRecord/request_types.h"
#include <mutex>

using namespace DuiLib;

namespace {

const wchar_t* const kTabOptions[] = {L"opt_pad", L"opt_proxy", L"opt_disk", L"opt_app", L"opt_buy", L"opt_order"};
constexpr UINT kTrayIconId = 102;
constexpr int kScreenshotHotKey = 3;  // the hot-key kinds of the screenshot key and the pad switch
constexpr int kPreviousPadHotKey = 5;
constexpr int kNextPadHotKey = 7;
constexpr std::time_t kExpireCheckSeconds = 3600;

// Windows hidden by the boss key, shown again by the next press or the tray icon.
std::vector<HWND>& BossHiddenWindows() {
  static auto* list = new std::vector<HWND>();
  return *list;
}

BOOL CALLBACK CollectVisible(HWND hwnd, LPARAM main) {
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  if (pid == GetCurrentProcessId() && hwnd != reinterpret_cast<HWND>(main) && IsWindowVisible(hwnd))
    BossHiddenWindows().push_back(hwnd);
  return TRUE;
}

// Web pages the header opens; settings with these defaults.
constexpr const char* kAdbHelpSetting = "adb_help_url";
constexpr const char* kAdbHelpDefault = "https://www.zucorvane.example/help/adb.html";
constexpr const char* kMarketingSetting = "marketing_url";
constexpr const char* kMarketingDefault = "https://www.zucorvane.example/activity/index.html";

std::string SettingOr(const char* key, const char* fallback) {
  const std::string value = util::deployment::Value(key);
  return value.empty() ? fallback : value;
}

std::string SystemIni() { return util::Path::Instance()->GetSystemIniPath(); }

int IniInt(const char* key) { return util::os::IniGetInt(SystemIni(), "Size", key, -1); }
void IniSet(const char* key, int value) { util::os::IniWrite(SystemIni(), "Size", key, std::to_string(value)); }

}  // namespace

void RegisterMainPage() {
  CPageManage::Instance()->SetPageCreator(kPageMain, [] { return new CMainUI(); });
  AllowCrossProcessMessages();
}

CMainUI::CMainUI() { mainui::ReportCrashFile(); }

CMainUI::~CMainUI() { RemoveTrayIcon(); }

void CMainUI::InitPage(int, void*) {
  trayExit_ = false;
  sessionInvalidArmed_ = true;
  backToLogin_ = false;
  logoutRequested_ = false;
  net::SetMainWindow(m_hWnd);
  RECT rc{};
  GetClientRect(m_hWnd, &rc);
  CreateWaiting(RECT{(rc.right - 64) / 2, (rc.bottom - 64) / 2, 64, 64});
  if (CControlUI* ver = m_pm.FindControl(L"lab_ver"))
    ver->SetText((L"v" + ::Utf8ToWide(util::Interface::Instance()->GetVersion())).c_str());
  if (CControlUI* disk = m_pm.FindControl(L"opt_disk")) disk->SetVisible(true);
  mainui::InitSearchHistory();
  // The clipboard windows list this history and write it back whole: it must hold the saved entries first.
  util::ClipBoard::Instance()->ReadClipBoardData();
  nextClipViewer_ = SetClipboardViewer(m_hWnd);
  // The pad lists kept from the last run, until the service's come.
  CDataManager::Instance()->InitLocalExceptionData();
  mainui::InitCustomAbnormalDevicesData();
  util::ReportHelper::Instance()->ReportColdLaunch("app_main_show");
  ReadSystemSettings();
  if (topMost_ == 1) SetWindowPos(m_hWnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  if (notifyIcon_ == 1)
    AddTrayIcon();
  else
    RemoveTrayIcon();
  util::HotKeyManger::Instance()->SetMainWindow(m_hWnd);
  util::HotKeyManger::Instance()->LoadUserHotKeys();
  RegisterWithPlayManagement();
  deviceops::InstallDeviceOps(m_hWnd);
  appstore::InstallAppStoreEntries(m_hWnd);
  padexchange::InstallExchangeEntries(m_hWnd);
  padupload::InstallUploadEntries(m_hWnd);
  RestoreWindowPos();
  UpdateHeader();
  ReqUserInfo();
  // The disk's switch and its closing, which the pop-up sequence tells after the free speed-up.
  RequestAdapter::ReqPanConfig(m_hWnd);
  CheckUserProtocelUI::Request(m_hWnd);
  StartTimers();
  // Each sign-in refreshes the configuration and cleans this user's network summaries.
  ConfigThread::Instance()->Stop();
  ConfigThread::Instance()->Start();
  SetTimer(m_hWnd, kTimerPlayMonitor, 1000, nullptr);
  auto* area = new PadCenterUI(&m_pm, this);
  AddChildControl(L"vlay_center_pad", area);
  padCenter_ = area;
  // The device search offers the recent searches this window keeps.
  if (SearchManager* board = area->SearchBoard())
    board->SetHistory(
        {[] { return mainui::SearchHistory(); }, [](const std::string& text) { mainui::AddSearchHistory(text); }});
  AttachPadCenter(area);
  auto* disk = new clouddisk::CloudDiskManagerUI(&m_pm, m_hWnd);
  disk->SetShowBuyPage([this] { JumpToBuy(); });
  disk->SetInstructionTip([this](const std::wstring& text, RECT at) { instructionTip_.Show(m_hWnd, text, at); },
                          [this] { instructionTip_.Hide(); });
  AddChildControl(L"vlay_cloud_disk", disk);
  disk->InitControl();
  cloudDisk_ = disk;
  auto* store = new appstore::AppStoreUI(&m_pm);
  if (auto* holder = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_app_store"))) holder->Add(store);
  appStore_ = store;
}

void CMainUI::OnDrawClipboard(WPARAM wParam, LPARAM lParam) {
  if (nextClipViewer_) SendMessageW(nextClipViewer_, WM_DRAWCLIPBOARD, wParam, lParam);
  constexpr size_t kMaxHistoryText = 4096;
  const std::string text =
      Utf8Prefix(util::StringU::Trim(::W2U(util::ClipBoard::Instance()->GetClipboardText())), kMaxHistoryText);
  if (text.empty()) return;  // no text, or only blanks
  if (util::ClipBoard::Instance()->AddText(text) == util::ClipBoard::kDone) {
    util::ClipBoard::Instance()->WriteClipBoardData();
    HandHistoryToPlayWindows();
  }
}

void CMainUI::ReadSystemSettings() {
  topMost_ = CommonUtil::ReadSettingInt("TopMost", -1);
  notifyIcon_ = CommonUtil::ReadSettingInt("NotifyIcon", -1);
  saveWndPos_ = CommonUtil::ReadSettingInt("SaveWndPos", -1);
  exitProgram_ = CommonUtil::ReadSettingInt("ExitProgram", -1);
}

void CMainUI::ApplySystemSettings() {
  const int oldTopMost = topMost_;
  ReadSystemSettings();
  if (topMost_ != oldTopMost) {
    SetWindowPos(m_hWnd, topMost_ == 1 ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ApplyTopMostToPlayWindows();
  }
  if (notifyIcon_ == 1)
    AddTrayIcon();
  else
    RemoveTrayIcon();
}

void CMainUI::AddTrayIcon() {
  if (trayShown_) return;
  tray_ = NOTIFYICONDATAW{};
  tray_.hWnd = m_hWnd;
  tray_.uID = kTrayIconId;
  tray_.uFlags = NIF_TIP | NIF_ICON | NIF_MESSAGE;
  tray_.uCallbackMessage = kMsgTrayIcon;
  wcsncpy(tray_.szTip, L"柯万专业版", 127);
  trayShown_ = Shell_NotifyIconW(NIM_ADD, &tray_) != FALSE;
}

void CMainUI::RemoveTrayIcon() {
  if (!trayShown_) return;
  Shell_NotifyIconW(NIM_DELETE, &tray_);
  trayShown_ = false;
}

void CMainUI::StartTimers() {
  if (timersStarted_) return;
  timersStarted_ = true;
  SetTimer(m_hWnd, kTimerUserInfo, 60000, nullptr);
  // The expiry check looks each minute whether its hour has passed (stopped and started with the others).
  SetTimer(m_hWnd, kTimerExpireList, 60000, nullptr);
  SetTimer(m_hWnd, kTimerUnsentMessages, 120000, nullptr);
  SetTimer(m_hWnd, kTimerTick, 1000, nullptr);
}

void CMainUI::StopTimers(bool keepBackground) {
  timersStarted_ = false;
  for (UINT_PTR id : {kTimerExpireList, kTimerUserInfo, kTimerBuyStep, kTimerTick}) KillTimer(m_hWnd, id);
  if (!keepBackground) KillTimer(m_hWnd, kTimerUnsentMessages);
}

void CMainUI::SaveWindowPos() {
  if (!m_hWnd || IsIconic(m_hWnd)) return;
  const UINT dpi = GetDpiForWindow(m_hWnd);
  if (IsZoomed(m_hWnd)) {
    IniSet("WndMax", 1);
  } else {
    RECT rc{};
    GetWindowRect(m_hWnd, &rc);
    IniSet("WndMax", 0);
    IniSet("PosX", rc.left);
    IniSet("PosY", rc.top);
    IniSet("Width", rc.right - rc.left);
    IniSet("Height", rc.bottom - rc.top);
  }
  IniSet("Dpi", dpi ? static_cast<int>(dpi * 100 / 96) : 100);
}

void CMainUI::RestoreWindowPos() {
  const int max = IniInt("WndMax"), x = IniInt("PosX"), y = IniInt("PosY");
  int width = IniInt("Width"), height = IniInt("Height");
  const int dpi = IniInt("Dpi");
  if (width <= 0 || height <= 0) return;
  if (dpi <= 0) {
    const UINT now = GetDpiForWindow(m_hWnd);
    if (now) {
      width = width * static_cast<int>(now) / 96;
      height = height * static_cast<int>(now) / 96;
    }
  }
  if (max == 1) {
    SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
    TNotifyUI click;
    click.sType = DUI_MSGTYPE_CLICK;
    click.pSender = m_pm.FindControl(L"btn_max");
    if (click.pSender) Notify(click);
  } else if (x == -1 && y == -1) {
    SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOZORDER);
    CenterWindow();
  } else if (MonitorFromPoint(POINT{x, y}, MONITOR_DEFAULTTONULL)) {
    SetWindowPos(m_hWnd, nullptr, x, y, width, height, SWP_NOZORDER);
  } else {
    SetWindowPos(m_hWnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    CenterWindow();
  }
}

void CMainUI::ReqUserInfo() {
  auto* r = new OPERATION_DATA(m_hWnd);
  r->requestType = kReqUserInfo;
  r->result = LoginRespParam::UserLoginsResp{};
  CServiceDataManage::Instance()->AsyncReq(r);
}

void CMainUI::UpdateHeader() {
  UserRecord user;
  CDataManager::Instance()->UpdateUser([&user](UserRecord& kept) {
    if (kept.nickName.empty()) kept.nickName = kept.email;
    if (kept.userName.empty()) kept.userName = kept.mobile;
    user = kept;
  });
  const std::string name = user.nickName.empty() ? user.userName : user.nickName;
  CControlUI* header = m_pm.FindControl(L"btn_header");
  if (!header) return;
  header->SetText(::Utf8ToWide(name).c_str());
  header->SetToolTip(::Utf8ToWide(name).c_str());
  header->SetTag(1);
  if (!user.imageUrl.empty()) header->SetAttribute(L"url", ::Utf8ToWide(user.imageUrl).c_str());
  header->Invalidate();
}

int CMainUI::CurrentTab() const {
  auto* tab = dynamic_cast<CTabLayoutUI*>(const_cast<CPaintManagerUI&>(m_pm).FindControl(L"tab_main"));
  return tab ? tab->GetCurSel() : -1;
}

void CMainUI::SelectTab(int index) {
  auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
  if (!tab || index < 0 || index > 5) return;
  // Back on the device list, its lists are asked again.
  if (index == 0) RefreshDeviceList();
  // The cloud disk reads its space again each time it is shown.
  if (index == 2 && cloudDisk_ != nullptr) {
    cloudDisk_->QueryEntrance();
    cloudDisk_->SetPadCount(PadDataManager::Instance()->GetPadCount());
  }
  tab->SelectItem(index);
  // The store's lists are read again from their first page each time it is entered.
  if (index == 3 && appStore_ != nullptr)
    CMessageWindow::Instance()->PostTask(m_hWnd, [self = m_hWnd] {
      if (CMainUI* main = MainPageAccess::GetMainUI(); main && main->GetHWND() == self && main->AppStore())
        main->AppStore()->RefreshAll();
    });
  // The state panel floats over the device list only.
  if (padCenter_) padCenter_->StateRow().ShowPanel(index == 0, true);
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(kTabOptions[index]))) option->Selected(true);
  ShowPurchaseTab(index);
  OnTabChanged(index);
}

void CMainUI::RegisterWithPlayManagement() {
  play::MainPageHelpers page;
  const HWND self = m_hWnd;
  page.shown = [self] { return IsWindow(self) && IsWindowVisible(self); };
  // The device area redraws its master and non-master marks.
  page.padWindowNotice = [self](std::int64_t, int) { PostMessageW(self, kMsgSyncWindowsChanged, 0, 0); };
  // The group's connection check has ended: the page no longer shows itself busy.
  page.clearBusyMark = [this] { ShowWaiting(false); };
  page.text = [this](int kind, const std::string& text) {
    if (kind == play::kMainTextTip) ShowMsgTip(m_hWnd, m_pm.GetFont(2), ::Utf8ToWide(text), 2);
  };
  play::MainBridge::Instance().SetPage(std::move(page));
}

void CMainUI::ShowHiddenWindows() {
  for (HWND hwnd : BossHiddenWindows())
    if (IsWindow(hwnd)) ::ShowWindow(hwnd, SW_SHOW);
  BossHiddenWindows().clear();
}

void CMainUI::OnBossKey(int id) {
  if (id != util::HotKeyManger::Instance()->GetId(1)) return;
  if (IsWindowVisible(m_hWnd)) {
    AddTrayIcon();
    ShowPlayWindows(false);
    bossHidden_ = true;
    EnumWindows(CollectVisible, reinterpret_cast<LPARAM>(m_hWnd));
    for (HWND hwnd : BossHiddenWindows()) ::ShowWindow(hwnd, SW_HIDE);
    ::ShowWindow(m_hWnd, SW_HIDE);
  } else {
    RemoveTrayIcon();
    bossHidden_ = false;
    ::ShowWindow(m_hWnd, SW_SHOW);
    BringWindowToTop(m_hWnd);
    SetForegroundWindow(m_hWnd);
    ShowHiddenWindows();
    ShowPlayWindows(true);
  }
  util::Report::Instance()->ReportStatInfo("bosshotkey_click_report", "");
}

void CMainUI::OpenSharePage(CControlUI* button) {
  const std::string base = ::W2U(button->GetUserData().GetData());
  if (!base.empty()) wndbase::OpenWebAddress(::Utf8ToWide(base + "?" + mainui::MakeH5Query({})));
}

void CMainUI::ShowBox(const std::wstring& text) {
  MsgBoxParams params;
  params.parent = m_hWnd;
  params.text = text;
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

void CMainUI::SessionInvalid(const std::string& message) {
  if (!sessionInvalidArmed_) return;
  sessionInvalidArmed_ = false;
  StopTimers(false);
  CPageManage::Instance()->HideOrCloseWindows(false);
  ShowBox(::Utf8ToWide(message));
  if (m_hWnd) SendMessage(kMsgSessionInvalid, 0, 0);
}

bool CMainUI::CloseOwnBoxesFirst() {
  // A box of this window runs its own loop, mostly inside a handler of this window: destroying the window
  // under it would return that handler into freed memory. The boxes close first, and the close comes again
  // once their loops have ended.
  bool open = false;
  for (HWND box : CPageManage::Instance()->ModalWindows()) {
    if (!IsWindow(box) || GetWindow(box, GW_OWNER) != m_hWnd) continue;
    PostMessageW(box, WM_CLOSE, 0, 0);
    open = true;
  }
  if (open) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  return open;
}

void CMainUI::ClosePlayWindows() {
  PlayWndMgr::Instance()->CloseAll();
  YunPlayManager::Instance()->CloseWindows();
}

void CMainUI::StopUserThreads() {
  KillTimer(m_hWnd, kTimerPlayMonitor);
  ConfigThread::Instance()->Stop();
  MonitorReport::Instance()->Stop();
}

void CMainUI::OpenSettings() {
  if (settingsOpen_) return;
  settingsOpen_ = true;
  CSettingsUI::Run(m_hWnd);
  settingsOpen_ = false;
  // What the settings window wrote takes effect now: top-most, tray icon, position and closing, the list's
  // page or scroll mode.
  ApplySystemSettings();
  if (padCenter_) padCenter_->ReapplyViewSettings();
}

void CMainUI::CloseSequence() {
  if (exitProgram_ == 0) {
    if (padCenter_) padCenter_->StateRow().ShowPanel(false, false);
    AddTrayIcon();
    ::ShowWindow(m_hWnd, SW_HIDE);
    ShowPlayWindows(false);
    SaveWindowPos();
    return;
  }
  if (!UploadCheck() || !PlayCheck()) return;
  SaveWindowPos();
  for (int kind : {1, 3, 5, 7}) util::HotKeyManger::Instance()->UnregisterHotKey(m_hWnd, kind);
  backToLogin_ = false;
  StopUploads();
  Close(0);
}

void CMainUI::RequestPadStatistics() { RequestAdapter::MakePadListParams(m_hWnd); }

void CMainUI::RefreshDeviceList() {
  if (padCenter_) padCenter_->ReloadGroups();
}

void CMainUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return;
  const CDuiString name = msg.pSender->GetName();
  if ((msg.sType == DUI_MSGTYPE_CLICK || msg.sType == DUI_MSGTYPE_MOUSEENTER) && name == L"btn_contactus") {
    if (msg.sType == DUI_MSGTYPE_CLICK) util::Report::Instance()->ReportStatInfo("sidebar_cust_click", "");
    ContactUsUI::Open(m_hWnd);
  } else if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_header") {
      util::Report::Instance()->ReportStatInfo("usrmenu_headicon_click", "");
      OpenPersonalData();
    } else if (name == L"btn_device_login") {
      (new CDeviceLoginManagerUI(m_hWnd))->Start();
    } else if (name == L"btn_share") {
      util::Report::Instance()->ReportStatInfo("padlistpage_opbtn_click", "");
      OpenSharePage(msg.pSender);
    } else if (name == L"btn_msg") {
      util::Report::Instance()->ReportStatInfo("padlistpage_info_click", "");
      OpenMessageCentre();
    } else if (name == L"btn_setting") {
      util::Report::Instance()->ReportStatInfo("padlistpage_setbtn_click", "");
      OpenSettings();
    } else if (name == L"btn_min") {
      ::ShowWindow(m_hWnd, SW_MINIMIZE);
    } else if (name == L"btn_skip_document") {
      wndbase::OpenWebAddress(::Utf8ToWide(SettingOr(kAdbHelpSetting, kAdbHelpDefault)));
    } else if (name == L"btn_marketing") {
      wndbase::OpenWebAddress(::Utf8ToWide(SettingOr(kMarketingSetting, kMarketingDefault)));
    } else if (name == L"btn_max") {
      OnMaximizeClick(msg.pSender);
    } else if (name == L"opt_left_expand" || name == L"btn_group_expand") {
      ToggleGroupColumn(name == L"opt_left_expand");
    } else if (name == L"btn_close") {
      CloseSequence();
      return;
    } else {
      for (int i = 0; i < 6; ++i)
        if (name == kTabOptions[i] && CurrentTab() != i) SelectTab(i);
    }
  }
  CPageBaseUI::Notify(msg);
}

void CMainUI::OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM, bool& handled) {
  handled = true;
  auto* r = reinterpret_cast<OPERATION_DATA*>(wParam);
  if (msg != kMsgRequestResult || !r) return;
  if (r->resultCode == 120006 || r->resultCode == 1100006) {
    SessionInvalid(r->message);
    return;
  }
  if (r->resultCode == -8888) {
    backToLogin_ = true;
    KillTimer(m_hWnd, kTimerUserInfo);
    ShowMaintenance(*r);
    return;
  }
  switch (r->requestType) {
    case kReqCheckUserProtocol: StartPopSequence(r); return;
    case kReqUserInfo:
      if (r->resultCode == 0 && r->result.IsType<LoginRespParam::UserLoginsResp>()) {
        const auto& info = r->result.AnyCast<LoginRespParam::UserLoginsResp>();
        CDataManager::Instance()->UpdateUser([&info](UserRecord& user) {
          if (!info.userName.empty()) user.userName = info.userName;
          if (!info.email.empty()) user.email = info.email;
          if (!info.mobile.empty()) user.mobile = info.mobile;
          if (!info.imageUrl.empty()) user.imageUrl = info.imageUrl;
        });
        UpdateHeader();
      }
      return;
    case kReqHeadImage:
      if (r->resultCode == 0) {
        if (CControlUI* header = m_pm.FindControl(L"btn_header")) {
          const std::string file = util::Path::Instance()->GetUserHeadImagePath();
          header->SetAttribute(L"bkimage", (L"file='" + ::Utf8ToWide(file) + L"' dest='8,4,28,24'").c_str());
          header->Invalidate();
        }
      }
      return;
    case kReqPadStatistic: return;  // the device list's state row takes a good reply first; a failed one is only freed
    case kReqExpirePadList:
      if (r->resultCode == 0) {
        lastExpireListTime_ = std::time(nullptr);
        mainui::MarkExpireRemind(lastExpireListTime_);
        expireRemindPending_ = false;
      }
      return;
    default: handled = OnPopResult(r) || OperateMoreResults(r); return;
  }
}

LRESULT CMainUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The rubber band over the device area sees the raw messages first.
  if (CurrentTab() == 0) OnWindowMessage(m_hWnd, msg, wParam, lParam);
  if (msg == WM_COPYDATA && OnCopyData(lParam)) return TRUE;
  if (OnPopMessage(msg, wParam, lParam)) return 0;
  switch (msg) {
    case WM_MOVE:
      if (personalData_ && IsWindowVisible(personalData_)) MovePersonalData();
      if (padCenter_) padCenter_->StateRow().RepositionPanel();
      break;
    case WM_MOUSEMOVE: HidePersonalDataWhenLeft(); break;
    case kMsgTrayIcon:
      if (lParam == WM_LBUTTONUP || lParam == kMsgTrayRestore) {
        if (notifyIcon_ != 1) RemoveTrayIcon();
        ::ShowWindow(m_hWnd, SW_SHOW);
        if (lParam == WM_LBUTTONUP) SetForegroundWindow(m_hWnd);
        ShowPlayWindows(true);
        ShowHiddenWindows();
        bossHidden_ = false;
      } else if (lParam == WM_RBUTTONUP) {
        POINT cursor{};
        GetCursorPos(&cursor);
        CMenuWnd::CreateMenu(nullptr, L"MainUI\\xml\\TrayMenu.xml", cursor, &m_pm);
      } else if (lParam == kMsgTrayExit) {
        if (!CPageManage::Instance()->ModalWindows().empty()) return 0;
        if (PlayWndMgr::Instance()->GetPlayCount() > 0) {
          ShowBox(shell::Text("id_text_need_close_sync_or_play_window_to_exit"));
          return 0;
        }
        trayExit_ = true;
        exitProgram_ = 1;
        CloseSequence();
      }
      return 0;
    case WM_SIZE:
      if (wParam == SIZE_MINIMIZED) {
        ConfigThread::Instance()->MarkPending();
        StopTimers(true);
      } else {
        ConfigThread::Instance()->RestartIfPending();
        StartTimers();
        SaveWindowPos();
        if (padCenter_) padCenter_->StateRow().RepositionPanel();
      }
      if (CControlUI* version = m_pm.FindControl(L"version_layout")) {
        const UINT dpi = GetDpiForWindow(m_hWnd);
        const int width = LOWORD(lParam) * 96 / static_cast<int>(dpi ? dpi : 96);
        if (wParam != SIZE_MINIMIZED && lParam) version->SetVisible(width > 920);
      }
      if (wParam != SIZE_MINIMIZED && personalData_ && IsWindowVisible(personalData_)) MovePersonalData();
      if (wParam != SIZE_MINIMIZED) MovePurchaseWeb();
      break;
    case WM_CLOSE:
      // Another page took this one's place: the page manager has let it go, and it goes.
      if (CPageManage::Instance()->GetPage(kPageMain) != this) {
        if (CloseOwnBoxesFirst()) return 0;
        StopTimers(false);
        break;
      }
      // A lost session does not wait for the user to answer a box.
      if (backToLogin_ && CloseOwnBoxesFirst()) return 0;
      if (!CPageManage::Instance()->ModalWindows().empty()) {
        CPageManage::Instance()->FlashMainWindow();
        return 0;
      }
      // A running macro keeps the window; a lost session still ends at the login window.
      if (!backToLogin_ && !MacroRunManager::Instance()->IsEmpty()) return 0;
      StopTimers(false);
      ResetHeader();
      StopUserThreads();
      messages_.Stop();
      ResetPopState();
      if (logoutRequested_ || backToLogin_) {
        // The next account starts from nothing of this one: session data, tokens and pad lists go.
        CDataManager::Instance()->Reset();
        net::SetMainWindow(nullptr);
        // Lets this page go and closes it again, which then destroys it.
        CPageManage::Instance()->ShowPage(kPageLogin, 1, nullptr);
        return 0;
      }
      ::ShowWindow(m_hWnd, SW_HIDE);
      PostQuitMessage(0);
      return 0;
    case WM_NCLBUTTONDBLCLK: {
      TNotifyUI click;
      click.sType = DUI_MSGTYPE_CLICK;
      click.pSender = m_pm.FindControl(L"btn_max");
      if (click.pSender) Notify(click);
      return 0;
    }
    case WM_TIMER:
      if (wParam == kTimerUserInfo) {
        if (IsWindowVisible(m_hWnd)) ReqUserInfo();
        return 0;
      }
      if (wParam == kTimerPlayMonitor) {
        TickPlayNetworkMonitor();
        return 0;
      }
      if (wParam == kTimerExpireList) {
        if (std::time(nullptr) - lastExpireListTime_ >= kExpireCheckSeconds) RequestAdapter::ReqExpirePadList(m_hWnd);
        return 0;
      }
      if (wParam == kTimerPadList) {
        KillTimer(m_hWnd, kTimerPadList);
        RequestPadStatistics();
        return 0;
      }
      if (wParam == kTimerUnsentMessages) return 0;
      break;  // kTimerTick: the device list takes it as its one-second tick
    case kMsgMenuCommand: {
      auto* command = reinterpret_cast<LPTSTR>(wParam);
      if (!command) return 0;
      const std::wstring name = command;
      m_pm.FreeString(command);
      // The tray menu's commands; the others belong to the panels (the device list's menus).
      if (name == L"tray_open_main")
        PostMessage(kMsgTrayIcon, 0, kMsgTrayRestore);
      else if (name == L"tray_exit")
        PostMessage(kMsgTrayIcon, 0, kMsgTrayExit);
      else
        for (UControlBase* child : Children())
          child->HandleMessage(kMsgMenuCommand, reinterpret_cast<WPARAM>(name.c_str()), 0);
      return 0;
    }
    case WM_HOTKEY: {
      // The screenshot and pad-switch keys take the focused play window's pad.
      auto* keys = util::HotKeyManger::Instance();
      const int id = static_cast<int>(wParam);
      if (id == keys->GetId(kScreenshotHotKey))
        PlayWndMgr::Instance()->OnScreenshotHotKey();
      else if (id == keys->GetId(kPreviousPadHotKey) || id == keys->GetId(kNextPadHotKey))
        PlayWndMgr::Instance()->OnPadSwitchHotKey(id == keys->GetId(kNextPadHotKey));
      else
        OnBossKey(id);
      return 0;
    }
    case WM_DRAWCLIPBOARD: OnDrawClipboard(wParam, lParam); return 0;
    case WM_CHANGECBCHAIN:
      if (reinterpret_cast<HWND>(wParam) == nextClipViewer_)
        nextClipViewer_ = reinterpret_cast<HWND>(lParam);
      else if (nextClipViewer_)
        SendMessageW(nextClipViewer_, msg, wParam, lParam);
      return 0;
    case kMsgShowText: {
      auto* text = reinterpret_cast<char*>(wParam);
      if (text) {
        ShowBox(::Utf8ToWide(text));
        delete[] text;
      }
      return 0;
    }
    case kMsgAbnormalChanged:
      if (lParam == 1 || lParam == 2) SendMessage(lParam == 1 ? 3671 : 3670, 0, 0);
      mainui::SaveCustomAbnormalDevicesData();
      return 0;
    case kMsgReqUserInfo: ReqUserInfo(); return 0;
    case kMsgRefreshDeviceList: RefreshDeviceList(); return 0;
    case kMsgMacroRefreshCheck: {
      static const wchar_t* const kWaitForMacro[] = {
          L"设备正在进行宏命令，请宏命令完成后手动刷新查看新设备",
          L"设备正在进行宏命令，请宏命令完成后手动刷新查看设备时长变化",
          L"设备正在进行宏命令，请宏命令完成后手动刷新查看设备等级",
      };
      // Group play and a running macro keep their pads' rows: the user refreshes by hand afterwards.
      const bool busy = YunPlayManager::Instance()->IsSyncPlaying() || !MacroRunManager::Instance()->IsEmpty();
      if (!busy)
        RefreshDeviceList();
      else if (lParam >= 1 && lParam <= 3)
        ShowBox(kWaitForMacro[lParam - 1]);
      return 0;
    }
    case kMsgRefreshUnlessPlaying:
      if (PlayWndMgr::Instance()->GetPlayCount() > 0)
        ShowBox(shell::Text("id_text_please_close_play_window_first"));
      else
        RefreshDeviceList();
      return 0;
    case kMsgReloadAfterMove:
      // The device list asks its own lists again; the expiring pads and the statistics come from here.
      RequestAdapter::ReqExpirePadList(m_hWnd);
      RequestPadStatistics();
      break;
    case kMsgCloseMain: Close(1); return 0;
    case kMsgCloudDiskShown:
      if (CControlUI* disk = m_pm.FindControl(L"opt_disk")) disk->SetVisible(wParam == 1);
      if (wParam != 1 && CurrentTab() == 2) SelectTab(0);
      return 0;
    case kMsgSignOut:
      logoutRequested_ = true;
      Close(1);
      return 0;
    case kMsgNetworkTest: CNetworkTestingUI::Run(m_hWnd); return 0;
    case kMsgComingSoon: ShowBox(L"开发小哥正在尽快开发中，敬请期待~"); return 0;
    case kMsgTemplateProgress:
    case kMsgCopyTaskFound:
    case kMsgCopyProgress:
    case kMsgDataTransferProgress:
    case kMsgLosslessExchangeStarted:
    case kMsgExchangeSucceeded: padexchange::TakeMainWindowMessage(m_hWnd, msg, wParam, lParam); return 0;
    case kMsgRedBeansExchanged:
      // The pad's new time is in the store already; the list shows it on its next refresh.
      delete reinterpret_cast<std::string*>(wParam);
      RefreshDeviceList();
      return 0;
    case kMsgExchangeState: {
      std::unique_ptr<std::vector<deviceops::WaitingPad>> pads(
          reinterpret_cast<std::vector<deviceops::WaitingPad>*>(wParam));
      if (pads) deviceops::ShowExchangeState(m_hWnd, *pads, lParam == 1);
      return 0;
    }
    case kMsgAskSignOut: AskSignOut(); return 0;
    case kMsgSessionInvalid:
      // The service client's notice (1) may name the session of an earlier sign-in: only this one's ends here.
      if (wParam == 1 && !ResetPasswordHelper::Instance()->OnSessionInvalid()) return 0;
      SaveWindowPos();
      RemoveTrayIcon();
      // The lost session's pads stop playing with it.
      ClosePlayWindows();
      // A lost session always ends at the login window, never by ending the program.
      backToLogin_ = true;
      Close(1);
      return 0;
    case kMsgOpenCashier: {
      std::unique_ptr<char[]> query(reinterpret_cast<char*>(wParam));
      std::unique_ptr<char[]> giftBox(reinterpret_cast<char*>(lParam));
      JumpToBuyCenter(query ? std::string(query.get()) : std::string());
      return 0;
    }
    case kMsgBuyFromOrders: JumpToBuy(); return 0;
    case kMsgOpenOrders: COrderListUI::Run(m_hWnd); return 0;
    case kMsgBusy: ShowMsgTip(m_hWnd, m_pm.GetFont(2), L"程序正在处理中,请稍后再试!", 2); return 0;
    default: break;
  }
  return CPageBaseUI::HandleMessage(msg, wParam, lParam);
}

void CMainUI::OnFinalMessage(HWND hwnd) {
  deviceops::CloseDeviceOps();
  padexchange::CloseExchangeEntries();
  padupload::CloseUploadEntries();
  play::MainBridge::Instance().SetPage({});
  RemoveTrayIcon();
  if (personalData_ && IsWindow(personalData_)) DestroyWindow(personalData_);
  personalData_ = nullptr;
  personalDataWnd_ = nullptr;
  padCenter_ = nullptr;
  proxyPage_ = buyPage_ = orderPage_ = nullptr;
  if (cloudDisk_ != nullptr) cloudDisk_->Shutdown();
  cloudDisk_ = nullptr;
  StopUserThreads();
  ChangeClipboardChain(hwnd, nextClipViewer_);
  util::HotKeyManger::Instance()->UnregisterAll(hwnd);
  if (net::MainWindow() == hwnd) net::SetMainWindow(nullptr);
  CPageBaseUI::OnFinalMessage(hwnd);
}

namespace MainPageAccess {

CMainUI* GetMainUI() { return dynamic_cast<CMainUI*>(CPageManage::Instance()->GetPage(kPageMain)); }

PadCenterUI* GetPadCenter() {
  CMainUI* main = GetMainUI();
  return main ? main->PadCenter() : nullptr;
}

void ShowMainTip(const std::wstring& text, int seconds) {
  if (CMainUI* main = GetMainUI()) ShowMsgTip(main->GetHWND(), main->GetPaintManager().GetFont(2), text, seconds);
}

void RestartPreviewShots() {
  PadCenterUI* area = GetPadCenter();
  if (!area) return;
  area->ResetShown();
  area->SetShownPads({});
}

int64_t GetNextPadInfo(int64_t padId, bool next) {
  PadCenterUI* area = GetPadCenter();
  if (!area) return -1;
  const auto& shown = area->DisplayList();
  for (size_t i = 0; i < shown.size(); ++i) {
    if (!shown[i] || shown[i]->padId != padId) continue;
    if (next) return i + 1 < shown.size() && shown[i + 1] ? shown[i + 1]->padId : -1;
    return i > 0 && shown[i - 1] ? shown[i - 1]->padId : -1;
  }
  return -1;
}

bool EndCoverSelection() {
  CMainUI* main = GetMainUI();
  if (!main || !main->HasBand()) return false;
  // A disabled window ends the band where the pointer is, as a modal box over it does.
  main->OnWindowMessage(main->GetHWND(), WM_ENABLE, 0, 0);
  return true;
}

}  // namespace MainPageAccess

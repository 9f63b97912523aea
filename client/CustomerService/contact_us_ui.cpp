/*
 * Runs the contact pop-up and the small card that opens beside it, both of which delete themselves
 * in their final window message. At most one pop-up exists at a time, tracked by its handle. A
 * click on the log button starts a worker thread, which posts its result back; the handler of that
 * message joins the thread and shows the tip. The thread uses the window object, so the destructor
 * waits for it as well.
 */
#include "CustomerService/contact_us_ui.h"

#include "CustomerService/log_upload.h"
#include "Module/WndBase/shell_open.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/data_manager.h"
#include "Util/guarded_run.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/text_convert.h"
#include "duilib/Core/UIDefine.h"
#include "win/clock.h"

using namespace DuiLib;

namespace {
HWND g_open = nullptr;
}  // namespace

PopContacUsMsg::PopContacUsMsg(HWND parent, Card card)
    : WndBaseUI(parent, card == kManager ? L"ContactUs\\KefuManagerWnd.xml" : L"ContactUs\\KefuWeixinUI.xml",
                L"PopContacUsMsg", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {}

void PopContacUsMsg::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"btn_ok") Close(1);
  WndBaseUI::Notify(msg);
}

void PopContacUsMsg::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}

ContactUsUI::ContactUsUI(HWND parent)
    : WndBaseUI(parent, L"ContactUs\\ContactUsUI.xml", L"ContactUsUI", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {
  if (!m_hWnd) return;
  const bool signedIn = !CDataManager::Instance()->CopyUserRecord().session.empty();
  const bool logs = LogUploadEnabled();
  if (CControlUI* manager = m_pm.FindControl(L"hlay_manger")) manager->SetVisible(signedIn);
  if (CControlUI* log = m_pm.FindControl(L"log_layout")) log->SetVisible(logs);
  // The base height fits neither optional row, and each visible row adds 46: 329 with none, 375
  // with one, 421 with both. The background picture changes along with it.
  int height = 329;
  const wchar_t* background = L"ContactUs/ico-kefu-bk-min.png";
  if (signedIn && logs) {
    height += 92;
    background = L"ContactUs/ico-kefu-bk-log.png";
  } else if (signedIn || logs) {
    height += 46;
    background = L"ContactUs/ico-kefu-bk.png";
  }
  if (CControlUI* main = m_pm.FindControl(L"vlay_main")) main->SetBkImage(background);
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  ::SetWindowPos(m_hWnd, nullptr, rc.left, rc.top, rc.right - rc.left, CDPI().Scale(height),
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

ContactUsUI::~ContactUsUI() { JoinUpload(); }

// A missing setting counts as enabled, while a stored value other than 1 turns the upload off.
bool ContactUsUI::LogUploadEnabled() { return CfgDtMgr::Instance()->GetInt("config_report_log_enable", 1) == 1; }

ContactUsUI* ContactUsUI::Open(HWND mainWindow) {
  if (g_open && ::IsWindow(g_open)) {
    ::ShowWindow(g_open, SW_SHOW);
    // Null is returned both here and when creation fails, so a caller can't take it as a sign that
    // no pop-up is showing.
    return nullptr;
  }
  auto* window = new ContactUsUI(mainWindow);
  if (!window->GetHWND()) {
    // Without a window no final message will come to delete the object, so it is deleted by hand.
    delete window;
    return nullptr;
  }
  g_open = window->GetHWND();
  ::ShowWindow(g_open, SW_SHOW);
  return window;
}

void ContactUsUI::Tip(const std::wstring& text) { ShowMsgTip(m_hWnd, m_pm.GetFont(14), text, 2); }

void ContactUsUI::OpenCard(PopContacUsMsg::Card card) {
  // One card at a time: while a card is open, hovering over the other button changes nothing.
  if (card_ && ::IsWindow(card_)) return;
  auto* window = new PopContacUsMsg(m_hWnd, card);
  if (!window->GetHWND()) {
    delete window;
    return;
  }
  // The card's right edge meets the pop-up's left edge: with the pop-up at 500 and a card 200
  // wide, it lands at 300. It is shown without being activated.
  card_ = window->GetHWND();
  RECT mine{}, theirs{};
  ::GetWindowRect(m_hWnd, &mine);
  ::GetWindowRect(card_, &theirs);
  ::SetWindowPos(card_, nullptr, mine.left - (theirs.right - theirs.left), mine.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  ::ShowWindow(card_, SW_SHOWNOACTIVATE);
}

void ContactUsUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const std::wstring name = msg.pSender->GetName().GetData();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_kefu") {
      util::Report::Instance()->ReportStatInfo("custmenu_onlinecust_click", "");
      wndbase::OpenWebAddress(::Utf8ToWide(CDataManager::Instance()->MakeKefuUrl()));
    } else if (name == L"btn_log") {
      OnLogClick();
    } else if (name == L"btn_weibo" || name == L"btn_forum") {
      util::Report::Instance()->ReportStatInfo(
          name == L"btn_weibo" ? "custmenu_custweibo_click" : "custmenu_custforum_click", "");
      // The pages' addresses are the skin's user data of each button.
      wndbase::OpenWebAddress(msg.pSender->GetUserData().GetData());
    }
  } else if (msg.sType == DUI_MSGTYPE_MOUSEENTER) {
    if (name == L"btn_weixin") OpenCard(PopContacUsMsg::kWeixin);
    if (name == L"btn_manager") OpenCard(PopContacUsMsg::kManager);
  }
  WndBaseUI::Notify(msg);
}

void ContactUsUI::OnLogClick() {
  if (!LogUploadEnabled()) return;
  const uint64_t now = zu::win::clock::NowMs();
  if (uploadedOnce_ && now - lastUploadMs_ < kUploadIntervalMs) {
    // Rounds up to whole seconds, so the tip never says 0: 12,500 ms after the last upload 17,500
    // ms remain, shown as 18.
    const uint64_t left = (kUploadIntervalMs - (now - lastUploadMs_) + 999) / 1000;
    wchar_t text[64];
    std::swprintf(text, 64, L"日志上报间隔时间较短,请等待%d秒", static_cast<int>(left));
    Tip(text);
    return;
  }
  lastUploadMs_ = now;
  uploadedOnce_ = true;
  if (uploading_) {
    Tip(L"日志正在上报,请等待");
    return;
  }
  // A finished thread stays joinable until it is joined, and destroying a joinable std::thread
  // ends the program, so the old one goes first.
  JoinUpload();
  uploading_ = true;
  const HWND self = m_hWnd;
  upload_ = std::make_unique<std::thread>([this, self] {
    bool ok = false;
    util::RunGuarded("log upload", [&] { ok = cs::ReportLogToStorage().ok; });
    // Cleared before the post, so Uploading() can already be false while the tip is still to come.
    uploading_ = false;
    // The tip is shown by the window on the UI thread; a window already gone gets nothing.
    ::PostMessageW(self, kMsgUploadDone, ok ? 1 : 0, 0);
  });
}

void ContactUsUI::JoinUpload() {
  if (upload_ && upload_->joinable()) upload_->join();
  upload_.reset();
}

LRESULT ContactUsUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kMsgUploadDone) {
    JoinUpload();
    Tip(wParam == 1 ? L"日志上报成功" : L"日志上报失败");
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void ContactUsUI::OnFinalMessage(HWND hwnd) {
  // Only the tracked window clears the handle, after which Open can create a new one.
  if (g_open == hwnd) g_open = nullptr;
  if (card_ && ::IsWindow(card_)) ::DestroyWindow(card_);
  WndBaseUI::OnFinalMessage(hwnd);
  delete this;
}

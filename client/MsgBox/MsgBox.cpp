#include "MsgBox/MsgBox.h"

#include <curl/curl.h>

#include <algorithm>
#include <thread>

#include "Module/WndBase/AnimationUI.h"
#include "Module/WndBase/PageManage.h"
#include "Module/WndBase/shell_open.h"
#include "Util/curl_sink.h"
#include "Util/http_transfer.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Core/UIResource.h"
#include "Module/WndBase/ResetPasswordHelper.h"
#include "win/display.h"

using namespace DuiLib;

namespace {

bool IsClick(const TNotifyUI& msg) { return msg.sType == DUI_MSGTYPE_CLICK && msg.pSender; }
bool NameIs(const TNotifyUI& msg, LPCTSTR name) { return msg.pSender->GetName().CompareNoCase(name) == 0; }
// Closes a box on its close, cancel and yes buttons; false for any other click.
bool CloseOnAnswer(CWindowWnd& box, const TNotifyUI& msg, bool& confirmed) {
  if (NameIs(msg, _T("close_button")) || NameIs(msg, _T("cancel_button"))) {
    confirmed = false;
  } else if (NameIs(msg, _T("yes_button"))) {
    confirmed = true;
  } else {
    return false;
  }
  box.Close(1);
  return true;
}

// Main monitor DPI / 96; a factor below 0.1 counts as 1.
double MonitorScale() {
  int dpi = GetDeviceCaps(nullptr, LOGPIXELSX);
  double f = dpi / 96.0;
  return f < 0.1 ? 1.0 : f;
}

void PutMessage(CPaintManagerUI& pm, const std::wstring& text, bool rich) {
  CControlUI* label = pm.FindControl(_T("Msg"));
  CControlUI* richMsg = pm.FindControl(_T("rich_msg"));
  if (rich) {
    if (label) label->SetVisible(false);
    if (richMsg) {
      richMsg->SetVisible(true);
      richMsg->SetText(text.c_str());
    }
  } else {
    if (richMsg) richMsg->SetVisible(false);
    if (label) {
      label->SetVisible(true);
      label->SetText(text.c_str());
    }
  }
}

}  // namespace

void CMsgBox::InitWindow() { keepOption_ = true; }

void CMsgBox::Notify(TNotifyUI& msg) {
  if (IsClick(msg) && !CloseOnAnswer(*this, msg, confirmed_) && NameIs(msg, _T("opt_sel"))) {
    auto* opt = static_cast<COptionUI*>(msg.pSender->GetInterface(_T("Option")));
    if (opt) keepOption_ = !opt->IsSelected();
  }
  WindowImplBase::Notify(msg);
}

void CMsgBox::OnFinalMessage(HWND hwnd) {
  CPageManage::Instance()->RemoveModalWindow(hwnd);
  WindowImplBase::OnFinalMessage(hwnd);
}

bool ShowMsgBox(MsgBoxParams params) {
  if (params.text.empty()) return false;
  CMsgBox box;
  CDPI dpi;
  int width = dpi.Scale(std::max(params.width, 360));
  int height = dpi.Scale(std::max(params.height, 168));
  LPCTSTR caption = CResourceManager::GetInstance()->GetText(_T("id_msg_title"));
  box.Create(params.parent, caption ? caption : _T(""), WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOPMOST | WS_EX_TOOLWINDOW, 0,
             0, width, height);
  if (!box.GetHWND()) return false;
  box.CenterWindow();
  CPageManage::Instance()->AddModalWindow(box.GetHWND());
  CPaintManagerUI& pm = box.GetPaintManager();
  CControlUI* title = pm.FindControl(_T("title"));
  if (title && !params.title.empty()) title->SetText(params.title.c_str());
  if (CControlUI* yes = pm.FindControl(_T("yes_button")); yes && !params.yesText.empty()) {
    yes->SetFixedWidth(80);
    yes->SetText(params.yesText.c_str());
  }
  PutMessage(pm, params.text, params.richText);
  if (title && params.titleAlignLeft) title->SetAttribute(_T("align"), _T("left"));
  if (CControlUI* cancel = pm.FindControl(_T("cancel_button"))) cancel->SetVisible(params.kind == 4);
  if (CControlUI* label = pm.FindControl(_T("Msg")); label && params.textAlignLeft)
    label->SetAttribute(_T("align"), _T("left"));
  box.ShowModal();
  bool confirmed = box.IsConfirmed();
  if (params.parent && IsWindow(params.parent) && IsIconic(params.parent)) {
    ShowWindow(params.parent, SW_RESTORE);
    PostMessageW(params.parent, kMsgShowWaiting, 0, 0);
  }
  return confirmed;
}

bool ConfirmReplacePhone(HWND parent, bool& keepIcons) {
  CMsgBox box;
  CDPI dpi;
  box.Create(parent, _T("系统提示"), WS_POPUP | WS_CLIPCHILDREN, 0, 0, 0, dpi.Scale(360), dpi.Scale(200));
  if (!box.GetHWND()) return false;
  box.CenterWindow();
  CPaintManagerUI& pm = box.GetPaintManager();
  if (CControlUI* opt = pm.FindControl(_T("opt_sel"))) opt->SetVisible(true);
  if (CControlUI* msg = pm.FindControl(_T("Msg")))
    msg->SetText(_T("更换云手机，云手机里面的数据将被全部清除，是否更换？"));
  if (CControlUI* cancel = pm.FindControl(_T("cancel_button"))) cancel->SetVisible(true);
  FlashWindow(parent, TRUE);
  box.ShowModal();
  keepIcons = box.KeepOption();
  return box.IsConfirmed();
}

void CMsgBoxUpdateDevice::Notify(TNotifyUI& msg) {
  if (IsClick(msg)) CloseOnAnswer(*this, msg, confirmed_);
  WindowImplBase::Notify(msg);
}

bool ShowDeviceNotice(MsgBoxParams params) {
  double f = MonitorScale();
  int width = static_cast<int>(std::max(params.width, 300) * f);
  int height = static_cast<int>(std::max(params.height, 180) * f);
  CMsgBoxUpdateDevice box;
  box.Create(params.parent, _T("提示"), WS_POPUP | WS_CLIPCHILDREN, WS_EX_TOOLWINDOW, 0, 0, width, height);
  if (!box.GetHWND()) return false;
  ResetPasswordHelper::Instance()->AddWindow(&box);
  box.CenterWindow();
  CPaintManagerUI& pm = box.GetPaintManager();
  if (CControlUI* yes = pm.FindControl(_T("yes_button")); yes && !params.yesText.empty()) {
    yes->SetFixedWidth(80);
    yes->SetText(params.yesText.c_str());
  }
  PutMessage(pm, params.text, params.richText);
  if (CControlUI* no = pm.FindControl(_T("nobtn"))) no->SetVisible(params.kind == 4);
  if (CControlUI* label = pm.FindControl(_T("Msg")); label && params.textAlignLeft)
    label->SetAttribute(_T("align"), _T("left"));
  box.ShowModal();
  return box.IsConfirmed();
}

CUpMsgBox::CUpMsgBox(const MaintenanceNotice& notice) : notice_(notice), picture_(std::make_shared<Picture>()) {}

void CUpMsgBox::InitWindow() {
  picture_ = std::make_shared<Picture>();
  CControlUI* pic = m_pm.FindControl(_T("icon_ver"));
  if (notice_.hasLink == "0" || notice_.imageUrl.empty()) {
    if (pic) pic->SetVisible(false);
  } else {
    if (pic) pic->SetVisible(true);
    std::shared_ptr<Picture> picture = picture_;
    std::string url = notice_.imageUrl;
    HWND hwnd = m_hWnd;
    std::thread([picture, url, hwnd] {
      std::string body;
      long status = 0;
      util::TransferOptions options;
      options.timeoutSeconds = 120;
      int rc = CURLE_FAILED_INIT;
      {
        util::HttpTransfer transfer(options);
        if (transfer) {
          curl_easy_setopt(transfer.Handle(), CURLOPT_URL, url.c_str());
          curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEFUNCTION, util::AppendToString);
          curl_easy_setopt(transfer.Handle(), CURLOPT_WRITEDATA, &body);
          rc = transfer.Perform();
          if (rc == CURLE_OK) status = transfer.Status();
        }
      }
      std::lock_guard<std::mutex> lock(picture->lock);
      if (rc == CURLE_OK && status == 200 && !body.empty()) {
        picture->bytes = std::move(body);
        picture->ready = true;
        PostMessageW(hwnd, WM_PAINT, 0, 0);
      } else {
        picture->bytes.clear();
      }
    }).detach();
  }
  if (CControlUI* link = m_pm.FindControl(_T("download"))) link->SetText(::Utf8ToWide(notice_.linkText).c_str());
  if (CControlUI* msg = m_pm.FindControl(_T("Msg"))) msg->SetText(::Utf8ToWide(notice_.message).c_str());
}

LRESULT CUpMsgBox::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  LRESULT r = WindowImplBase::HandleMessage(msg, wParam, lParam);
  if (msg == WM_PAINT && notice_.hasLink == "1" && picture_ && picture_->ready && !pictureShown_) {
    std::string bytes;
    {
      std::lock_guard<std::mutex> lock(picture_->lock);
      bytes = picture_->bytes;
    }
    int w = 0, h = 0;
    std::vector<std::uint32_t> argb;
    CControlUI* pic = m_pm.FindControl(_T("icon_ver"));
    if (pic && !bytes.empty() && CRenderEngine::DecodeImage(bytes, &w, &h, &argb)) {
      m_pm.AddImage(_T("maintenance_notice_picture"), w, h, argb.data(), true);
      pic->SetBkImage(_T("maintenance_notice_picture"));
      pictureShown_ = true;
    }
  }
  return r;
}

void CUpMsgBox::Notify(TNotifyUI& msg) {
  if (IsClick(msg)) {
    if (NameIs(msg, _T("close_button"))) {
      Close(1);
    } else if (NameIs(msg, _T("download"))) {
      if (notice_.hasLink == "1") wndbase::OpenWebAddress(::Utf8ToWide(notice_.linkUrl));
      Close(1);
    }
  }
  WindowImplBase::Notify(msg);
}

void ShowMaintenanceNotice(MaintenanceNotice notice) {
  CUpMsgBox box(notice);
  box.Create(notice.parent, _T("维护提示"), WS_POPUP | WS_CLIPCHILDREN, 0);
  if (!box.GetHWND()) return;
  box.CenterWindow();
  box.ShowModal();
}

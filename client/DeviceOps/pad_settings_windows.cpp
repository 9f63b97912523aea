#include "DeviceOps/pad_settings_windows.h"

#include <cmath>
#include <cstdio>

#include "DeviceOps/input_checks.h"
#include "DeviceOps/ops_texts.h"
#include "DeviceOps/reply_lists.h"
#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/request_adapter.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/language.h"
#include "Util/text_convert.h"
#include "DeviceOps/batch_routing.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Core/UIRender.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

void Box(HWND parent, const std::wstring& text) {
  MsgBoxParams box;
  box.parent = parent;
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

// A change the service took for every pad: the reply's code is 0 and it names no refused pad.
bool TookForEveryPad(const OPERATION_DATA* record) {
  return record->resultCode == 0 && deviceops::ReadReplyLists(record->response).fail.empty();
}

OPERATION_DATA* NewRequest(int type, HWND target, const std::string& padIds) {
  OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(type, target);
  if (r && !padIds.empty()) r->AddParam("padIds", padIds);
  return r;
}

}  // namespace

// ---- location

ChangeLocationWnd::ChangeLocationWnd(HWND parent)
    : WndBaseUI(parent, L"MainUI/xml/ChangeLocationWnd.xml", L"ChangeLocationWnd", WaitingRect{0, 52, 480, 316},
                WS_POPUP, WS_EX_TOOLWINDOW) {}

void ChangeLocationWnd::SetPadIds(const std::vector<int64_t>& ids) {
  if (ids.empty()) {
    YXLOG(2, "ChangeLocationWnd must has padIds");
    return;
  }
  padIds_ = deviceops::JoinPadIds(ids);
  RequestAdapter::ReqPadModelInfo(GetHWND(), ids.front());
}

std::wstring ChangeLocationWnd::PlaceText(double lat, double lng) {
  wchar_t text[96];
  std::swprintf(text, 96, L"%.4f°%lc %.4f°%lc", std::fabs(lat), lat >= 0 ? L'N' : L'S', std::fabs(lng),
                lng >= 0 ? L'E' : L'W');
  return text;
}

void ChangeLocationWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_ok") return ReqSetLocation();
    if (name == L"btn_cancer") return Close(0);
  }
  WndBaseUI::Notify(msg);
}

void ChangeLocationWnd::ReqSetLocation() {
  CControlUI* lat = m_pm.FindControl(L"edit_lat");
  CControlUI* lng = m_pm.FindControl(L"edit_lng");
  if (!lat || !lng) return;
  const std::string latText = ::W2U(lat->GetText().GetData());
  const std::string lngText = ::W2U(lng->GetText().GetData());
  const std::string refused = deviceops::CheckLocation(latText, lngText);
  if (!refused.empty()) {
    ShowMsgTip(GetHWND(), m_pm.GetFont(4), deviceops::Text(refused.c_str()), 1);
    return;
  }
  OPERATION_DATA* r = NewRequest(kReqSetLocation, GetHWND(), padIds_);
  if (!r) return;
  r->AddParam("lon", lngText);
  r->AddParam("lat", latText);
  ShowWaiting(true);
  PadCenterReqAdpater::Queue(r, true);
}

void ChangeLocationWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  if (record->requestType == kReqSetLocation) {
    handled = true;
    ShowWaiting(false);
    if (!TookForEveryPad(record)) return Box(GetHWND(), deviceops::Text("id_text_location_fail"));
    const double lat = std::strtod(::W2U(m_pm.FindControl(L"edit_lat")->GetText().GetData()).c_str(), nullptr);
    const double lng = std::strtod(::W2U(m_pm.FindControl(L"edit_lng")->GetText().GetData()).c_str(), nullptr);
    SetControlText(PlaceText(lat, lng).c_str(), L"label_cur_location");
    return Box(GetHWND(), deviceops::Text("id_text_location_succ"));
  }
  if (record->requestType == kReqPadModelInfo) {
    handled = true;
    if (record->resultCode == 0 && record->result.IsType<PadDevicePhoneInfo>()) {
      const auto& info = record->result.AnyCast<PadDevicePhoneInfo>();
      SetControlText(PlaceText(info.lat, info.lon).c_str(), L"label_cur_location");
    }
    return;
  }
  WndBaseUI::OperateServiceEvent(record, handled);
}

// ---- root

void FitOneLineWarning(CPaintManagerUI& pm, const wchar_t* name, int lineHeight) {
  // The width of the windows' text column, in unscaled pixels.
  constexpr int kOneLineWarningWidth = 312;
  auto* label = dynamic_cast<CLabelUI*>(pm.FindControl(name));
  if (!label) return;
  const SIZE drawn =
      CRenderEngine::GetTextSize(pm.GetPaintDC(), &pm, label->GetText(), label->GetFont(), DT_SINGLELINE);
  if (pm.GetDPIObj()->ScaleBack(static_cast<int>(drawn.cx)) <= kOneLineWarningWidth) label->SetFixedHeight(lineHeight);
}

ChangeRootWnd::ChangeRootWnd(HWND parent)
    : WndBaseUI(parent, L"MainUI/xml/ChangeRootWnd.xml", L"ChangeRootWnd", WaitingRect{0, 52, 480, 316}, WS_POPUP,
                WS_EX_TOOLWINDOW) {
  FitOneLineWarning(m_pm, L"lab_warn1", 21);
  FitOneLineWarning(m_pm, L"lab_warn2", 21);
}

void ChangeRootWnd::SetPadRootInfo(std::string padIds, bool rooted) {
  padIds_ = std::move(padIds);
  auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
  CControlUI* open = m_pm.FindControl(L"vlay_root_open");
  CControlUI* close = m_pm.FindControl(L"vlay_root_close");
  if (tabs && open && close) tabs->SelectItem(rooted ? close : open, false);
  if (rooted) {
    RECT rc{};
    ::GetWindowRect(GetHWND(), &rc);
    ::MoveWindow(GetHWND(), rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top + 100, FALSE);
  }
}

void ChangeRootWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == L"click" && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_all_close" || name == L"btn_root_close") return ReqSetRoot(false);
    if (name == L"btn_all_open" || name == L"btn_root_open") return ReqSetRoot(true);
    if (name == L"btn_cancer") return Close(0);
  }
  WndBaseUI::Notify(msg);
}

void ChangeRootWnd::ReqSetRoot(bool on) {
  OPERATION_DATA* r = NewRequest(kReqSetRoot, GetHWND(), padIds_);
  if (!r) return;
  r->AddParam("rootPermission", on ? "ROOT" : "UNROOT");
  ShowWaiting(true);
  PadCenterReqAdpater::Queue(r, true);
}

void ChangeRootWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record || record->requestType != kReqSetRoot) return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  ShowWaiting(false);
  if (!TookForEveryPad(record)) return Box(GetHWND(), deviceops::Text("id_text_root_fail"));
  Box(GetHWND(), deviceops::Text("id_text_root_succ"));
  Close(0);
}

// ---- time zone and language

ChangeTimeZoneWnd::ChangeTimeZoneWnd(HWND parent)
    : WndBaseUI(parent, L"MainUI/xml/ChangeTimeZoneWnd.xml", L"ChangeTimeZoneWnd", WaitingRect{0, 45, 480, 316},
                WS_POPUP, WS_EX_TOOLWINDOW) {
  FitOneLineWarning(m_pm, L"lab_warn", 20);
  ShowWaiting(true);
  if (OPERATION_DATA* zones = NewRequest(kReqPadTimezones, GetHWND(), "")) {
    zones->result = std::vector<ZoneInfo>{};
    PadCenterReqAdpater::Queue(zones, true);
  }
  if (OPERATION_DATA* languages = NewRequest(kReqPadLanguages, GetHWND(), "")) {
    languages->result = std::vector<LanguageInfo>{};
    PadCenterReqAdpater::Queue(languages, true);
  }
}

void ChangeTimeZoneWnd::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == L"click") {
    if (name == L"btn_ok") return ReqSetTimeZone();
    if (name == L"btn_cancer") return Close(0);
  }
  if (msg.sType == L"selectchanged" && (name == L"opt_zone" || name == L"opt_language")) {
    auto* option = dynamic_cast<COptionUI*>(msg.pSender);
    if (option && option->IsSelected()) return Choose(name == L"opt_zone");
  }
  WndBaseUI::Notify(msg);
}

void ChangeTimeZoneWnd::Choose(bool zone) {
  CControlUI* edit = m_pm.FindControl(zone ? L"edit_zone" : L"edit_language");
  if (!edit) return;
  CombListWnd list(GetHWND());
  if (zone)
    list.SetZoneList(edit, zones_);
  else
    list.SetLanguageList(edit, languages_);
  const UINT result = list.ShowModal();
  // The option only opens the list: it is cleared so the next click opens it again.
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(zone ? L"opt_zone" : L"opt_language")))
    option->Selected(false, false);
  std::wstring text, value;
  list.GetSelection(text, value);
  if (result != 0 || text.empty() || value.empty()) return;
  if (!zone && list.GetSelectedLang().empty()) return;
  edit->SetText(text.c_str());
  edit->SetUserData(value.c_str());
  if (!zone) edit->AddCustomAttribute(L"lang", list.GetSelectedLang().c_str());
}

void ChangeTimeZoneWnd::ReqSetTimeZone() {
  CControlUI* zone = m_pm.FindControl(L"edit_zone");
  CControlUI* language = m_pm.FindControl(L"edit_language");
  if (!zone || !language) return;
  const std::string zoneValue = ::W2U(zone->GetUserData().GetData());
  const std::string country = ::W2U(language->GetUserData().GetData());
  LPCTSTR langAttr = language->GetCustomAttribute(L"lang");
  const std::string lang = langAttr ? ::W2U(langAttr) : std::string();
  if (zoneValue.empty() || country.empty() || lang.empty()) {
    ShowMsgTip(GetHWND(), m_pm.GetFont(4), deviceops::Text("id_msg_timezone_lang"), 2);
    return;
  }
  OPERATION_DATA* r = NewRequest(kReqSetLanguageTimezone, GetHWND(), padIds_);
  if (!r) return;
  r->AddParam("timezone", zoneValue);
  r->AddParam("language", lang + "_" + country);
  ShowWaiting(true);
  PadCenterReqAdpater::Queue(r, true);
}

void ChangeTimeZoneWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record) return;
  const int type = record->requestType;
  if (type != kReqPadTimezones && type != kReqPadLanguages && type != kReqSetLanguageTimezone)
    return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  if (type != kReqPadTimezones) ShowWaiting(false);
  if (record->resultCode != 0) return Box(GetHWND(), ::Utf8ToWide(record->message));
  if (type == kReqPadTimezones && record->result.IsType<std::vector<ZoneInfo>>()) {
    zones_ = record->result.AnyCast<std::vector<ZoneInfo>>();
  } else if (type == kReqPadLanguages && record->result.IsType<std::vector<LanguageInfo>>()) {
    languages_ = record->result.AnyCast<std::vector<LanguageInfo>>();
  } else if (type == kReqSetLanguageTimezone) {
    if (!TookForEveryPad(record)) return Box(GetHWND(), deviceops::Text("id_text_location_fail"));
    Box(GetHWND(), deviceops::Text("id_text_modify_success"));
    Close(0);
  }
}

// ---- the drop-down list

CombListWnd::CombListWnd(HWND parent)
    : WndBaseUI(parent, L"MainUI/xml/CombListWnd.xml", L"CombListWnd", WaitingRect{}, WS_POPUP, WS_EX_TOOLWINDOW) {}

void CombListWnd::Place(CControlUI* anchor) {
  RECT owner{};
  ::GetWindowRect(GetParentWnd(), &owner);
  const RECT a = anchor->GetPos();
  anchorWidth_ = a.right - a.left;
  ::MoveWindow(GetHWND(), owner.left + a.left, owner.top + a.bottom + 2, anchorWidth_ + 60, 320, FALSE);
}

void CombListWnd::AddItem(const std::wstring& text, const std::wstring& value, const std::wstring& lang) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_list"));
  if (!list) return;
  auto* item = new COptionUI;
  item->SetText(text.c_str());
  item->SetUserData(value.c_str());
  if (!lang.empty()) item->AddCustomAttribute(L"lang", lang.c_str());
  item->SetFixedHeight(32);
  item->SetFont(12);
  item->SetAttribute(L"hotbkcolor", L"#FFF6F6FA");
  item->SetAttribute(L"borderround", L"8,8");
  item->SetAttribute(L"textcolor", L"#FF14141A");
  item->SetAttribute(L"align", L"left");
  item->SetAttribute(L"textpadding", L"10");
  item->SetAttribute(L"cursor", L"hand");
  item->SetGroup(L"zone");
  const std::wstring image = L"file='Style/img/comb-sel.png' dest='" + std::to_wstring(anchorWidth_ - 40) + L",8," +
                             std::to_wstring(anchorWidth_ - 24) + L",24'";
  item->SetAttribute(L"selectedimage", image.c_str());
  list->Add(item);
}

void CombListWnd::SetZoneList(CControlUI* anchor, const std::vector<ZoneInfo>& zones) {
  if (anchor) Place(anchor);
  const bool firstLanguage = ::GetCurrentLanguageCode() == LanguageManager::Instance()->GetLanguageCode(0);
  for (const ZoneInfo& z : zones)
    AddItem(::Utf8ToWide(firstLanguage ? z.descriptionZn : z.description), ::Utf8ToWide(z.timeZone), L"");
}

void CombListWnd::SetLanguageList(CControlUI* anchor, const std::vector<LanguageInfo>& languages) {
  if (anchor) Place(anchor);
  for (const LanguageInfo& l : languages)
    AddItem(::Utf8ToWide(l.countryLan), ::Utf8ToWide(l.country), ::Utf8ToWide(l.language));
}

void CombListWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == L"selectchanged" && msg.pSender) {
    auto* item = dynamic_cast<COptionUI*>(msg.pSender);
    if (item && item->IsSelected()) {
      text_ = item->GetText().GetData();
      value_ = item->GetUserData().GetData();
      LPCTSTR lang = item->GetCustomAttribute(L"lang");
      lang_ = lang ? lang : L"";
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

LRESULT CombListWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_KILLFOCUS) Close(1);
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

#include "Settings/settings_interface_ui.h"

#include <functional>

#include <json/json.h>

#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "Settings/tool_order.h"
#include "Util/json_text.h"
#include "Util/language.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/text_convert.h"
#include "controls/edit_controls.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/Core/UIResource.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace {

constexpr const char* kSection = "System Settings";
constexpr const wchar_t* kQuality[] = {L"check_hd", L"check_normal", L"check_fast", L"check_ultrafast", L"check_auto"};
constexpr const wchar_t* kScreen[] = {L"check_default_hor", L"check_default_ver", L"check_default_system"};
constexpr const char* kScreenNames[] = {"horizontal", "vertical", "follow"};
constexpr const char* kDefaultTools[] = {
    "id_text_play_volume_add", "id_text_play_voume_sum",      "id_text_play_portrait_land", "id_text_play_clipboard",
    "id_text_play_screenshot", "id_text_play_screenshot_dir", "id_text_play_restart",       "id_text_play_gps",
    "id_text_play_recovery",   "id_text_play_shake",          "id_text_play_adb_ssh",       "id_text_play_pre_dev",
    "id_text_play_next_dev",   "id_text_arrange_windows",     "id_text_live_stream"};
constexpr int kDefaultWidth = 480, kDefaultHeight = 853;

std::string SystemIni() { return util::Path::Instance()->GetSystemIniPath(); }
std::string WindowsIni() { return util::Path::Instance()->GetWindowsDataIniPath(); }

bool AllDigits(const std::wstring& s) {
  if (s.empty()) return false;
  for (wchar_t c : s)
    if (c < L'0' || c > L'9') return false;
  return true;
}

CButtonUI* ToolButton(CControlUI* tile) {
  auto* box = dynamic_cast<CContainerUI*>(tile);
  if (!box) return nullptr;
  for (int i = 0; i < box->GetCount(); ++i)
    if (std::wstring(box->GetItemAt(i)->GetClass()) == L"ButtonUI") return static_cast<CButtonUI*>(box->GetItemAt(i));
  return nullptr;
}

}  // namespace

CSettingsInterfaceUI::CSettingsInterfaceUI(CPaintManagerUI* pm, HWND owner) : pm_(pm), owner_(owner) {
  CDialogBuilder builder;
  CControlUI* root = builder.Create(_T("Settings/OptionInterfaceUI.xml"), nullptr, nullptr, pm_);
  if (!root) return;
  Add(root);
  built_ = true;
  tools_ = static_cast<CTileLayoutUI*>(Find(L"list_data"));
  for (const wchar_t* name : {L"btn_auto", L"btn_ultrafast", L"btn_fast", L"btn_normal", L"btn_hd"}) {
    const std::wstring option = std::wstring(L"check_") + (name + 4);
    if (CControlUI* button = Find(name))
      button->OnNotify += MakeDelegate(std::function<bool(void*)>([this, option](void* p) {
        if (static_cast<TNotifyUI*>(p)->sType == DUI_MSGTYPE_CLICK) Select(option.c_str(), true, true);
        return true;
      }));
  }
  for (const wchar_t* name : {L"btn_default_hor", L"btn_default_ver", L"btn_default_system"}) {
    const std::wstring option = std::wstring(L"check_") + (name + 4);
    if (CControlUI* button = Find(name))
      button->OnNotify += MakeDelegate(std::function<bool(void*)>([this, option](void* p) {
        if (static_cast<TNotifyUI*>(p)->sType == DUI_MSGTYPE_CLICK) Select(option.c_str(), true, true);
        return true;
      }));
  }
  Bind(L"btn_reset", &CSettingsInterfaceUI::RestoreDefaultToolOrder);
  if (CControlUI* save = Find(L"btn_save"))
    save->OnNotify += MakeDelegate(std::function<bool(void*)>([this](void* p) {
      if (static_cast<TNotifyUI*>(p)->sType == DUI_MSGTYPE_CLICK) OnSave();
      return true;
    }));
  if (CControlUI* cancel = Find(L"btn_cancel"))
    cancel->OnNotify += MakeDelegate(std::function<bool(void*)>([this](void* p) {
      if (static_cast<TNotifyUI*>(p)->sType != DUI_MSGTYPE_CLICK) return true;
      util::Report::Instance()->ReportStatInfo("interfacesetpage_close_click", "");
      if (owner_ && ::IsWindow(owner_)) ::PostMessageW(owner_, WM_CLOSE, 0, 0);
      return true;
    }));
  LoadSettings();
  // The new-feature marks show the first time only.
  if (CommonUtil::GetPlayerGameKeyRedPoint()) {
    CommonUtil::SetPlayerGameKeyRedPoint();
    if (CControlUI* tip = Find(L"ctr_tip")) tip->SetVisible(true);
  }
  if (CommonUtil::GetRankWndRedPoint()) {
    CommonUtil::SetRankWndRedPoint();
    if (CControlUI* tip = Find(L"ctr_rank_tip")) tip->SetVisible(true);
  }
}

CControlUI* CSettingsInterfaceUI::Find(const wchar_t* name) const {
  return pm_->FindSubControlByName(const_cast<CSettingsInterfaceUI*>(this), name);
}

bool CSettingsInterfaceUI::Selected(const wchar_t* name) const {
  auto* option = static_cast<COptionUI*>(Find(name));
  return option && option->IsSelected();
}

void CSettingsInterfaceUI::Select(const wchar_t* name, bool selected, bool notify) {
  if (auto* option = static_cast<COptionUI*>(Find(name))) option->Selected(selected, notify);
}

void CSettingsInterfaceUI::Bind(const wchar_t* name, void (CSettingsInterfaceUI::*onClick)()) {
  if (CControlUI* control = Find(name))
    control->OnNotify += MakeDelegate(std::function<bool(void*)>([this, onClick](void* p) {
      if (static_cast<TNotifyUI*>(p)->sType == DUI_MSGTYPE_CLICK) (this->*onClick)();
      return true;
    }));
}

bool CSettingsInterfaceUI::Locked() const { return !lock_ || lock_->GetTag() == 0; }

void CSettingsInterfaceUI::LoadSettings() {
  if (!tools_) return;
  tools_->SetColumns(7);
  const std::string ini = SystemIni();
  if (!util::os::PathExists(ini)) Select(L"check_fast", true);
  const int quality = util::os::IniGetInt(ini, kSection, "Quality", -1);
  if (quality >= 0 && quality <= 4) {
    Select(kQuality[quality], true, true);
  } else {
    Select(L"check_fast", true);
  }
  int screen = util::os::IniGetInt(ini, kSection, "Screen", 2);
  screen = screen > 2 ? 2 : screen < 0 ? 0 : screen;
  for (int i = 0; i < 3; ++i) Select(kScreen[i], i == screen);
  const int pos = util::os::IniGetInt(ini, kSection, "Pos", 0);
  if (pos == 0 || pos == 1) {
    Select(L"check_pos_ini", pos == 0);
    Select(L"check_pos_center", pos == 1);
  }
  const std::string toolBar = util::os::IniGetString(ini, kSection, "ToolBar", "");
  if (toolBar.empty())
    RestoreDefaultToolOrder();
  else
    ApplyToolOrder(settings::ParseToolOrder(toolBar.substr(0, 259)));

  const std::string windows = WindowsIni();
  const int all = util::os::IniGetInt(windows, "PLAYER_SIZE", "all", 0);
  const int w = util::os::IniGetInt(windows, "PLAYER_SIZE", "w", 0);
  const int h = util::os::IniGetInt(windows, "PLAYER_SIZE", "h", 0);
  width_ = static_cast<CResetValueEditUI*>(Find(L"record_size_width_edit"));
  height_ = static_cast<CResetValueEditUI*>(Find(L"record_size_height_edit"));
  if (width_) {
    width_->Init(w < 1 ? kDefaultWidth : w, kDefaultWidth, 200);
    width_->SetValueHandler([this](int v, int reason) { OnWidthChanged(v, reason == 1); });
  }
  if (height_) {
    height_->Init(h < 1 ? kDefaultHeight : h, kDefaultHeight, 355);
    height_->SetValueHandler([this](int v, int reason) { OnHeightChanged(v, reason == 1); });
  }
  Select(L"record_size_all_option", all == 1);
  Select(L"last_record_size_option", all != 1);
  lock_ = Find(L"record_size_lock_btn");
  if (lock_) {
    const int lock = util::os::IniGetInt(ini, kSection, "SizeLock", 0);
    lock_->SetTag(static_cast<UINT_PTR>(lock));
    lock_->SetBkImage(lock == 0 ? L"Settings/icon_lock.png" : L"Settings/icon_unlock.png");
  }
  Json::Value state(Json::objectValue);
  state["windowPos"] = pos == 0 ? "last" : "center";
  state["windowSize"] = all == 1 ? "all" : "last";
  state["direction"] = kScreenNames[screen];
  initialState_ = util::CompactJson(state);
}

void CSettingsInterfaceUI::ReportShow() {
  if (initialState_.empty()) return;
  util::Report::Instance()->ReportStatInfo("interfacesetpage_show", initialState_);
  initialState_.clear();
}

std::vector<int> CSettingsInterfaceUI::CollectToolOrder() const {
  std::vector<int> order;
  if (!tools_) return order;
  for (int i = 0; i < tools_->GetCount(); ++i) {
    CControlUI* tile = tools_->GetItemAt(i);
    if (tile->IsVisible()) order.push_back(static_cast<int>(std::wcstol(tile->GetUserData().GetData(), nullptr, 10)));
  }
  return order;
}

void CSettingsInterfaceUI::ApplyToolOrder(const std::vector<int>& order) {
  if (!tools_) return;
  for (size_t k = 0; k < order.size(); ++k)
    for (int i = 0; i < tools_->GetCount(); ++i) {
      CControlUI* tile = tools_->GetItemAt(i);
      const std::wstring data = tile->GetUserData().GetData();
      if (AllDigits(data) && std::wcstol(data.c_str(), nullptr, 10) == order[k]) {
        if (static_cast<int>(k) < tools_->GetCount()) tools_->SetItemIndex(tile, static_cast<int>(k));
        break;
      }
    }
}

void CSettingsInterfaceUI::RestoreDefaultToolOrder() {
  if (!tools_) return;
  std::vector<int> order;
  for (const char* id : kDefaultTools) {
    const std::wstring text = ::Utf8ToWide(util::LookupText(id));
    for (int i = 0; i < tools_->GetCount(); ++i) {
      CControlUI* tile = tools_->GetItemAt(i);
      CButtonUI* button = ToolButton(tile);
      const std::wstring data = tile->GetUserData().GetData();
      // Tooltips hold text ids, translated like every shown text.
      const CDuiString tip = button ? CResourceManager::GetInstance()->Translate(button->GetToolTip()) : CDuiString();
      if (button && tip == text.c_str() && AllDigits(data)) {
        order.push_back(static_cast<int>(std::wcstol(data.c_str(), nullptr, 10)));
        break;
      }
    }
  }
  ApplyToolOrder(order);
}

bool CSettingsInterfaceUI::OnToolDrag(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_LEFTBUTTONUP) return false;
  if (!tools_ || !msg.pSender || msg.pSender->GetName().IsEmpty() || msg.pSender->GetUserData().IsEmpty() ||
      !msg.pSender->GetParent())
    return true;
  const int source = tools_->GetItemIndex(msg.pSender->GetParent());
  if (source < 0) return true;
  POINT pt{};
  ::GetCursorPos(&pt);
  ::ScreenToClient(owner_, &pt);
  const RECT area = tools_->GetPos();
  const int x = pt.x - area.left, y = pt.y - area.top;
  const double scale = pm_->GetDPIObj()->GetScale() / 100.0;
  const int cellWidth = static_cast<int>(70 * scale), cellHeight = static_cast<int>(56 * scale);
  if (x - 5 < 0) return true;
  const int column = (x - 5) / cellWidth;
  if (column >= tools_->GetCount()) return true;
  int target = y > cellHeight ? column + 7 : column;
  if (target > 14) target = 14;
  if (target == source) return true;
  tools_->SetItemIndex(tools_->GetItemAt(source), target);
  return true;
}

bool CSettingsInterfaceUI::OnLockNotify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == L"record_size_lock_btn")
    SetSizeLock(msg.pSender->GetTag());
  return false;
}

void CSettingsInterfaceUI::SetSizeLock(UINT_PTR currentTag) {
  if (!lock_) return;
  if (currentTag == 0) {
    lock_->SetTag(1);
    lock_->SetBkImage(L"Settings/icon_unlock.png");
    return;
  }
  lock_->SetTag(0);
  lock_->SetBkImage(L"Settings/icon_lock.png");
  if (!width_ || !height_) return;
  const int height = width_->GetValue() * 16 / 9;
  if (height > 9999) {
    width_->SetValue(5624);
    height_->SetValue(9999);
  } else {
    height_->SetValue(height);
  }
}

void CSettingsInterfaceUI::OnWidthChanged(int value, bool final) {
  if (!Locked() || !width_ || !height_) return;
  if (value == width_->GetDefault()) {
    height_->SetValue(height_->GetDefault());
    return;
  }
  const int height = value * 16 / 9;
  if (final && height > 9999) {
    height_->SetValue(9999);
    width_->SetValue(9999 * 9 / 16);
  } else {
    height_->SetValue(height);
  }
}

void CSettingsInterfaceUI::OnHeightChanged(int value, bool) {
  if (!Locked() || !width_ || !height_) return;
  if (value == height_->GetDefault())
    width_->SetValue(width_->GetDefault());
  else
    width_->SetValue(value * 9 / 16);
}

void CSettingsInterfaceUI::Box(const std::wstring& text) {
  if (!owner_ || !::IsWindow(owner_)) return;
  MsgBoxParams box;
  box.parent = owner_;
  box.text = text;
  box.width = 300;
  box.height = 180;
  ShowMsgBox(box);
}

bool CSettingsInterfaceUI::OnSave() {
  bool written = true;
  const bool all = Selected(L"record_size_all_option");
  const std::string windows = WindowsIni();
  written &= util::os::IniWrite(windows, "PLAYER_SIZE", "all", std::string(all ? "1" : "0"));
  if (width_ && width_->GetValue() > 0)
    written &= util::os::IniWrite(windows, "PLAYER_SIZE", "w", std::to_string(width_->GetValue()));
  if (height_ && height_->GetValue() > 0)
    written &= util::os::IniWrite(windows, "PLAYER_SIZE", "h", std::to_string(height_->GetValue()));
  const int pos = Selected(L"check_pos_ini") ? 0 : 1;
  int quality = -1;
  for (int q : {4, 3, 2, 1, 0})
    if (quality < 0 && Selected(kQuality[q])) quality = q;
  int screen = 0;
  for (int s : {0, 1, 2})
    if (Selected(kScreen[s])) {
      screen = s;
      break;
    }
  const std::vector<int> order = CollectToolOrder();
  const std::string ini = SystemIni();
  written &= util::os::IniWrite(ini, kSection, "Quality", std::to_string(quality));
  written &= util::os::IniWrite(ini, kSection, "Screen", std::to_string(screen));
  written &= util::os::IniWrite(ini, kSection, "Pos", std::to_string(pos));
  if (lock_) written &= util::os::IniWrite(ini, kSection, "SizeLock", std::to_string(lock_->GetTag()));
  if (order.size() <= 16) {
    written &= util::os::IniWrite(ini, kSection, "ToolBar", settings::FormatToolOrder(order));
  } else {
    Box(::Utf8ToWide(util::LookupText("id_data_error")));
  }
  // A write that failed is said as such; the tip says "saved" only when everything was written.
  if (!written) {
    Box(::Utf8ToWide(util::LookupText("id_data_save_failed")));
  } else if (owner_ && ::IsWindow(owner_)) {
    ShowMsgTip(owner_, pm_->GetFont(4), ::Utf8ToWide(util::LookupText("id_data_saved")), 2);
  }
  util::Report::Instance()->ReportStatInfo(all ? "winsizereport_all" : "winsizereport_last", "");
  util::Report::Instance()->ReportStatInfo(pos == 0 ? "winposreport_last" : "winposreport_center", "");
  util::Report::Instance()->ReportStatInfo(std::string("windirectreport_") + kScreenNames[screen], "");
  Json::Value yes(Json::objectValue);
  yes["windowPos"] = pos == 0 ? "last" : "center";
  yes["windowSize"] = all ? "all" : "last";
  yes["direction"] = kScreenNames[screen];
  yes["windowW"] = width_ ? width_->GetValue() : 0;
  yes["windowH"] = height_ ? height_->GetValue() : 0;
  yes["padNum"] = PadDataManager::Instance()->GetPadCount();
  util::Report::Instance()->ReportStatInfo("interfacesetpage_yes_click", util::CompactJson(yes));
  return written;
}

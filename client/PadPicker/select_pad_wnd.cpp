#include "PadPicker/select_pad_wnd.h"

#include "MsgBox/MsgBox.h"
#include "NetCore/data_manager.h"
#include "NetCore/request_adapter.h"
#include "PadPicker/picker_texts.h"
#include "PadStore/pad_data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "Util/time_util.h"
#include "Util/ui/ui_helpers.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace {

constexpr int kHeaderHeight = 32;
constexpr int kRowHeight = 24;
constexpr int kSearchRows = 200;
constexpr const wchar_t* kImageNone = L"Style/img/opt.png";
constexpr const wchar_t* kImageSome = L"MainUI/img/opt-sel-half.png";
constexpr const wchar_t* kImageAll = L"Style/img/opt-sel.png";

const wchar_t* SelectImage(size_t picked, size_t total) {
  if (picked == 0) return kImageNone;
  return picked < total ? kImageSome : kImageAll;
}

// The picker hands no upload server on: its callers push cloud files, which need none.
SelectPadInfo PickedPad(const PadInfo& pad) {
  SelectPadInfo out;
  out.padName = pad.padName;
  out.padCode = pad.padCode;
  out.padId = pad.padId;
  out.idcCode = pad.idcCode;
  return out;
}

std::wstring RemainingText(const PadInfo& pad) {
  const int64_t now = util::time::Instance()->GetTimeMs() + CDataManager::Instance()->GetServerTimeOffset();
  const int64_t seconds = (pad.EffectiveExpireTime() - now) / 1000;
  if (seconds < 0) return L"0" + padpicker::Text("id_text_second");
  return ::Utf8ToWide(util::time::Instance()->FormatDuration(seconds));
}

}  // namespace

SelectPadWnd::SelectPadWnd(HWND parent, int mode)
    : WndBaseUI(parent, L"Module/AppStore/xml/SelectPadWnd.xml", L"SelectPadWnd", WaitingRect{0, 48, 480, 480}, 0x81,
                0x100),
      mode_(mode) {
  BuildGroups();
  if (mode_ == 1) {
    SetControlText(padpicker::Text("id_label_upload_cloud_machine").c_str(), L"lab_title");
    if (CControlUI* option = m_pm.FindControl(L"opt_auto_install")) option->SetVisible(true);
  }
}

void SelectPadWnd::BuildGroups() {
  std::vector<PadGroupInfo> records;
  PadDataManager::Instance()->GetGroups(records);
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_group_list"));
  int total = 0;
  for (const PadGroupInfo& record : records) {
    Group group;
    group.padCount = record.padCount;
    auto* header =
        list ? dynamic_cast<CHorizontalLayoutUI*>(CreateControlFromXml(L"Module/AppStore/xml/GroupItemUI.xml"))
             : nullptr;
    if (header) {
      group.box = new CVerticalLayoutUI;
      if (CControlUI* name = m_pm.FindSubControlByName(header, L"lab_groupName"))
        name->SetText(::Utf8ToWide(record.groupName).c_str());
      for (const wchar_t* option : {L"opt_group_select_all", L"opt_root_extend"})
        if (CControlUI* c = m_pm.FindSubControlByName(header, option)) SetGroupIdAttr(c, record.groupId);
      if (CControlUI* amount = m_pm.FindSubControlByName(header, L"lab_amount"))
        amount->SetText((L"(" + std::to_wstring(record.padCount) + L")").c_str());
      group.box->Add(header);
      group.box->SetFixedHeight(kHeaderHeight);
      list->Add(group.box);
    }
    groups_[record.groupId] = group;
    total += record.padCount;
    if (PadDataManager::Instance()->GetGroupSize(record.groupId) < record.padCount) {
      ++pendingGroupLoads_;
      RequestGroupPads(record.groupId, record.padCount);
    } else {
      std::vector<PadInfo> pads;
      PadDataManager::Instance()->GetGroupPads(pads, record.groupId);
      FillGroup(record.groupId, pads);
    }
  }
  if (CControlUI* all = m_pm.FindControl(L"btn_dev_sel_all")) all->SetTag(static_cast<UINT_PTR>(total));
  ShowAllDevicesCount();
}

void SelectPadWnd::RequestGroupPads(int64_t groupId, int padCount) {
  ShowWaiting(true);
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqPadList, m_hWnd);
  if (!r) return;
  r->AddParam("groupId", std::to_string(groupId));
  r->AddParam("page", "1");
  r->AddParam("rows", std::to_string(padCount));
  r->ctx[1] = groupId;
  r->ctx[3] = 1;
  r->ctx[4] = padCount;
  // The reply brings the pads along: a list read again by the device area empties the store meanwhile.
  r->result = std::vector<PadInfo>{};
  RequestAdapter::Queue(r, true);
}

void SelectPadWnd::FillGroup(int64_t groupId, const std::vector<PadInfo>& pads) {
  auto it = groups_.find(groupId);
  if (it == groups_.end() || !it->second.box) return;
  Group& group = it->second;
  for (const PadInfo& pad : pads) {
    CControlUI* row = MakePadRow(pad, false);
    if (!row) continue;
    group.box->Add(row);
    if (group.allPicked)
      if (auto* check = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, L"opt_sel")))
        check->Selected(true, true);
  }
  if (group.expanded) ApplyGroupHeight(group);
}

CControlUI* SelectPadWnd::MakePadRow(const PadInfo& pad, bool forSearch) {
  auto* row = dynamic_cast<CHorizontalLayoutUI*>(CreateControlFromXml(L"Module/AppStore/xml/PadItemUI.xml"));
  if (!row) return nullptr;
  row->SetFixedHeight(kRowHeight);
  const std::wstring idText = std::to_wstring(pad.padId);
  if (CControlUI* name = m_pm.FindSubControlByName(row, L"lab_name")) {
    name->SetText(::Utf8ToWide(pad.padName).c_str());
    name->SetToolTip(::Utf8ToWide(pad.padName).c_str());
    name->SetUserData(idText.c_str());
  }
  if (CControlUI* grade = m_pm.FindSubControlByName(row, L"lab_grade"))
    grade->AddCustomAttribute(L"url", ::Utf8ToWide(CDataManager::Instance()->GetGradeIconUrl(pad.padGrade)).c_str());
  auto* check = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, L"opt_sel"));
  if (check) {
    SetGroupIdAttr(check, pad.groupId);
    check->SetUserData(::Utf8ToWide(PickedPad(pad).ToJson()).c_str());
  }
  if (CControlUI* time = m_pm.FindSubControlByName(row, L"lab_time")) time->SetText(RemainingText(pad).c_str());
  if (forSearch && check && picks_.Holds(pad.groupId, pad.padId)) check->Selected(true, true);
  return row;
}

int SelectPadWnd::PadRowsOf(const Group& group) const { return group.box ? std::max(0, group.box->GetCount() - 1) : 0; }

void SelectPadWnd::ApplyGroupHeight(Group& group) {
  if (!group.box) return;
  if (!group.expanded) {
    group.box->SetFixedHeight(kHeaderHeight);
    return;
  }
  if (const int rows = PadRowsOf(group); rows > 0) group.box->SetFixedHeight(kHeaderHeight + kRowHeight * rows);
}

void SelectPadWnd::OnPadPicked(CControlUI* sender) {
  auto* check = dynamic_cast<COptionUI*>(sender);
  if (!check) return;
  SelectPadInfo row;
  if (!SelectPadInfo::FromJson(::W2U(check->GetUserData().GetData()), row) || row.padId < 0) return;
  const SelectPadInfo* pad = &row;
  const int64_t groupId = GetGroupIdAttr(check);
  const bool picked = check->IsSelected();
  if (picked)
    picks_.Pick(groupId, *pad);
  else
    picks_.Unpick(groupId, pad->padId);
  if (searchMode_) {
    if (picked)
      searchPicks_.Pick(groupId, *pad);
    else
      searchPicks_.Unpick(groupId, pad->padId);
    // The same pad's row in the tree follows; a row that has the state already stays quiet.
    auto it = groups_.find(groupId);
    if (it != groups_.end() && it->second.box) {
      const std::wstring idText = std::to_wstring(pad->padId);
      for (int i = 1; i < it->second.box->GetCount(); ++i) {
        CControlUI* row = it->second.box->GetItemAt(i);
        CControlUI* name = m_pm.FindSubControlByName(row, L"lab_name");
        auto* other = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(row, L"opt_sel"));
        if (name && other && other != check && name->GetUserData() == idText.c_str()) other->Selected(picked, true);
      }
    }
  }
  UpdateGroupSelectAll(groupId);
  UpdateSelectAllButton();
}

void SelectPadWnd::PickGroup(int64_t groupId, bool state) {
  auto it = groups_.find(groupId);
  if (it == groups_.end()) return;
  it->second.allPicked = state;
  if (!it->second.box) return;
  for (int i = 1; i < it->second.box->GetCount(); ++i)
    if (auto* check = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(it->second.box->GetItemAt(i), L"opt_sel")))
      check->Selected(state, true);
}

void SelectPadWnd::UpdateGroupSelectAll(int64_t groupId) {
  auto it = groups_.find(groupId);
  if (it == groups_.end() || !it->second.box || !picks_.HasGroup(groupId)) return;
  CControlUI* header = it->second.box->GetItemAt(0);
  auto* button = dynamic_cast<CButtonUI*>(m_pm.FindSubControlByName(header, L"opt_group_select_all"));
  if (!button) return;
  const size_t rows = static_cast<size_t>(PadRowsOf(it->second));
  const size_t picked = picks_.CountIn(groupId);
  button->SetNormalImage(SelectImage(picked, rows));
  button->SetTag(picked != 0 && picked >= rows ? 1 : 0);
}

void SelectPadWnd::UpdateSelectAllButton() {
  auto* button = dynamic_cast<CButtonUI*>(m_pm.FindControl(L"btn_dev_sel_all"));
  if (!button) return;
  size_t total = 0, picked = 0;
  if (searchMode_) {
    auto* rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_pad_list"));
    total = rows ? static_cast<size_t>(rows->GetCount()) : 0;
    picked = searchPicks_.Total();
  } else {
    total = static_cast<size_t>(button->GetTag());
    picked = picks_.Total();
  }
  button->SetNormalImage(SelectImage(picked, total));
  button->AddCustomAttribute(L"sel", picked != 0 && picked >= total ? L"1" : L"0");
}

void SelectPadWnd::SelectAll() {
  auto* button = m_pm.FindControl(L"btn_dev_sel_all");
  if (!button) return;
  const wchar_t* sel = button->GetCustomAttribute(L"sel");
  const bool state = !(sel && std::wstring(sel) == L"1");
  auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"));
  if (tab && tab->GetCurSel() == 1) {
    if (auto* rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_pad_list")))
      for (int i = 0; i < rows->GetCount(); ++i)
        if (auto* check = dynamic_cast<COptionUI*>(m_pm.FindSubControlByName(rows->GetItemAt(i), L"opt_sel")))
          check->Selected(state, true);
  } else {
    for (auto& [groupId, group] : groups_) {
      PickGroup(groupId, state);
      UpdateGroupSelectAll(groupId);
    }
  }
  UpdateSelectAllButton();
}

int SelectPadWnd::TotalPads() const {
  CControlUI* all = m_pm.FindControl(L"btn_dev_sel_all");
  return all ? static_cast<int>(all->GetTag()) : 0;
}

void SelectPadWnd::ShowAllDevicesCount() {
  SetControlText(padpicker::TextWithNumber("id_text_all_devices_with_count", TotalPads()).c_str(), L"lab_all_dev");
}

void SelectPadWnd::EnterSearch() {
  searchMode_ = true;
  if (CControlUI* clear = m_pm.FindControl(L"btn_edit_clear")) clear->SetVisible(true);
  if (auto* rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_pad_list"))) rows->RemoveAll();
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"))) tab->SelectItem(1);
  searchPicks_.Clear();
  SetControlText(padpicker::Text("id_text_all_devices_with_dash").c_str(), L"lab_all_dev");
  UpdateSelectAllButton();
  // The page switch takes the focus from the field the user is about to type in.
  CMessageWindow::Instance()->PostDelayedTask(m_hWnd, 50, reinterpret_cast<std::uintptr_t>(this), [this] {
    if (CControlUI* edit = m_pm.FindControl(L"edit_pad_name")) edit->SetFocus();
  });
}

void SelectPadWnd::Search() {
  CControlUI* edit = m_pm.FindControl(L"edit_pad_name");
  const std::string text = edit ? ::W2U(edit->GetText().GetData()) : std::string();
  if (text.empty()) {
    ShowFailure(::W2U(padpicker::Text("id_text_enter_search_content")));
    return;
  }
  ++searchSerial_;
  RequestSearchPage(1, text);
}

void SelectPadWnd::RequestSearchPage(int page, const std::string& text) {
  ShowWaiting(true);
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqPadSearch, m_hWnd);
  if (!r) return;
  r->AddParam("page", std::to_string(page));
  r->AddParam("rows", std::to_string(kSearchRows));
  r->AddParam("padNameOrCode", text);
  r->result = std::vector<PadInfo>{};
  r->ctxMap["pageIndex"] = std::to_string(page);
  r->ctxText[0] = text;
  r->ctx[2] = searchSerial_;
  RequestAdapter::Queue(r, true);
}

// Pages follow one another while the page just read is below the reply's page count and held pads,
// so an empty or last page ends the search; later pages add their rows to the first page's.
void SelectPadWnd::OnSearchReply(OPERATION_DATA* record) {
  if (record->ctx[2] != searchSerial_) return;  // a page of an earlier search: the newer one leads
  if (record->resultCode != 0) {
    ShowWaiting(false);
    ShowFailure(record->message);
    return;
  }
  const int page = std::atoi(record->ctxMap["pageIndex"].c_str());
  const int64_t totalPages = record->ctx[0];
  auto* rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_pad_list"));
  const auto* pads =
      record->result.IsType<std::vector<PadInfo>>() ? &record->result.AnyCast<std::vector<PadInfo>>() : nullptr;
  if (searchMode_ && rows) {
    if (page <= 1) rows->RemoveAll();
    if (pads)
      for (const PadInfo& pad : *pads)
        if (CControlUI* row = MakePadRow(pad, true)) rows->Add(row);
  }
  if (searchMode_ && pads && !pads->empty() && page >= 1 && page < totalPages) {
    RequestSearchPage(page + 1, record->ctxText[0]);
    return;
  }
  ShowWaiting(false);
  UpdateSelectAllButton();
}

void SelectPadWnd::LeaveSearch() {
  if (CControlUI* edit = m_pm.FindControl(L"edit_pad_name")) edit->SetText(L"");
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"))) tab->SelectItem(0);
  if (auto* rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_pad_list"))) rows->RemoveAll();
  if (CControlUI* clear = m_pm.FindControl(L"btn_edit_clear")) clear->SetVisible(false);
  searchMode_ = false;
  ShowAllDevicesCount();
  for (const auto& [groupId, group] : groups_) UpdateGroupSelectAll(groupId);
  UpdateSelectAllButton();
}

void SelectPadWnd::ShowFailure(const std::string& message) {
  MsgBoxParams params;
  params.parent = m_hWnd;
  params.text = ::Utf8ToWide(message);
  params.width = 300;
  params.height = 180;
  ShowMsgBox(params);
}

void SelectPadWnd::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_ok") return Close(0);
    if (name == L"btn_close1") {
      picks_.Clear();
      return Close(0);
    }
    if (name == L"btn_dev_sel_all") return SelectAll();
    if (name == L"btn_search") return Search();
    if (name == L"btn_edit_clear") return LeaveSearch();
    if (name == L"btn_skip_search") {
      msg.pSender->SetVisible(false);
      if (CControlUI* bar = m_pm.FindControl(L"hlay_search")) bar->SetVisible(true);
      return;
    }
    if (name == L"opt_group_select_all") {
      const bool state = msg.pSender->GetTag() == 0;
      const int64_t groupId = GetGroupIdAttr(msg.pSender);
      msg.pSender->SetTag(state ? 1 : 0);
      PickGroup(groupId, state);
      UpdateGroupSelectAll(groupId);
      return UpdateSelectAllButton();
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED) {
    if (name == L"opt_sel") return OnPadPicked(msg.pSender);
    if (name == L"opt_root_extend") {
      auto it = groups_.find(GetGroupIdAttr(msg.pSender));
      auto* option = dynamic_cast<COptionUI*>(msg.pSender);
      if (it == groups_.end() || !option) return;
      it->second.expanded = option->IsSelected();
      return ApplyGroupHeight(it->second);
    }
  } else if (msg.sType == DUI_MSGTYPE_SETFOCUS && name == L"edit_pad_name") {
    CControlUI* clear = m_pm.FindControl(L"btn_edit_clear");
    if (clear && !clear->IsVisible()) EnterSearch();
  }
  WndBaseUI::Notify(msg);
}

LRESULT SelectPadWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Copied at every message, so the choice can still be read once the window and its controls are gone.
  if (auto* option = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_auto_install")))
    autoInstall_ = option->IsSelected();
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void SelectPadWnd::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (record->requestType == kReqPadList) {
    handled = true;
    if (--pendingGroupLoads_ <= 0) ShowWaiting(false);
    if (record->resultCode != 0) return ShowFailure(record->message);
    const auto* pads =
        record->result.IsType<std::vector<PadInfo>>() ? &record->result.AnyCast<std::vector<PadInfo>>() : nullptr;
    if (pads) FillGroup(record->ctx[1], *pads);
    return;
  }
  if (record->requestType == kReqPadSearch) {
    handled = true;
    return OnSearchReply(record);
  }
  WndBaseUI::OperateServiceEvent(record, handled);
}

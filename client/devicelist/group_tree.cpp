#include "devicelist/group_tree.h"

#include <cstdlib>
#include <map>

#include "NetCore/net_env.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "devicelist/name_filter.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/tree_row.h"

using namespace DuiLib;

namespace {

// Group id -> expanded, kept while the process runs.
std::map<int64_t, bool>& ExpandMemory() {
  static auto* memory = new std::map<int64_t, bool>();
  return *memory;
}

constexpr int kRowPadding = 4;

}  // namespace

void CListHeaderExUI::DoEvent(TEventUI& event) {
  if (!IsEnabled() || !tree_) {
    CHorizontalLayoutUI::DoEvent(event);
    return;
  }
  switch (event.Type) {
    case UIEVENT_BUTTONDOWN: tree_->PressAt(event.ptMouse); return;
    case UIEVENT_MOUSEMOVE: tree_->MoveTo(event.ptMouse); return;
    case UIEVENT_BUTTONUP:
      if (!tree_->ReleaseAt(event.ptMouse) && PtInRectUI(m_rcItem, event.ptMouse)) {
        tree_->SetSelectedHeader(!tree_->IsSelectedHeader());
        tree_->HighlightRows(tree_->IsSelectedHeader());
        if (HWND main = net::MainWindow()) ::PostMessageW(main, kMsgRowHighlight, tree_->IsSelectedHeader() ? 1 : 0, 0);
        if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_CLICK);
      }
      return;
    case UIEVENT_DBLCLICK: tree_->OpenRename(); return;
    case UIEVENT_MOUSEENTER:
      if (!tree_->IsSelectedHeader()) SetBkColor(0xFFF5F5F6);
      break;
    case UIEVENT_MOUSELEAVE:
      if (!tree_->IsSelectedHeader()) SetBkColor(0);
      break;
    case UIEVENT_RBUTTONDOWN:
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MENU);
      return;
    default: break;
  }
  CHorizontalLayoutUI::DoEvent(event);
}

CTreeListUI::CTreeListUI(CPaintManagerUI* pm, GroupTreeOwner* owner) : pm_(pm), owner_(owner) {
  SetName(L"group_tree_control");
  SetFixedHeight(kHeaderHeight);
  SetChildPadding(4);
}

CControlUI* CTreeListUI::Sub(LPCTSTR name) const { return pm_ ? pm_->FindSubControlByName(header_, name) : nullptr; }

bool CTreeListUI::CreateHeader(const PadGroupInfo& group) {
  header_ = new CListHeaderExUI(this);
  CDialogBuilder builder;
  CControlUI* content = builder.Create(L"DeviceUI/ListHeaderUI.xml", nullptr, nullptr, pm_, nullptr);
  if (!content) {
    delete header_;
    header_ = nullptr;
    return false;
  }
  header_->Add(content);
  header_->SetFixedHeight(kHeaderHeight);
  Add(header_);
  groupId_ = group.groupId;
  padCount_ = group.padCount;
  const std::wstring id = std::to_wstring(group.groupId);
  AddCustomAttribute(L"groupId", id.c_str());
  header_->AddCustomAttribute(L"groupId", id.c_str());
  for (LPCTSTR option : {L"option_root_extend", L"check_select_all"}) {
    if (CControlUI* c = Sub(option)) {
      c->AddCustomAttribute(L"groupId", id.c_str());
      c->OnNotify += MakeDelegate(this, &CTreeListUI::OnOptionNotify);
    }
  }
  if (CControlUI* edit = Sub(L"edit_group_rename")) edit->OnNotify += MakeDelegate(this, &CTreeListUI::OnEditNotify);
  if (CControlUI* layout = Sub(L"rename_layout")) layout->SetVisible(false);
  SetGroupName(group.groupName);
  SetPadCount(group.padCount);
  if (group.groupName.empty()) OpenRename();
  return true;
}

void CTreeListUI::SetGroup(const PadGroupInfo& group) {
  groupId_ = group.groupId;
  const std::wstring id = std::to_wstring(group.groupId);
  AddCustomAttribute(L"groupId", id.c_str());
  if (header_) header_->AddCustomAttribute(L"groupId", id.c_str());
  for (LPCTSTR option : {L"option_root_extend", L"check_select_all"})
    if (CControlUI* c = Sub(option)) c->AddCustomAttribute(L"groupId", id.c_str());
  SetGroupName(group.groupName);
  SetPadCount(group.padCount);
}

void CTreeListUI::SetGroupName(const std::string& name) {
  name_ = name;
  if (header_) header_->SetUserData(::Utf8ToWide(name).c_str());
  if (CControlUI* label = Sub(L"lab_groupName")) label->SetText(::Utf8ToWide(name).c_str());
}

void CTreeListUI::SetPadCount(int count) {
  padCount_ = count;
  if (CControlUI* amount = Sub(L"lab_amount")) amount->SetText((L"(" + std::to_wstring(count) + L")").c_str());
}

void CTreeListUI::SetSelectedHeader(bool selected) {
  selected_ = selected;
  if (header_) header_->SetBkColor(selected ? 0xFFE8EEFF : 0);
  if (auto* label = dynamic_cast<CLabelUI*>(Sub(L"lab_groupName"))) label->SetFont(selected ? 3 : 2);
}

void CTreeListUI::HighlightRows(bool highlighted) {
  for (int i = 0; i < RowCount(); ++i)
    if (CListItemExUI* row = RowAt(i)) row->ApplyHighlight(highlighted);
  highlightedRows_ = highlighted ? RowCount() : 0;
}

void CTreeListUI::RowHighlightChanged() {
  highlightedRows_ = 0;
  for (int i = 0; i < RowCount(); ++i)
    if (CListItemExUI* row = RowAt(i); row && row->Highlighted()) ++highlightedRows_;
}

void CTreeListUI::SetCheckAll(bool checked) {
  auto* box = dynamic_cast<COptionUI*>(Sub(L"check_select_all"));
  if (!box || box->IsSelected() == checked) return;
  suppress_ = true;
  box->Selected(checked);
  suppress_ = false;
}

void CTreeListUI::ShowCheckState(int checked, int total) {
  auto* box = dynamic_cast<COptionUI*>(Sub(L"check_select_all"));
  if (!box) return;
  const bool none = checked < 1;
  const bool all = total > 0 && checked >= total;
  box->SetAttribute(L"selectedimage", none || all ? L"Style/img/opt-sel.png" : L"Style/img/opt-half.png");
  box->SetAttribute(L"normalimage", none ? L"Style/img/opt.png" : L"Style/img/opt-half.png");
  box->SetAttribute(L"hotimage", none ? L"Style/img/opt.png" : L"");
  SetCheckAll(all);
}

bool CTreeListUI::RememberedExpanded(int64_t groupId) {
  auto it = ExpandMemory().find(groupId);
  return it != ExpandMemory().end() && it->second;
}

void CTreeListUI::RememberExpanded(int64_t groupId) { ExpandMemory()[groupId] = true; }

void CTreeListUI::Expand(bool expanded) {
  expanded_ = expanded;
  ExpandMemory()[groupId_] = expanded;
  if (auto* option = dynamic_cast<COptionUI*>(Sub(L"option_root_extend")); option && option->IsSelected() != expanded) {
    suppress_ = true;
    option->Selected(expanded);
    suppress_ = false;
  }
  for (int i = 1; i < GetCount(); ++i) GetItemAt(i)->SetVisible(expanded);
  SetFixedHeight(kHeaderHeight + (expanded ? RowCount() * (CListItemExUI::kRowHeight + kRowPadding) : 0));
}

void CTreeListUI::ShowPads(const std::vector<PadInfo>& pads, int64_t serverTimeMs) {
  while (GetCount() > 1) RemoveAt(GetCount() - 1);
  if (expanded_) {
    CDialogBuilder skin;
    if (skin.Load(L"DeviceUI/ListItemUI.xml")) {
      for (size_t i = 0; i < pads.size(); ++i) {
        CControlUI* root = skin.Create(nullptr, pm_, nullptr);
        auto* row = dynamic_cast<CListItemExUI*>(root);
        if (!row) {
          delete root;
          break;
        }
        row->AddCustomAttribute(L"groupId", std::to_wstring(groupId_).c_str());
        Add(row);
        row->Bind(this, pads[i], static_cast<int>(i), serverTimeMs);
        if (selected_) row->ApplyHighlight(true);
      }
    }
  }
  RowHighlightChanged();
  Expand(expanded_);
}

CListItemExUI* CTreeListUI::RowAt(int index) const { return dynamic_cast<CListItemExUI*>(GetItemAt(index + 1)); }

bool CTreeListUI::OnOptionNotify(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (!msg || msg->sType != DUI_MSGTYPE_SELECTCHANGED || suppress_) return true;
  if (msg->pSender->GetName() == L"option_root_extend") {
    Expand(static_cast<COptionUI*>(msg->pSender)->IsSelected());
    if (owner_) owner_->OnGroupExpanded(this, expanded_);
    return true;
  }
  if (msg->pSender->GetName() == L"check_select_all" && owner_) {
    auto* box = static_cast<COptionUI*>(msg->pSender);
    const bool wanted = box->IsSelected();
    if (!owner_->OnGroupCheckAll(this, wanted) && wanted) {
      // Checked up to the limit: the box shows that not every pad is checked.
      SetCheckAll(false);
    }
  }
  return true;
}

void CTreeListUI::OpenRename() {
  auto* edit = dynamic_cast<CEditUI*>(Sub(L"edit_group_rename"));
  if (!edit || groupId_ == 0) return;  // the default group keeps its name
  if (CControlUI* layout = Sub(L"name_layout")) layout->SetVisible(false);
  if (CControlUI* layout = Sub(L"rename_layout")) layout->SetVisible(true);
  edit->SetText(::Utf8ToWide(name_).c_str());
  edit->SetFocus();
  edit->SetSelAll();
}

void CTreeListUI::CommitRename() {
  CControlUI* layout = Sub(L"rename_layout");
  auto* edit = dynamic_cast<CEditUI*>(Sub(L"edit_group_rename"));
  if (!layout || !edit || !layout->IsVisible()) return;
  layout->SetVisible(false);
  if (CControlUI* names = Sub(L"name_layout")) names->SetVisible(true);
  const std::string typed = W2U(edit->GetText().GetData());
  if (typed.empty() && groupId_ < -1 && owner_) {
    owner_->OnGroupRenamed(this, "", "");  // a new group left without a name is dropped
    return;
  }
  if (typed.empty() || typed == name_) return;
  const std::string old = name_;
  SetGroupName(typed);
  if (owner_) owner_->OnGroupRenamed(this, typed, old);
}

bool CTreeListUI::OnEditNotify(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (msg && (msg->sType == DUI_MSGTYPE_RETURN || msg->sType == DUI_MSGTYPE_KILLFOCUS))
    CommitRename();
  else if (msg && msg->sType == DUI_MSGTYPE_TEXTCHANGED)
    devlist::FilterNameEdit(dynamic_cast<CEditUI*>(msg->pSender));
  return true;
}

int CTreeListUI::NodeIndexAt(POINT pt) const {
  auto* container = dynamic_cast<CContainerUI*>(GetParent());
  if (!container || !pm_) return -1;
  for (CControlUI* c = pm_->FindControl(pt); c; c = c->GetParent()) {
    if (c->GetName() == L"group_tree_control") return container->GetItemIndex(c);
  }
  return -1;
}

void CTreeListUI::PressAt(POINT pt) {
  dragging_ = NodeIndexAt(pt) >= 0;
  dragShown_ = false;
  pressed_ = pt;
}

void CTreeListUI::MoveTo(POINT pt) {
  if (!dragging_ || dragShown_) return;
  if (std::abs(pt.y - pressed_.y) > kDragThreshold) {
    dragShown_ = true;
    if (header_) header_->SetBkColor(0xFFDDE6FF);
  }
}

bool CTreeListUI::ReleaseAt(POINT pt) {
  if (!dragging_) return false;
  dragging_ = false;
  const bool shown = dragShown_;
  dragShown_ = false;
  if (header_) header_->SetBkColor(selected_ ? 0xFFE8EEFF : 0);
  if (!shown) return false;
  auto* container = dynamic_cast<CContainerUI*>(GetParent());
  const int target = NodeIndexAt(pt);
  const int own = container ? container->GetItemIndex(this) : -1;
  if (target > 0 && own >= 0 && target != own) {
    util::Report::Instance()->ReportStatInfo("padgrouparea_group_drag", "");
    container->SetItemIndex(this, target);
    if (owner_) owner_->OnGroupMoved(this, target, own);
  }
  return true;
}

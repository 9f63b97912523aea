#include "devicelist/tree_row.h"

#include "NetCore/data_manager.h"
#include "NetCore/net_env.h"
#include "Util/text_convert.h"
#include "controls/foreign_controls.h"
#include "devicelist/group_tree.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_row.h"
#include "devicelist/row_highlights.h"
#include "devicelist/view_item_manager.h"

using namespace DuiLib;

namespace {
constexpr DWORD kHighlightColour = 0xFFF5F5F6;
}  // namespace

CControlUI* CListItemExUI::Sub(LPCTSTR name) const {
  return m_pManager ? m_pManager->FindSubControlByName(const_cast<CListItemExUI*>(this), name) : nullptr;
}

void CListItemExUI::Bind(CTreeListUI* owner, const PadInfo& pad, int rowValue, int64_t serverTimeMs) {
  owner_ = owner;
  rowValue_ = rowValue;
  if (CControlUI* edit = Sub(L"edit_rename")) edit->SetVisible(false);
  if (CControlUI* layout = Sub(L"rename_layout")) layout->SetVisible(false);
  if (CControlUI* layout = Sub(L"name_layout")) layout->SetVisible(true);
  Fill(pad, serverTimeMs);
  highlighted_ = devlist::RowHighlights::Instance().Contains(pad.padId);
  SetBkColor(highlighted_ ? kHighlightColour : 0);
}

void CListItemExUI::ApplyHighlight(bool highlighted) {
  highlighted_ = highlighted;
  auto& registry = devlist::RowHighlights::Instance();
  if (highlighted)
    registry.Add(PadId());
  else if (!IsChecked())
    registry.Remove(PadId());
  SetBkColor(highlighted ? kHighlightColour : 0);
}

void CListItemExUI::Fill(const PadInfo& pad, int64_t serverTimeMs) {
  pad_ = std::make_shared<PadInfo>(pad);
  SetUserData(::Utf8ToWide(pad.padCode).c_str());
  if (CControlUI* grade = Sub(L"lab_grade"))
    grade->SetAttribute(L"url", ::Utf8ToWide(CDataManager::Instance()->GetGradeIconUrl(pad.padGrade)).c_str());
  if (CControlUI* state = Sub(L"lab_state")) {
    // The state as a coloured mark: maintenance, running, run out.
    const devlist::PadStateLook look = devlist::StateLook(pad, serverTimeMs);
    state->SetBkColor(pad.maintStatus == 1 ? 0xFFFF9929 : look.color == 0xFF000000 ? 0xFF00B42A : 0xFFFF4D8C);
  }
  if (CControlUI* time = Sub(L"lab_time")) time->SetText(devlist::RemainingText(pad, serverTimeMs).c_str());
  if (CControlUI* grant = Sub(L"label_grant_status")) grant->SetVisible(pad.authStatus == "1" || pad.authStatus == "2");
  if (CControlUI* name = Sub(L"lab_name")) {
    const std::wstring text = ::Utf8ToWide(pad.padName);
    name->SetText(text.c_str());
    name->SetToolTip((pad.authStatus == "2" ? text + L"(被授权)" : text).c_str());
  }
}

void CListItemExUI::SetChecked(bool checked) {
  auto* box = dynamic_cast<COptionUI*>(Sub(L"checkbox_sel"));
  if (box && box->IsSelected() != checked) box->Selected(checked, false);
}

bool CListItemExUI::IsChecked() const {
  auto* box = dynamic_cast<COptionUI*>(Sub(L"checkbox_sel"));
  return box && box->IsSelected();
}

void CListItemExUI::DoEvent(TEventUI& event) {
  switch (event.Type) {
    case UIEVENT_DBLCLICK:
      if (m_pManager) m_pManager->SendNotify(this, L"treeitemdbclick");
      return;
    case UIEVENT_RBUTTONUP:
      if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_MENU);
      return;
    case UIEVENT_BUTTONUP: {
      if (ViewItemManager::GroupControlMode() || !pad_) break;
      const bool highlighted = !highlighted_;
      if (IsChecked() && !highlighted) {
        highlighted_ = false;
        SetBkImage(L"");
        if (owner_) owner_->RowHighlightChanged();
        break;
      }
      ApplyHighlight(highlighted);
      if (owner_) owner_->RowHighlightChanged();
      if (HWND main = net::MainWindow()) ::PostMessageW(main, kMsgRowHighlight, highlighted ? 1 : 0, 0);
      break;
    }
    case UIEVENT_MOUSEENTER:
      if (!highlighted_) SetBkColor(kHighlightColour);
      return;
    case UIEVENT_MOUSELEAVE:
      if (!highlighted_) SetBkColor(0);
      return;
    default: break;
  }
  CHorizontalLayoutUI::DoEvent(event);
}

void RegisterTreeRowControl() {
  SetForeignControlCreator(ForeignControl::kListItemEx, []() -> CControlUI* { return new CListItemExUI(); });
}

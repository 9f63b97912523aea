/*
 * Handles the mouse and the display of three list parts. The column header keeps a sort direction
 * and key and redraws its arrow beside the text; the account row reveals its delete button under
 * the mouse and selects its option when pressed; the template item builds itself from a skin file
 * and is then filled from a record. Child controls are looked up by name and may be missing, so
 * they are tested before use.
 */
#include "controls/list_controls.h"

#include <ctime>

#include "Util/size_text.h"
#include "Util/state_texts.h"
#include "Util/text_convert.h"
#include "PadStore/pad_info.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/Core/UIManager.h"
#include "duilib/Core/UIRender.h"

namespace DuiLib {

LPVOID CListHeaderItemExUI::GetInterface(LPCTSTR name) {
  if (name && CompareNoCase(name, _T("ListHeaderItemExUI")) == 0) return this;
  return CListHeaderItemUI::GetInterface(name);
}

// Text width and padding are added in device pixels and scaled back together: at 150 percent, 90 +
// 15 = 105 becomes 70, and the arrow then spans 72 to 84. Without a manager the text counts as 0
// wide.
int CListHeaderItemExUI::ArrowOffset() {
  int width = 0;
  if (m_pManager) {
    SIZE sz = CRenderEngine::GetTextSize(m_pManager->GetPaintDC(), m_pManager, GetText(), 130, m_uTextStyle);
    width = sz.cx;
  }
  width += GetTextPadding().left;
  if (CDPI* dpi = GetDPIObj()) width = dpi->ScaleBack(width);
  return width;
}

void CListHeaderItemExUI::DoEvent(TEventUI& event) {
  if (event.Type == UIEVENT_BUTTONDOWN) {
    // The direction starts at 1, so the first press gives 0 and the next one 1 again.
    m_nDirection = (m_nDirection == 0 || m_nDirection == -1) ? 1 : 0;
    CDuiString name = GetName();
    // The name column changes direction and key but gets no arrow.
    if (name != _T("header_name")) {
      int w = ArrowOffset();
      CDuiString image;
      if (m_nDirection == 1)
        image.Format(_T("file='MainUI/img/ico-sort-down.png' dest='%d,15,%d,27'"), w + 2, w + 14);
      else
        image.Format(_T("file='MainUI/img/ico-sort-up.png' dest='%d,15,%d,27'"), w + 2, w + 14);
      SetBkImage(image);
    }
    if (name == _T("header_time")) m_nKey = 7;
    if (name == _T("header_name")) m_nKey = 4;
  }
  // The base runs last, so whatever it raises for this press already finds the new direction and
  // key.
  CListHeaderItemUI::DoEvent(event);
}

// Direction 1 makes the next press sort ascending.
void CListHeaderItemExUI::ResetSort() {
  m_nKey = 8;
  m_nDirection = 1;
  int w = ArrowOffset();
  CDuiString image;
  image.Format(_T("file='MainUI/img/ico-sort.png'  dest='%d,15,%d,27'"), w + 2, w + 14);
  SetBkImage(image);
}

LPVOID CSwitchContainerExUI::GetInterface(LPCTSTR name) {
  if (name && CompareNoCase(name, _T("SwitchContainerExUI")) == 0) return this;
  // The result travels as a void pointer, so it must be converted to the interface here; a caller
  // casting plain this back to IListItemUI could land in the wrong base part.
  if (name && CompareNoCase(name, _T("ListItem")) == 0) return static_cast<IListItemUI*>(this);
  return CListContainerElementUI::GetInterface(name);
}

void CSwitchContainerExUI::DoEvent(TEventUI& event) {
  CControlUI* del = m_pManager ? m_pManager->FindSubControlByName(this, _T("btn_del")) : nullptr;
  if (event.Type == UIEVENT_MOUSEENTER) {
    if (del) del->SetVisible(true);
    SetBkColor(0xFFFFFFFF);
  } else if (event.Type == UIEVENT_MOUSELEAVE) {
    if (del) del->SetVisible(false);
  } else if (event.Type == UIEVENT_BUTTONDOWN) {
    CControlUI* opt = m_pManager ? m_pManager->FindSubControlByName(this, _T("opt_sel")) : nullptr;
    if (auto* option = opt ? static_cast<COptionUI*>(opt->GetInterface(_T("Option"))) : nullptr)
      option->Selected(true, true);
  }
  CListContainerElementUI::DoEvent(event);
}

// Without a manager, or with build false, the item stays empty and its child pointers stay null;
// the other methods cope with that.
TemplateMenuItem::TemplateMenuItem(CPaintManagerUI* manager, bool build) {
  if (!manager || !build) return;
  CDialogBuilder builder;
  m_pRoot = builder.Create(_T("MainUI\\xml\\TemplateMenuItem.xml"), nullptr, nullptr, manager, nullptr);
  if (!m_pRoot) return;
  Add(m_pRoot);
  m_pRoot->SetBkColor(0xFFFFFFFF);
  m_pManager = manager;
  m_pName = manager->FindSubControlByName(m_pRoot, _T("name_label"));
  m_pSpace = manager->FindSubControlByName(m_pRoot, _T("space_label"));
  m_pType = manager->FindSubControlByName(m_pRoot, _T("type_label"));
  m_pSystem = manager->FindSubControlByName(m_pRoot, _T("system_label"));
  m_pTime = manager->FindSubControlByName(m_pRoot, _T("time_label"));
  m_pLayout = manager->FindSubControlByName(m_pRoot, _T("layout"));
  m_pContent = manager->FindSubControlByName(m_pRoot, _T("content_layout"));
}

void TemplateMenuItem::DoEvent(TEventUI& event) {
  CContainerUI::DoEvent(event);
  bool enter = event.Type == UIEVENT_MOUSEENTER;
  // Other events leave colors and font alone, as this handler recolors on enter and leave.
  if (!enter && event.Type != UIEVENT_MOUSELEAVE) return;
  DWORD bk = enter ? 0xFFECECF2 : 0xFFFFFFFF;
  for (CControlUI* c : {m_pRoot, m_pContent, m_pLayout})
    if (c) c->SetBkColor(bk);
  if (auto* label = m_pName ? static_cast<CLabelUI*>(m_pName->GetInterface(_T("Label"))) : nullptr)
    label->SetFont(enter ? 1400 : 14);
}

CDuiString FormatTemplateDate(long long createTimeMs) {
  // Adds eight hours (28800 s) and then splits the time as UTC, so the machine's own time zone
  // plays no part. 57600000 ms is 16:00 UTC on the first day; 57600 + 28800 = 86400 s gives
  // 1970年01月02日.
  std::time_t t = static_cast<std::time_t>(createTimeMs / 1000 + 28800);
  std::tm tm{};
  gmtime_r(&t, &tm);
  CDuiString s;
  s.Format(_T("%04d年%02d月%02d日"), tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
  return s;
}

// A null record or a negative id leaves the previous template on show.
void TemplateMenuItem::SetTemplate(const PadTemplateInfo* record) {
  if (!record || record->id < 0) return;
  m_nId = record->id;
  m_nSecond = record->userPadId;
  std::wstring name = ::Utf8ToWide(record->name);
  if (m_pName) m_pName->SetText(name.c_str());
  if (m_pSpace) m_pSpace->SetText(CommonUtil::FormatFileSize(record->size).c_str());
  if (m_pType) m_pType->SetText(CommonUtil::GetVipLevelName(record->padType, record->padGrade).c_str());
  if (m_pSystem) m_pSystem->SetText(::Utf8ToWide(record->padType + record->romVersion).c_str());
  if (m_pTime) m_pTime->SetText(FormatTemplateDate(record->createTime));
  if (m_pRoot && m_pManager) {
    // The button carries the id as tag and the name as user data, so its click can be matched to a
    // template without this object.
    if (CControlUI* button = m_pManager->FindSubControlByName(m_pRoot, _T("item_btn"))) {
      button->SetTag(static_cast<UINT_PTR>(record->id));
      button->SetUserData(name.c_str());
    }
  }
  if (m_pRoot) {
    m_pRoot->SetBkColor(0xFFFFFFFF);
    // Status 1, 2 or 5 gets a border of 2 and a tinted root; the inner panels are set white below
    // in either case.
    bool marked = record->status == 1 || record->status == 2 || record->status == 5;
    m_pRoot->SetBorderSize(marked ? 2 : 0);
    m_pRoot->SetBkColor(marked ? 0xFFFAF7FF : 0xFFF6F6FA);
  }
  for (CControlUI* c : {m_pContent, m_pLayout})
    if (c) c->SetBkColor(0xFFFFFFFF);
}

}  // namespace DuiLib

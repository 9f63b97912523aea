#include "PlayerManager/ClipBoard/ClipDevListUI.h"

#include "PlayerManager/ClipBoard/clip_paste_target.h"
#include "Util/text_convert.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UIList.h"

using namespace DuiLib;

namespace {

constexpr DWORD kRowColour = 0xFF4A4A4A;
constexpr int kRowFont = 13;
constexpr int kNumberWidth = 130;
constexpr int kRowHeight = 18;

std::wstring PadLabel(const std::string& padCode) {
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) == 0 && !pad.padName.empty())
    return ::Utf8ToWide(pad.padName);
  return ::Utf8ToWide(padCode);
}

CLabelUI* RowLabel(const std::wstring& text, int width) {
  auto* label = new CLabelUI();
  label->SetText(text.c_str());
  label->SetFont(kRowFont);
  label->SetTextColor(kRowColour);
  if (width > 0) label->SetFixedWidth(width);
  label->SetFixedHeight(kRowHeight);
  return label;
}

}  // namespace

ClipDevListUI::ClipDevListUI(HWND parent, const std::string& padCode)
    : WndBaseUI(parent, L"PlayUI/xml/ClipDevListUI.xml", L"ClipDevListUI", WaitingRect{}, WS_POPUP, 0) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("list_dev")));
  if (!list) return;
  ClipPasteTarget* target = GetClipPasteTarget();
  std::vector<std::string> pads;
  if (target && target->IsSyncPlaying()) {
    pads = target->CheckedPadCodes();
  } else if (!padCode.empty()) {
    pads.push_back(padCode);
  }
  int number = 1;
  for (const std::string& pad : pads) {
    auto* row = new CListContainerElementUI();
    row->SetFixedHeight(kRowHeight);
    row->Add(RowLabel(std::to_wstring(number++), kNumberWidth));
    row->Add(RowLabel(PadLabel(pad), 0));
    list->Add(row);
  }
}

void ClipDevListUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == _T("btn_close1")) Close(0);
  WndBaseUI::Notify(msg);
}

/*
 * Fills a popup with option rows that each carry their value, and keeps the value of the row
 * clicked last. A click comes in through Notify, which stores the row's value and then lets End
 * tell the owner or close the window. Loss of focus comes in through HandleMessage and leaves the
 * stored value alone. Whether a click target is set decides between hiding and closing, so it has
 * to be set before the list is shown.
 */
#include "Module/LiveStream/ui/dev_combox_list_wnd.h"

#include <cwchar>

using namespace DuiLib;

namespace {

// The list's width in device pixels the check mark is placed by.
constexpr int kMarkWidth = 468;

}  // namespace

DevComboxListWnd::DevComboxListWnd(HWND parent)
    : WndBaseUI(parent, L"Module/LiveStream/xml/DevComboxListWnd.xml", L"DevComboxListWnd", WaitingRect{}, WS_POPUP,
                0) {
  // Null when the skin has no such container; filling then adds nothing and RowCount gives 0.
  list_ = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("vlay_list")));
}

// Null without a list, at which the callers stop filling. The name is what Notify knows a row by,
// and the common group lets only one row be selected at a time.
COptionUI* DevComboxListWnd::AddRow(const std::wstring& text, bool withMark) {
  if (!list_) return nullptr;
  auto* row = new COptionUI();
  row->SetName(_T("opt_item"));
  row->SetGroup(_T("opt"));
  row->SetFixedHeight(kRowHeight);
  row->SetText(text.c_str());
  row->SetAttribute(_T("font"), _T("12"));
  row->SetAttribute(_T("textcolor"), _T("#FF14141A"));
  row->SetAttribute(_T("hotbkcolor"), _T("#FFF3F3F4"));
  row->SetAttribute(_T("selectedbkcolor"), _T("#FFF3F3F4"));
  row->SetAttribute(_T("textpadding"), _T("20,0,0,0"));
  row->SetAttribute(_T("borderround"), _T("4,4"));
  row->SetAttribute(_T("padding"), _T("0,0,4,0"));
  row->SetAttribute(_T("align"), _T("left"));
  row->SetAttribute(_T("cursor"), _T("hand"));
  if (withMark) {
    // The mark's place is written in unscaled units, so the device width is scaled back first. At
    // 100 percent w is 468 and the mark fills 432,8 to 448,24: 16 pixels square, centred in a row
    // 32 high.
    const int w = m_pm.GetDPIObj()->ScaleBack(kMarkWidth);
    wchar_t image[160];
    std::swprintf(image, sizeof image / sizeof image[0], L"file='Module/LiveStream/sel.png' dest='%d,%d,%d,%d'", w - 36,
                  8, w - 20, 24);
    row->SetAttribute(_T("selectedimage"), image);
  }
  list_->Add(row);
  return row;
}

// Adds to the rows already there, so it is meant for a freshly made list. Rows are matched by
// path, which keeps cameras of the same name apart; if none matches, no row is selected but
// currentPath still stands as the choice.
void DevComboxListWnd::SetCameras(const std::vector<DevComboxCamera>& cameras, const std::wstring& currentPath) {
  chosenText_ = currentPath;
  for (const DevComboxCamera& camera : cameras) {
    COptionUI* row = AddRow(camera.name, true);
    if (!row) return;
    row->SetUserData(camera.path.c_str());
    if (camera.path == currentPath) row->Selected(true, false);
  }
}

void DevComboxListWnd::SetAudioDevices(const std::vector<DevComboxMicrophone>& microphones, int currentNumber) {
  chosenTag_ = currentNumber;
  for (const DevComboxMicrophone& microphone : microphones) {
    COptionUI* row = AddRow(microphone.name, true);
    if (!row) return;
    // The number travels in the row's tag, from which Notify takes it back on a click.
    row->SetTag(static_cast<UINT_PTR>(microphone.number));
    if (microphone.number == currentNumber) row->Selected(true, false);
  }
}

void DevComboxListWnd::SetHistory(const std::vector<std::wstring>& addresses, const std::wstring& current) {
  // Unlike the other fillings, this one starts with an empty choice even though a row gets
  // selected, so GetSelectedData stays empty until a click.
  chosenText_.clear();
  if (list_) list_->RemoveAll();
  for (const std::wstring& address : addresses) {
    COptionUI* row = AddRow(address, false);
    if (!row) return;
    row->SetUserData(address.c_str());
    row->SetAttribute(_T("endellipsis"), _T("true"));
    if (address == current) row->Selected(true, false);
  }
}

int DevComboxListWnd::RowCount() const { return list_ ? list_->GetCount() : 0; }

void DevComboxListWnd::PlaceBelow(const RECT& rect, int rows) {
  RECT parent{};
  ::GetWindowRect(GetParentWnd(), &parent);
  CDPI* dpi = m_pm.GetDPIObj();
  const int width = dpi->Scale(rect.right - rect.left);
  // Two rows give 2 × 32 + 12 = 76 before scaling.
  const int height = dpi->Scale(rows * kRowHeight + 12);
  ::SetWindowPos(m_hWnd, nullptr, parent.left + rect.left, parent.top + rect.bottom + 6, width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
}

void DevComboxListWnd::End() {
  if (target_) {
    // The owner is told while the list still shows; Notify has stored the choice by then, so the
    // owner can read it from here.
    target_->OnSelClick();
    ::ShowWindow(m_hWnd, SW_HIDE);
  } else {
    Close(0);
  }
}

void DevComboxListWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == _T("opt_item")) {
    // Both values are taken without asking which filling made the row; only the one that filling
    // set has a meaning for the caller.
    chosenText_ = msg.pSender->GetUserData().GetData();
    chosenTag_ = static_cast<int>(msg.pSender->GetTag());
    return End();
  }
  WndBaseUI::Notify(msg);
}

LRESULT DevComboxListWnd::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Sent as a message so that a caller can post it and have the flag set only after the messages
  // queued before it. The flag has no effect in this class beyond what Armed() reports.
  if (msg == kArmMessage) {
    armed_ = true;
    return 0;
  }
  if (msg == WM_KILLFOCUS) {
    // Turning to something else ends it; the choice stays what the filling set.
    if (target_)
      ::ShowWindow(m_hWnd, SW_HIDE);
    else
      Close(0);
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

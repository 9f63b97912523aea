#include "PlayerManager/ClipBoard/ClipboardNoteUI.h"

#include <atomic>

#include "Log/yx_log.h"
#include "PlayerManager/ClipBoard/clip_paste_target.h"
#include "PlayerManager/ClipBoard/clip_texts.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UIList.h"

using namespace DuiLib;

namespace {

constexpr int kRowHeight = 40;
constexpr int kNameWidth = 210;
std::atomic<HWND> g_current{nullptr};

std::wstring Text(const char* id) { return clip_texts::Text(id); }

const char* ResultText(int result) {
  switch (result) {
    case 1: return "id_text_paste_successful";
    case 2: return "id_text_paste_failed";
    default: return "id_text_no_content";
  }
}

}  // namespace

CClipboardNoteUI::CClipboardNoteUI(HWND parent)
    : WndBaseUI(parent, L"PlayUI/xml/clipboard_note_ui.xml", L"ClipboardNoteUI", WaitingRect{}, WS_POPUP, 0) {
  g_current = m_hWnd;
  SetControlText(Text("id_text_number_of_units").c_str(), L"label_content_name");
}

HWND CClipboardNoteUI::Current() { return g_current; }

void CClipboardNoteUI::PostToCurrent(UINT msg) {
  if (HWND note = g_current; note && ::IsWindow(note)) ::SendMessageW(note, msg, 0, 0);
}

void CClipboardNoteUI::Init() {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("list_result")));
  if (!list) return;
  list->RemoveAll();
  ClipPasteTarget* target = GetClipPasteTarget();
  if (!target) return;
  for (const std::string& code : target->GroupPadCodes()) {
    PadInfo pad;
    if (PadDataManager::Instance()->GetPadByCode(pad, code) != 0) {
      YXLOG_W("not find dev :%s", code.c_str());
      continue;
    }
    auto* row = new CListContainerElementUI();
    row->SetFixedHeight(kRowHeight);
    row->SetUserData(::Utf8ToWide(code).c_str());
    row->SetTag(static_cast<UINT_PTR>(pad.padId));
    auto* name = new CLabelUI();
    name->SetText(::Utf8ToWide(pad.padName.empty() ? code : pad.padName).c_str());
    name->SetFixedWidth(kNameWidth);
    name->SetAttribute(_T("endellipsis"), _T("true"));
    auto* result = new CLabelUI();
    result->SetName(_T("lab_result"));
    row->Add(name);
    row->Add(result);
    list->Add(row);
    SetRowResult(row, Result::kNoContent);
  }
  UpdateCounters();
}

void CClipboardNoteUI::SetRowResult(CControlUI* row, Result result) {
  auto* box = dynamic_cast<CContainerUI*>(row);
  CControlUI* label = box ? box->FindSubControl(_T("lab_result")) : nullptr;
  if (!label) return;
  label->SetText(Text(ResultText(static_cast<int>(result))).c_str());
  label->SetTag(static_cast<UINT_PTR>(result));
}

void CClipboardNoteUI::SetResults(const std::set<std::string>& done, const std::set<std::string>& failed) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("list_result")));
  for (int i = 0; list && i < list->GetCount(); ++i) {
    CControlUI* row = list->GetItemAt(i);
    const std::string code = ::W2U(row->GetUserData().GetData());
    SetRowResult(row, done.count(code) ? Result::kSuccess : failed.count(code) ? Result::kFailed : Result::kNoContent);
  }
  UpdateCounters();
}

void CClipboardNoteUI::SetPadResult(std::int64_t padId, bool ok) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("list_result")));
  for (int i = 0; list && i < list->GetCount(); ++i) {
    CControlUI* row = list->GetItemAt(i);
    if (row->GetTag() == static_cast<UINT_PTR>(padId)) SetRowResult(row, ok ? Result::kSuccess : Result::kFailed);
  }
  UpdateCounters();
}

void CClipboardNoteUI::UpdateCounters() {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("list_result")));
  int success = 0, failed = 0, rows = list ? list->GetCount() : 0;
  for (int i = 0; i < rows; ++i) {
    auto* box = dynamic_cast<CContainerUI*>(list->GetItemAt(i));
    CControlUI* label = box ? box->FindSubControl(_T("lab_result")) : nullptr;
    if (!label) continue;
    if (label->GetTag() == static_cast<UINT_PTR>(Result::kSuccess)) ++success;
    if (label->GetTag() == static_cast<UINT_PTR>(Result::kFailed)) ++failed;
  }
  SetControlText((Text("id_text_paste_successful") + std::to_wstring(success)).c_str(), L"label_success_count");
  SetControlText((Text("id_text_paste_failed") + std::to_wstring(failed)).c_str(), L"label_failed_count");
  SetControlText(std::to_wstring(rows).c_str(), L"label_content_count");
}

void CClipboardNoteUI::ShowTimed() {
  ::ShowWindow(m_hWnd, SW_SHOWNOACTIVATE);
  util::Report::Instance()->ReportStatInfo("pastetoast_show", R"({"type":"batch"})");
  ::KillTimer(m_hWnd, kHideTimer);
  ::SetTimer(m_hWnd, kHideTimer, kShownMs, nullptr);
}

void CClipboardNoteUI::Hide() {
  ::KillTimer(m_hWnd, kHideTimer);
  ::ShowWindow(m_hWnd, SW_HIDE);
}

void CClipboardNoteUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == _T("btn_ok") || name == _T("btn_close1")) Hide();
  }
  WndBaseUI::Notify(msg);
}

LRESULT CClipboardNoteUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_TIMER && wParam == kHideTimer) {
    Hide();
    return 0;
  }
  if (msg == kMsgClipNoteRefresh) {
    Init();
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void CClipboardNoteUI::OnFinalMessage(HWND hwnd) {
  HWND self = hwnd;
  g_current.compare_exchange_strong(self, nullptr);
  WndBaseUI::OnFinalMessage(hwnd);
}

#include "PlayerManager/ClipBoard/ClipboardUI.h"

#include <json/json.h>

#include <algorithm>
#include <map>

#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "PlayerManager/ClipBoard/ClipDevListUI.h"
#include "PlayerManager/ClipBoard/ClipPopIntroUI.h"
#include "PlayerManager/ClipBoard/ClipboardNoteUI.h"
#include "PlayerManager/ClipBoard/clip_lines.h"
#include "PlayerManager/ClipBoard/clip_paste_target.h"
#include "PlayerManager/ClipBoard/clip_texts.h"
#include "Util/clipboard.h"
#include "Util/json_text.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Control/UIList.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "win/input.h"

using namespace DuiLib;

namespace {

constexpr wchar_t kSkin[] = L"PlayUI/xml/clipboard.xml";
constexpr wchar_t kRowSkin[] = L"PlayUI/xml/clipboard_list_item.xml";
constexpr wchar_t kClass[] = L"clipboard";
constexpr char kSettings[] = "System Settings";
constexpr char kClipSection[] = "ClipBoard";
constexpr int kUnfoldedMinWidth = 440;
constexpr int kFoldedMaxWidth = 430;
constexpr int kTipSeconds = 2;
constexpr UINT_PTR kFoldedIn = 0;
constexpr UINT_PTR kFoldedOut = 1;
constexpr UINT kWmPaste = 0x0302;
// Posted when the history took a new text: another program copied while the window was open.
constexpr UINT kHistoryGrewMessage = WM_APP + 0x2C1;

std::string Ini() { return util::Path::Instance()->GetSystemIniPath(); }

// Line breaks shown as blanks in a history row.
std::wstring OneLine(std::wstring text) {
  std::replace(text.begin(), text.end(), L'\n', L' ');
  std::replace(text.begin(), text.end(), L'\r', L' ');
  return text;
}

std::vector<std::wstring> TextsOf(const std::vector<CRichEditUI*>& lines) {
  std::vector<std::wstring> texts;
  for (CRichEditUI* line : lines) texts.emplace_back(line->GetText().GetData());
  return texts;
}

std::wstring Text(const char* id) { return clip_texts::Text(id); }
std::wstring Format(const char* id, int n) { return clip_texts::WithCount(id, n); }

}  // namespace

ClipboardUI::ClipboardUI(HWND parent, const std::string& padCode, std::int64_t padId, bool keepState)
    : WndBaseUI(parent, kSkin, kClass, WaitingRect{0, 60, 500, 310}, WS_POPUP, 0),
      padCode_(padCode),
      padId_(padId),
      keepState_(keepState) {
  // The base made the window already.
  const HWND self = m_hWnd;
  historyListener_ =
      util::ClipBoard::Instance()->ListenForNewText([self] { ::PostMessageW(self, kHistoryGrewMessage, 0, 0); });
}

ClipboardUI::~ClipboardUI() { util::ClipBoard::Instance()->StopListening(historyListener_); }

void ClipboardUI::InitWindow() {
  WndBaseUI::InitWindow();
  if (CControlUI* contract = m_pm.FindControl(_T("btn_contract"))) contract->SetTag(kFoldedIn);
}

void ClipboardUI::UpdatePadInfo(const std::string& padCode, std::int64_t padId) {
  padCode_ = padCode;
  padId_ = padId;
}

void ClipboardUI::ShowClipboard(int screenDirect, bool /*fill*/) {
  screenDirect_ = screenDirect;
  ShowIntro(false);
  RefreshList();
  Report("pasteboarddialog_show");
  EnsureFirstLine();
  Renumber();
  ApplySettings();
  CenterWindow();
  ::ShowWindow(m_hWnd, SW_SHOW);
  SetControlText(Text("id_text_number_of_devices").c_str(), L"btn_dev_num");
}

void ClipboardUI::ApplySettings() {
  const bool guideClosed = util::os::IniGetString(Ini(), kSettings, "ClipboardTip", "") == "true";
  if (CControlUI* guide = m_pm.FindControl(_T("tip_layout"))) {
    guide->SetVisible(!guideClosed);
    if (!guideClosed) Report("pastestepdailog_show");
  }
  const int direct = util::os::IniGetInt(Ini(), kClipSection, "direct", 1);
  Fold(direct <= 0);
  const bool tipSeen = util::os::IniGetInt(Ini(), kClipSection, "tip", -1) != -1;
  firstExpand_ = tipSeen;
  CControlUI* v = m_pm.FindControl(_T("lab_red_tip_v"));
  CControlUI* h = m_pm.FindControl(_T("lab_red_tip_h"));
  if (v) v->SetVisible(!tipSeen && screenDirect_ != 1);
  if (h) h->SetVisible(!tipSeen && !(v && v->IsVisible()));
}

bool ClipboardUI::Unfolded() const {
  CControlUI* contract = const_cast<CPaintManagerUI&>(m_pm).FindControl(_T("btn_contract"));
  return contract && contract->GetTag() == kFoldedOut;
}

void ClipboardUI::Fold(bool out) {
  CControlUI* contract = m_pm.FindControl(_T("btn_contract"));
  if (!contract) return;
  const CDPI* dpi = m_pm.GetDPIObj();
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  int width = rc.right - rc.left;
  contract->SetTag(out ? kFoldedOut : kFoldedIn);
  contract->SetBkImage(out ? _T("PlayUI/img/left.png") : _T("PlayUI/img/right.png"));
  contract->SetToolTip(Text(out ? "id_text_collapse" : "id_text_expand").c_str());
  if (CControlUI* right = m_pm.FindControl(_T("hlay_right"))) right->SetVisible(out);
  if (CControlUI* intro = m_pm.FindControl(_T("btn_intro"))) intro->SetVisible(out);
  width = out ? std::max(width * 2, dpi->Scale(kUnfoldedMinWidth)) : std::min(width, dpi->Scale(kFoldedMaxWidth));
  ::SetWindowPos(m_hWnd, nullptr, 0, 0, width, rc.bottom - rc.top, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  if (out) FitHeights();
  CenterWindow();
}

void ClipboardUI::WriteDirect() { util::os::IniWrite(Ini(), kClipSection, "direct", Unfolded() ? "0" : "1"); }

// History.

void ClipboardUI::RefreshList() {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("clipboardList")));
  if (!list) return;
  list->RemoveAll();
  rowTag_ = 0;
  for (const auto& [text, lock] : util::ClipBoard::Instance()->GetData()) AddRow(text, lock != 0);
  UpdateTitle();
}

void ClipboardUI::AddRow(const std::string& text, bool locked) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("clipboardList")));
  CDialogBuilder builder;
  auto* row = dynamic_cast<CListContainerElementUI*>(builder.Create(kRowSkin, nullptr, nullptr, &m_pm, nullptr));
  if (!list || !row) return;
  row->SetTag(static_cast<UINT_PTR>(rowTag_++));
  const std::wstring wide = ::Utf8ToWide(text);
  list->Add(row);
  if (CControlUI* label = row->FindSubControl(_T("label_content"))) {
    label->SetText(OneLine(wide).c_str());
    label->SetUserData(wide.c_str());
    RECT rc{};
    ::GetClientRect(m_hWnd, &rc);
    int width = rc.right - rc.left - m_pm.GetDPIObj()->Scale(90);
    CControlUI* intro = m_pm.FindControl(_T("btn_intro"));
    if (intro && intro->IsVisible() && rc.right - rc.left > 600) width /= 2;
    if (width > 0) label->SetFixedWidth(width);
  }
  if (auto* lock = dynamic_cast<COptionUI*>(row->FindSubControl(_T("opt_lock")))) {
    lock->SetUserData(wide.c_str());
    lock->Selected(locked, false);
  }
}

void ClipboardUI::UpdateTitle() {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("clipboardList")));
  const int count = list ? list->GetCount() : 0;
  SetControlText(Format("id_text_recently_copied_cut_text", count).c_str(), L"title_context");
  if (list) list->SetVisible(count > 0);
  if (CControlUI* empty = m_pm.FindControl(_T("clipboard_empty"))) empty->SetVisible(count == 0);
}

void ClipboardUI::ChooseRow(CControlUI* chosen) {
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("clipboardList")));
  if (!list) return;
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementUI*>(list->GetItemAt(i));
    if (!row) continue;
    const bool on = row == chosen;
    if (CControlUI* del = row->FindSubControl(_T("delete_item"))) del->SetVisible(on);
    if (auto* check = dynamic_cast<CCheckBoxUI*>(row->FindSubControl(_T("checkbox_item")))) check->SetCheck(on, false);
  }
}

CListContainerElementUI* ClipboardUI::ChosenRow() const {
  auto* list = dynamic_cast<CListUI*>(const_cast<CPaintManagerUI&>(m_pm).FindControl(_T("clipboardList")));
  if (!list) return nullptr;
  for (int i = 0; i < list->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementUI*>(list->GetItemAt(i));
    auto* check = row ? dynamic_cast<CCheckBoxUI*>(row->FindSubControl(_T("checkbox_item"))) : nullptr;
    if (check && check->GetCheck()) return row;
  }
  return nullptr;
}

// Pastes.

void ClipboardUI::Report(const char* keyword, const std::string& params) {
  util::Report::Instance()->ReportStatInfo(keyword, params);
}

void ClipboardUI::Tip(const char* textId) { ShowMsgTip(m_hWnd, m_pm.GetFont(0), Text(textId), kTipSeconds); }

void ClipboardUI::PasteChosen() {
  Report("pasteboarddailog_paste_click");
  if (CListContainerElementUI* row = ChosenRow()) {
    CControlUI* label = row->FindSubControl(_T("label_content"));
    ClipPasteTarget* target = GetClipPasteTarget();
    if (label && target && !padCode_.empty()) {
      if (!target->SendClipBoardText(padCode_, ::W2U(label->GetUserData().GetData())))
        YXLOG_W("paste to %s failed", padCode_.c_str());
    }
  }
  Hide();
}

void ClipboardUI::PasteLines() {
  Json::Value params;
  params["charNum"] = NumberedLineCount();
  Report("pasteboarddailog_pastepad_click", util::CompactJson(params));
  const clip_lines::Joined joined = clip_lines::JoinForPaste(TextsOf(Lines()));
  if (joined.cut) {
    Report("pastelimittoast_show");
    if (limitBoxOpen_) return;  // the open box is in front already
    limitBoxOpen_ = true;
    MsgBoxParams box;
    box.parent = GetParentWnd() ? GetParentWnd() : m_hWnd;
    box.text = Text("id_text_exceed_max_char_limit_pasted_first_6000");
    box.kind = 1;
    ShowBox(box);
    limitBoxOpen_ = false;
    if (closing_) return;
  }
  ClipPasteTarget* target = GetClipPasteTarget();
  if (!joined.text.empty() && target && !padCode_.empty()) {
    if (!target->SendClipBoardText(padCode_, joined.text)) YXLOG_W("paste to %s failed", padCode_.c_str());
  }
  Hide();
}

void ClipboardUI::PasteLineByLine() {
  Json::Value params;
  params["charNum"] = NumberedLineCount();
  Report("pasteboarddailog_pastebatch_click", util::CompactJson(params));
  ClipPasteTarget* target = GetClipPasteTarget();
  const auto lines = clip_lines::NonEmptyLines(TextsOf(Lines()));
  std::map<std::string, std::string> texts;
  const bool group = target && target->IsSyncPlaying();
  if (!group) {
    if (!lines.empty() && !padCode_.empty()) texts[padCode_] = lines.front();
  } else {
    const auto pads = target->CheckedPadCodes();
    for (size_t i = 0; i < pads.size() && i < lines.size(); ++i) texts[pads[i]] = lines[i];
  }
  if (!texts.empty() && target) {
    if (group) CClipboardNoteUI::PostToCurrent(kMsgClipNoteRefresh);
    if (!target->SendClipBoardTextOrder(texts)) YXLOG_W("line by line paste failed");
  }
  Hide();
}

void ClipboardUI::Clean() {
  MsgBoxParams box;
  box.parent = m_hWnd;
  box.title = Text("id_text_clear_clipboard");
  box.text = Text("id_text_confirm_clear_clipboard");
  box.kind = 4;
  if (!ShowBox(box)) return;
  auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("clipboardList")));
  for (int i = 0; list && i < list->GetCount(); ++i) {
    auto* row = dynamic_cast<CListContainerElementUI*>(list->GetItemAt(i));
    CControlUI* label = row ? row->FindSubControl(_T("label_content")) : nullptr;
    if (label) util::ClipBoard::Instance()->DeleteText(::W2U(label->GetUserData().GetData()));
  }
  util::ClipBoard::Instance()->WriteClipBoardData();
  RefreshList();
  if (list && list->GetCount() > 0) Tip("id_text_locked_content_cannot_be_cleared");
}

void ClipboardUI::DeleteChosen() {
  CListContainerElementUI* row = ChosenRow();
  if (!row) return;
  auto* lock = dynamic_cast<COptionUI*>(row->FindSubControl(_T("opt_lock")));
  if (lock && lock->IsSelected()) {
    Tip("id_text_unlock_locked_content_first");
    return;
  }
  MsgBoxParams box;
  box.parent = m_hWnd;
  box.title = Text("id_text_prompt");
  box.text = Text("id_text_deleted_clipboard_info_cannot_be_recovered");
  box.kind = 4;
  if (!ShowBox(box)) return;
  CControlUI* label = row->FindSubControl(_T("label_content"));
  if (!label || util::ClipBoard::Instance()->DeleteText(::W2U(label->GetUserData().GetData())) != 0) return;
  util::ClipBoard::Instance()->WriteClipBoardData();
  if (auto* list = dynamic_cast<CListUI*>(m_pm.FindControl(_T("clipboardList")))) {
    list->Remove(row, true);
    m_pm.AddDelayedCleanup(row);
  }
  UpdateTitle();
}

// Windows around it.

ClipboardUI::ModalScope::ModalScope(ClipboardUI& ui) : ui_(ui) { ++ui_.modalDepth_; }

ClipboardUI::ModalScope::~ModalScope() {
  // The object is freed from the message loop, after the handler that ran the loop has returned.
  if (--ui_.modalDepth_ == 0 && ui_.release_) CMessageWindow::Instance()->PostTask(nullptr, std::move(ui_.release_));
}

bool ClipboardUI::ShowBox(const MsgBoxParams& box) {
  ModalScope scope(*this);
  return ShowMsgBox(box);
}

void ClipboardUI::CloseAfterModals(std::function<void()> release) {
  closing_ = true;
  release_ = std::move(release);
  // A pad list without an owner does not go with this window.
  if (devList_ && ::IsWindow(devList_->GetHWND())) ::DestroyWindow(devList_->GetHWND());
  if (::IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
  if (!InModal() && release_) CMessageWindow::Instance()->PostTask(nullptr, std::move(release_));
}

void ClipboardUI::CloseDevList() {
  if (devList_ && ::IsWindow(devList_->GetHWND())) devList_->Close(0);
}

void ClipboardUI::ShowIntro(bool show) {
  if (!show) {
    if (intro_ && ::IsWindow(intro_->GetHWND())) ::ShowWindow(intro_->GetHWND(), SW_HIDE);
    return;
  }
  if (!intro_ || !::IsWindow(intro_->GetHWND())) intro_ = new ClipPopIntroUI(m_hWnd);
  const CDPI* dpi = m_pm.GetDPIObj();
  RECT rc{};
  ::GetWindowRect(m_hWnd, &rc);
  const bool hasContract = m_pm.FindControl(_T("btn_contract")) != nullptr;
  const int dx = !hasContract ? 242 : (Unfolded() ? 492 : 115);
  const bool wasVisible = ::IsWindowVisible(intro_->GetHWND());
  ::SetWindowPos(intro_->GetHWND(), nullptr, rc.left + dpi->Scale(dx), rc.top + dpi->Scale(30), dpi->Scale(200),
                 dpi->Scale(150), SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  if (!wasVisible) Report("pasteboarddialog_tips_show");
}

void ClipboardUI::Hide() {
  ShowIntro(false);
  if (!keepState_) {
    CloseDevList();
    RemoveLines();
    WriteDirect();
  }
  ::ShowWindow(m_hWnd, SW_HIDE);
}

void ClipboardUI::Notify(TNotifyUI& msg) {
  CControlUI* sender = msg.pSender;
  const CDuiString name = sender ? sender->GetName() : CDuiString();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == _T("close_btn")) {
      Hide();
    } else if (name == _T("tip_close_btn")) {
      Report("pastestepdailog_close_click");
      if (CControlUI* guide = m_pm.FindControl(_T("tip_layout"))) guide->SetVisible(false);
      util::os::IniWrite(Ini(), kSettings, "ClipboardTip", "true");
    } else if (name == _T("btn_contract")) {
      if (!firstExpand_) {
        firstExpand_ = true;
        if (CControlUI* v = m_pm.FindControl(_T("lab_red_tip_v"))) v->SetVisible(false);
        if (CControlUI* h = m_pm.FindControl(_T("lab_red_tip_h"))) h->SetVisible(false);
        util::os::IniWrite(Ini(), kClipSection, "tip", "1");
      }
      const bool out = !Unfolded();
      Fold(out);
      if (out) Report("pasteextendboard_show");
      Report(out ? "pasteboarddailog_expand_click" : "pasteboarddialog_hide_click");
    } else if (name == _T("btn_dev_num")) {
      Report("pasteboarddialog_padnumbtn_click");
      if (devList_ && ::IsWindow(devList_->GetHWND())) {
        ::SetForegroundWindow(devList_->GetHWND());
      } else {
        ClipDevListUI list(GetParentWnd(), padCode_);
        devList_ = &list;
        {
          ModalScope scope(*this);
          list.ShowModal();
        }
        devList_ = nullptr;
      }
    } else if (name == _T("copytomobile_btn")) {
      PasteChosen();
    } else if (name == _T("btn_direct_copy")) {
      PasteLines();
    } else if (name == _T("btn_order_copy")) {
      PasteLineByLine();
    } else if (name == _T("clean_btn")) {
      Clean();
    } else if (name == _T("delete_item")) {
      DeleteChosen();
    } else if (name == _T("checkbox_item")) {
      // After the box has taken its new state.
      m_pm.SendNotify(sender->GetParent(), DUI_MSGTYPE_ITEMCLICK, 0, 0, true);
    }
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && name == _T("opt_lock")) {
    if (auto* lock = dynamic_cast<COptionUI*>(sender)) {
      util::ClipBoard::Instance()->SetLock(::W2U(lock->GetUserData().GetData()), lock->IsSelected());
      util::ClipBoard::Instance()->WriteClipBoardData();
    }
  } else if (msg.sType == DUI_MSGTYPE_ITEMCLICK && dynamic_cast<CListContainerElementUI*>(sender)) {
    ChooseRow(sender);
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && name == _T("edit_text")) {
    OnLineChanged(dynamic_cast<CRichEditUI*>(sender));
  } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && name == _T("edit_text")) {
    OnLineLeft(dynamic_cast<CRichEditUI*>(sender));
  } else if (msg.sType == DUI_MSGTYPE_MOUSEENTER && name == _T("btn_intro")) {
    ShowIntro(true);
  } else if (msg.sType == DUI_MSGTYPE_MOUSELEAVE && name == _T("btn_intro")) {
    ShowIntro(false);
  }
  WndBaseUI::Notify(msg);
}

LRESULT ClipboardUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == kHistoryGrewMessage) {
    RefreshList();
    return 0;
  }
  if (msg == WM_CLOSE) {  // Alt+F4 hides; the window lives on for the next request
    Hide();
    return 0;
  }
  if (msg == kWmPaste || (msg == WM_KEYDOWN && wParam == 'V' && (::GetKeyState(VK_CONTROL) & 0x8000))) {
    PasteFromClipboard();
    return 0;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void ClipboardUI::OnFinalMessage(HWND hwnd) {
  util::ClipBoard::Instance()->StopListening(historyListener_);
  historyListener_ = 0;
  WriteDirect();
  CloseDevList();
  if (intro_ && ::IsWindow(intro_->GetHWND())) ::DestroyWindow(intro_->GetHWND());
  intro_ = nullptr;
  WndBaseUI::OnFinalMessage(hwnd);
}

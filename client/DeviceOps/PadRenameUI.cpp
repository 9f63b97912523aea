#include "DeviceOps/PadRenameUI.h"

#include "DeviceOps/ops_texts.h"
#include "DeviceOps/rename_result_box.h"
#include "DeviceOps/reply_lists.h"
#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "MsgBox/MsgTip.h"
#include "NetCore/result_records.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/message_window.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_center_req_adapter.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Control/UILabel.h"
#include "duilib/Control/UIList.h"
#include "win/window.h"

using namespace DuiLib;
namespace naming = deviceops::naming;

namespace {

constexpr DWORD kBlinkColour = 0xFFFF015B;
constexpr int kToastMs = 2000;

std::string Utf8Of(CControlUI* c) { return c ? ::W2U(c->GetText().GetData()) : std::string(); }

int64_t ValueOf(const std::string& digits) {
  int64_t v = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') break;
    if (v > naming::kMaxSequence * 10) break;  // the checks compare against the limit only
    v = v * 10 + (c - '0');
  }
  return v;
}

// Each row keeps its pad's id in the custom attribute "groupId".
void SetRowPadId(CControlUI* row, int64_t id) { row->AddCustomAttribute(L"groupId", std::to_wstring(id).c_str()); }
int64_t RowPadId(CControlUI* row) {
  LPCTSTR v = row->GetCustomAttribute(L"groupId");
  return v && *v ? std::wcstoll(v, nullptr, 10) : 0;
}

size_t RoomBeside(size_t used) { return used >= naming::kMaxNameBytes ? 0 : naming::kMaxNameBytes - used; }

std::string Padded(int64_t v, size_t width) {
  std::string s = std::to_string(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

}  // namespace

PadRenameUI::PadRenameUI(HWND parent)
    : WndBaseUI(parent, L"MainUI/xml/RenameDeviceListUI.xml", L"PadRenameUI", WaitingRect{0, 52, 800, 548}, WS_POPUP,
                WS_EX_TOOLWINDOW) {
  list_ = dynamic_cast<CListUI*>(m_pm.FindControl(L"device_list"));
  start_ = dynamic_cast<CEditUI*>(m_pm.FindControl(L"index_input_edit"));
  front_ = dynamic_cast<CEditUI*>(m_pm.FindControl(L"fornt_input_edit"));
  back_ = dynamic_cast<CEditUI*>(m_pm.FindControl(L"back_input_edit"));
  util::Report::Instance()->ReportStatInfo("btcfunc_rename_init", "");
}

PadRenameUI::~PadRenameUI() = default;

size_t PadRenameUI::Pads() const { return start_ ? static_cast<size_t>(start_->GetTag()) : 0; }
std::string PadRenameUI::StartText() const { return Utf8Of(start_); }
std::string PadRenameUI::FrontText() const { return Utf8Of(front_); }
std::string PadRenameUI::BackText() const { return Utf8Of(back_); }

void PadRenameUI::SetPadList(const std::vector<PadInfo>& pads) {
  if (!list_ || !start_) return;
  const std::string start = naming::StartText(pads.size());
  start_->SetText(::Utf8ToWide(start).c_str());
  start_->SetUserData(::Utf8ToWide(start).c_str());
  start_->SetTag(pads.size());
  for (size_t i = 0; i < pads.size(); ++i) {
    CControlUI* row = CreateControlFromXml(L"MainUI/rename_device_item.xml");
    if (!row) continue;
    CControlUI* origin = m_pm.FindSubControlByName(row, L"origin_name_label");
    CControlUI* dest = m_pm.FindSubControlByName(row, L"dest_name_label");
    if (!origin || !dest) {
      delete row;
      continue;
    }
    origin->SetText(::Utf8ToWide(pads[i].padName).c_str());
    dest->SetText(::Utf8ToWide(naming::SequenceNumber(start, i, pads.size(), true)).c_str());
    dest->SetUserData(::Utf8ToWide(pads[i].padCode).c_str());
    SetRowPadId(row, pads[i].padId);
    list_->Add(row);
    rows_[pads[i].padId] = pads[i];
  }
  CheckAddButton();
}

std::vector<std::wstring> PadRenameUI::PreviewNames() {
  std::vector<std::wstring> names;
  if (!list_) return names;
  for (int i = 0; i < list_->GetCount(); ++i) {
    CControlUI* row = list_->GetItemAt(i);
    std::wstring name;
    for (const wchar_t* part : {L"lab_name_front", L"dest_name_label", L"lab_name_end"})
      if (CControlUI* c = m_pm.FindSubControlByName(row, part)) name += c->GetText().GetData();
    names.push_back(name);
  }
  return names;
}

void PadRenameUI::Toast(const std::wstring& text) { ShowToast(GetHWND(), false, 12, text, 0, 48, kToastMs, -1, -1); }

void PadRenameUI::Blink(CControlUI* control) {
  if (!control) return;
  control->SetBorderColor(kBlinkColour);
  control->SetTimer(kBlinkTimer, 500);
  control->SetTimer(kBlinkEndTimer, 1500);
}

void PadRenameUI::OnBlinkTimer(CControlUI* control, UINT id) {
  if (id == kBlinkTimer) {
    control->SetBorderColor(control->GetBorderColor() ? 0 : kBlinkColour);
  } else if (id == kBlinkEndTimer) {
    control->SetBorderColor(0);
    control->KillTimer(kBlinkTimer);
    control->KillTimer(kBlinkEndTimer);
  }
}

void PadRenameUI::OnNameEdited(CEditUI* edit) {
  std::wstring& last = edit == front_ ? lastFront_ : lastBack_;
  const std::wstring text = edit->GetText().GetData();
  if (naming::HasForbiddenChar(text)) {
    Blink(edit);
    edit->SetText(last.c_str());
    if (edit == front_) edit->SetSel(static_cast<long>(last.size()), static_cast<long>(last.size()));
    Toast(deviceops::Text("id_text_translate_following_to_english_no_special_chars"));
  } else {
    last = text;
  }
  // The cut waits until typing pauses, so a character composed of several key presses is not split.
  CMessageWindow::Instance()->PostDelayedTask(GetHWND(), 50, reinterpret_cast<std::uintptr_t>(edit),
                                              [this, edit] { CheckLength(edit); });
}

void PadRenameUI::CheckLength(CEditUI* edit) {
  try {
    const std::string other = edit == front_ ? BackText() : FrontText();
    const size_t room = naming::Room(StartText(), other);
    const std::string text = Utf8Of(edit);
    if (text.size() > room) {
      Blink(edit);
      const std::wstring cut = ::Utf8ToWide(naming::CutToBytes(text, room));
      edit->SetText(cut.c_str());
      (edit == front_ ? lastFront_ : lastBack_) = cut;
      ShowToast(GetHWND(), false, 12, L"重命名字数超出字符限制，请先删除部分文字", 336, 48, kToastMs, -1, -1);
    }
  } catch (const std::exception& e) {
    YXLOG(3, "PadRenameUI::CheckInputText %s", e.what());
  }
  RefreshPart(edit == front_ ? L"lab_name_front" : L"lab_name_end", edit->GetText().GetData());
  CheckAddButton();
}

void PadRenameUI::CommitStart() {
  if (!start_) return;
  const std::string d = StartText();
  const std::string old = ::W2U(start_->GetUserData().GetData());
  const int64_t pads = static_cast<int64_t>(Pads());
  const size_t room = RoomBeside(FrontText().size() + BackText().size());
  const int64_t value = ValueOf(d);
  if (!d.empty() && std::to_string(value + pads - 1).size() > room) {
    int64_t top = 1;
    for (size_t i = 0; i < room && top <= naming::kMaxSequence * 10; ++i) top *= 10;
    start_->SetText(::Utf8ToWide(Padded(std::max<int64_t>(top - pads, 0), room)).c_str());
    ShowToast(GetHWND(), false, 12, deviceops::Text("id_text_sequence_exceed_max_limit"), 190, 48, kToastMs, -1, -1);
    return;
  }
  if (d.size() < old.size()) {
    start_->SetText(::Utf8ToWide(Padded(value, old.size())).c_str());
  } else if (d.size() > room) {
    start_->SetText(::Utf8ToWide(d.substr(d.size() - room)).c_str());
    Blink(m_pm.FindControl(L"hlay_index"));
    ShowToast(GetHWND(), false, 12, deviceops::Text("id_text_sequence_exceed_max_limit"), 190, 48, kToastMs, -1, -1);
    return;
  } else if (value + pads - 1 > naming::kMaxSequence) {
    start_->SetText(std::to_wstring(std::max<int64_t>(naming::kMaxSequence - pads, 0)).c_str());
    Blink(m_pm.FindControl(L"hlay_index"));
    util::Report::Instance()->ReportStatInfo("btcrenamedialog_nummax_show", "");
    ShowToast(GetHWND(), false, 12, deviceops::Text("id_text_sequence_exceed_max_limit_10000"), 218, 48, kToastMs, -1,
              -1);
  } else if (d.size() > 4) {
    start_->SetText(::Utf8ToWide(d.substr(0, 4)).c_str());
    Blink(m_pm.FindControl(L"hlay_index"));
    ShowToast(GetHWND(), false, 12, deviceops::Text("id_text_sequence_exceed_max_limit"), 190, 48, kToastMs, -1, -1);
  }
  RefreshNumbers();
  CheckAddButton();
}

void PadRenameUI::CheckAddButton() {
  CControlUI* add = m_pm.FindControl(L"btn_index_add");
  CControlUI* sub = m_pm.FindControl(L"btn_index_sub");
  const int64_t s = ValueOf(StartText());
  const int64_t pads = static_cast<int64_t>(Pads());
  if (add) {
    if (s + pads > naming::kMaxSequence) {
      add->SetEnabled(false);
    } else {
      const size_t room = RoomBeside(FrontText().size() + BackText().size());
      add->SetEnabled(naming::SequenceNumber(StartText(), static_cast<size_t>(pads), 0, false).size() <= room);
    }
  }
  if (sub) sub->SetEnabled(s != 0);
}

void PadRenameUI::RefreshNumbers() {
  if (!list_) return;
  const std::string start = StartText();
  const size_t rows = static_cast<size_t>(list_->GetCount());
  for (size_t i = 0; i < rows; ++i) {
    if (CControlUI* dest = m_pm.FindSubControlByName(list_->GetItemAt(static_cast<int>(i)), L"dest_name_label"))
      dest->SetText(::Utf8ToWide(naming::SequenceNumber(start, i, rows, true)).c_str());
  }
}

void PadRenameUI::RefreshPart(const wchar_t* label, const std::wstring& text) {
  if (!list_) return;
  for (int i = 0; i < list_->GetCount(); ++i)
    if (CControlUI* c = m_pm.FindSubControlByName(list_->GetItemAt(i), label)) c->SetText(text.c_str());
}

void PadRenameUI::Step(int delta) {
  if (!start_) return;
  const std::string start = StartText();
  const int64_t next = ValueOf(start) + delta;
  if (next < 0) return;
  start_->SetText(::Utf8ToWide(Padded(next, start.size())).c_str());
  CheckAddButton();
  RefreshNumbers();
}

LRESULT PadRenameUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_MOUSEMOVE && startEdited_ && start_) {
    const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    const RECT rc = start_->GetPos();
    const bool inside = pt.x >= rc.left && pt.x < rc.right && pt.y >= rc.top && pt.y < rc.bottom;
    if (!inside) {
      startEdited_ = false;
      CommitStart();
    }
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PadRenameUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_TIMER) return OnBlinkTimer(msg.pSender, static_cast<UINT>(msg.wParam));
  if (msg.sType == L"textchanged") {
    if (msg.pSender == front_ || msg.pSender == back_) return OnNameEdited(static_cast<CEditUI*>(msg.pSender));
    if (msg.pSender == start_) {
      startEdited_ = true;
      return;
    }
  }
  if (msg.sType != L"click") return WndBaseUI::Notify(msg);
  if (name == L"btn_index_sub") {
    Step(-1);
  } else if (name == L"btn_index_add") {
    Step(1);
  } else if (name == L"title_close_btn" || name == L"cancel_rename_btn") {
    Close(0);
  } else if (name == L"confirm_rename_btn") {
    if (startEdited_) {
      startEdited_ = false;
      CommitStart();
    }
    const std::string start = StartText();
    util::Report::Instance()->ReportStatInfo("btcrenamedialog_confirm_click",
                                             "{\"numLen\":\"" + std::to_string(::Utf8ToWide(start).size()) +
                                                 "\",\"numStart\":\"" + start + "\",\"padNum\":\"" +
                                                 std::to_string(Pads()) + "\"}");
    SendRename();
  } else {
    WndBaseUI::Notify(msg);
  }
}

void PadRenameUI::SendRename() {
  if (!list_) return;
  std::map<int64_t, std::string> names;
  for (int i = 0; i < list_->GetCount(); ++i) {
    CControlUI* row = list_->GetItemAt(i);
    std::wstring name;
    for (const wchar_t* part : {L"lab_name_front", L"dest_name_label", L"lab_name_end"})
      if (CControlUI* c = m_pm.FindSubControlByName(row, part)) name += c->GetText().GetData();
    names.emplace(RowPadId(row), ::W2U(name));
  }
  const std::vector<naming::Batch> batches = naming::SplitBatches(names);
  if (batches.empty()) return;
  ++round_;
  outcome_ = std::make_unique<naming::BatchOutcome>(batches.size());
  batchesSent_ = batches.size();
  refusedPads_.clear();
  ShowWaiting(true);
  for (size_t i = 0; i < batches.size(); ++i) {
    OPERATION_DATA* r = PadCenterReqAdpater::NewRecord(kReqBatchRename, GetHWND());
    if (!r) continue;
    r->AddParam("padIds", batches[i].padIds);
    r->AddParam("padNames", batches[i].padNames);
    r->result = std::vector<BatchRenameInfo>{};
    r->ctx[0] = round_;
    r->ctx[1] = static_cast<int64_t>(i + 1);
    r->ctx[2] = static_cast<int64_t>(batches.size());
    r->ctx[5] = static_cast<int64_t>(batches[i].pads);
    PadCenterReqAdpater::Queue(r, true);
  }
}

void PadRenameUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record || record->requestType != kReqBatchRename) return WndBaseUI::OperateServiceEvent(record, handled);
  handled = true;
  if (record->ctx[0] != round_ || !outcome_) return;  // an answer of an earlier press
  const size_t batch = static_cast<size_t>(record->ctx[1]);
  const bool ok = record->resultCode == 0;
  if (ok) {
    const std::vector<int64_t> refused = deviceops::ReadReplyLists(record->response).fail;
    refusedPads_.insert(refusedPads_.end(), refused.begin(), refused.end());
  }
  outcome_->Answer(batch, ok, record->message);
  if (outcome_->Done()) Finish();
}

void PadRenameUI::Finish() {
  ShowWaiting(false);
  const std::vector<std::string> failures = outcome_->Failures();
  const bool allAnswered = outcome_->Succeeded();
  outcome_.reset();
  if (allAnswered && refusedPads_.empty()) {
    MsgBoxParams box;
    box.parent = GetHWND();
    box.text = deviceops::Text("id_text_rename_succ");
    box.width = 300;
    box.height = 180;
    ShowMsgBox(box);
    if (HWND main = net::MainWindow()) ::PostMessageW(main, kMsgReloadAfterMove, 0, 0);
    Close(1);
    return;
  }
  // Some pads kept their names: the box names the batches the service refused and the pads it left out,
  // and the window stays open for another try.
  std::wstring text;
  if (!failures.empty()) {
    text += deviceops::Text("id_text_rename_batch_fail");
    for (const std::string& f : failures) text += L"\n" + ::Utf8ToWide(f);
  }
  if (!refusedPads_.empty()) {
    if (!text.empty()) text += L"\n";
    text += deviceops::Text("id_text_rename_pads_fail");
    for (int64_t id : refusedPads_) {
      auto it = rows_.find(id);
      text += L"\n" + ::Utf8ToWide(it == rows_.end() ? std::to_string(id) : it->second.padCode);
    }
  }
  const bool someRenamed = failures.size() < batchesSent_ && refusedPads_.size() < rows_.size();
  UpdateNameBox box(GetHWND(), someRenamed ? UpdateNameBox::kWarning : UpdateNameBox::kError, text);
  box.ShowModal();
  // The names that did change show in the list.
  if (someRenamed)
    if (HWND main = net::MainWindow()) ::PostMessageW(main, kMsgReloadAfterMove, 0, 0);
}

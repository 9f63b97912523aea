/*
 * Keeps a short row of state buttons with their pad counts, and opens a panel for the states that
 * do not fit. A successful statistics result rebuilds the row. A click on a state button goes
 * through Notify to SelectState, which asks the host to set the filter or to drop it if that state
 * is already filtered. The row and the panel each show a highlight, and highlighted_ points at the
 * marked row button, so it is valid only as long as the row's present buttons. The panel is
 * created on first opening and kept until it reports itself gone.
 */
#include "StatePanel/dev_state_handler.h"

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "StatePanel/state_kinds.h"
#include "StatePanel/state_panel_wnd.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "duilib/Control/UIButton.h"

using namespace DuiLib;
using statepanel::kStateKinds;

namespace {
constexpr DWORD kWhite = 0xFFFFFFFF;
constexpr DWORD kHighlight = 0xFFE7E7E7;
}  // namespace

// A null manager or page, or a page without the row, leaves row_ null; the methods that use the
// row then return early or skip it.
DevStateHandler::DevStateHandler(CPaintManagerUI* pm, CControlUI* page, statepanel::StateFilterHost* host,
                                 HWND mainWindow)
    : pm_(pm), host_(host), main_(mainWindow) {
  if (pm_ && page) row_ = static_cast<CContainerUI*>(pm_->FindSubControlByName(page, L"hlay_state"));
  if (pm_) pm_->AddNotifier(this);
}

DevStateHandler::~DevStateHandler() {
  if (pm_) pm_->RemoveNotifier(this);
  if (panel_) {
    // The member is cleared before the window goes, so code reached during DestroyWindow finds no
    // panel; the local copy supplies the handle.
    StatePanelWnd* panel = panel_;
    panel_ = nullptr;
    ::DestroyWindow(panel->GetHWND());
  }
}

// Adds nothing once the row holds two controls, so callers can offer more states than fit and the
// earlier ones win. The tag carries the kind, which RowButtonOfKind and OpenPanel read back.
void DevStateHandler::AddStateButton(int kind, int count, bool first) {
  if (!row_ || row_->GetCount() >= 2) return;
  const statepanel::StateKind* k = statepanel::FindStateKind(kind);
  auto* button = new CButtonUI;
  button->SetName(k->button);
  wchar_t text[64];
  std::swprintf(text, 64, k->format, count);
  button->SetText(text);
  button->SetCursor(L"hand");
  button->SetFixedWidth(116);
  button->SetFixedHeight(34);
  button->SetFont(k->rowFont);
  button->SetTextColor(k->rowColour);
  button->SetTag(static_cast<UINT_PTR>(kind));
  button->SetBkImage((std::wstring(L"file='") + k->icon + L"' dest='8,10,22,24'").c_str());
  button->SetBkColor(kWhite);
  button->SetHotBkColor(kHighlight);
  button->SetBorderRound(SIZE{12, 12});
  button->SetAttribute(L"align", L"left");
  button->SetAttribute(L"textpadding", L"24,0,0,0");
  button->SetAttribute(L"padding", first ? L"10" : L"5");
  row_->Add(button);
}

// The first four kinds appear only with a count above zero, while the last two fill the remaining
// places even at zero. With counts 3, 0, 0, 0 the row gets the first kind and then the fifth; the
// sixth finds the row full. With 3, 1, 2, 0 the first two are shown, but withPads reaches 3, so
// the panel opens to show the rest.
void DevStateHandler::RebuildStateRow() {
  if (!row_) return;
  row_->RemoveAll();
  // The old buttons have left the row, so a kept pointer would refer to a control that is no
  // longer there.
  highlighted_ = nullptr;
  int withPads = 0;
  for (int i = 0; i < 4; ++i) {
    const int count = statepanel::StateCount(kStateKinds[i].kind);
    if (count <= 0) continue;
    ++withPads;
    AddStateButton(kStateKinds[i].kind, count, row_->GetCount() == 0);
  }
  // These run after the first four so that states with pads take the two places first.
  for (int i = 4; i < 6; ++i)
    AddStateButton(kStateKinds[i].kind, statepanel::StateCount(kStateKinds[i].kind), row_->GetCount() == 0);
  if (row_->GetCount() <= 2) {
    auto* expand = new CButtonUI;
    expand->SetName(L"btn_expand_state");
    expand->SetFixedWidth(12);
    expand->SetFixedHeight(12);
    expand->SetAttribute(L"bkimage", L"Grant/state_up.png");
    expand->SetAttribute(L"hotimage", L"Grant/state_up_hover.png");
    expand->SetCursor(L"hand");
    row_->Add(expand);
  }
  if (panel_ && ::IsWindowVisible(panel_->GetHWND())) panel_->ShowPanel();
  if (withPads > 2) OpenPanel();
}

// A null record counts as handled. A failed statistics result is logged and returns false with the
// row left as it was.
bool DevStateHandler::OnStatisticsResult(OPERATION_DATA* record) {
  if (!record) return true;
  if (record->requestType != kReqPadStatistic) return false;
  if (record->resultCode != 0) {
    YXLOG_W("%s", record->message.c_str());
    return false;
  }
  RebuildStateRow();
  std::vector<std::string> groups;
  if (CDataManager::Instance()->UpdateLocalExceptionData(record->message, groups) && host_)
    host_->ShowGroupWarnings(groups);
  return true;
}

CControlUI* DevStateHandler::RowButtonOfKind(int kind) const {
  if (!row_) return nullptr;
  for (int i = 0; i < row_->GetCount(); ++i) {
    CControlUI* c = row_->GetItemAt(i);
    // The expand button is given no kind as its tag, so it is ruled out by name before tags are
    // compared.
    if (c->GetName() != L"btn_expand_state" && static_cast<int>(c->GetTag()) == kind) return c;
  }
  return nullptr;
}

// Null is allowed: it clears the previous mark and leaves no row button highlighted, as happens
// for a kind that has no button in the row.
void DevStateHandler::HighlightRow(CControlUI* button) {
  if (highlighted_ && highlighted_ != button) highlighted_->SetBkColor(kWhite);
  if (button) button->SetBkColor(kHighlight);
  highlighted_ = button;
}

// Choosing the kind that is already filtered drops the filter, so a second choice of the same
// state switches it off. A count of zero skips only the report; the filter is still applied. The
// host can refuse twice, through MayChangeView and EnterStateFilterMode.
void DevStateHandler::SelectState(int kind, int count, const std::string& eventName, bool highlight) {
  if (!host_ || !host_->MayChangeView()) return;
  if (host_->StateFilter() == std::to_string(kind)) {
    host_->DropStateFilter();
    return;
  }
  if (highlight) HighlightRow(RowButtonOfKind(kind));
  if (!host_->EnterStateFilterMode()) return;
  if (count > 0) util::Report::Instance()->ReportStatInfo(eventName, util::Report::MakeJsonInt("padNum", count));
  host_->ApplyStateFilter(std::to_string(kind));
}

// Repaints every state button instead of only highlighted_, and passes kind 0 to clear the panel's
// mark as well.
void DevStateHandler::ClearStateHighlight() {
  if (row_)
    for (int i = 0; i < row_->GetCount(); ++i)
      if (row_->GetItemAt(i)->GetName() != L"btn_expand_state") row_->GetItemAt(i)->SetBkColor(kWhite);
  if (panel_) panel_->HighlightKind(0);
  highlighted_ = nullptr;
}

void DevStateHandler::OpenPanel() {
  if (!panel_) {
    panel_ = new StatePanelWnd(main_, this);
    // Without a window there is no final message to call PanelGone, so the object is deleted here
    // and a later call can try again.
    if (!panel_->GetHWND()) {
      delete panel_;
      panel_ = nullptr;
      return;
    }
    // Right of the main window's side bar, over the group column's foot.
    if (CControlUI* bar = pm_ ? pm_->FindControl(L"vlay_left_bar") : nullptr)
      panel_->SetLeftOffset(bar->GetFixedWidth());
  }
  panel_->ShowPanel();
  // The row's mark is copied to the panel. A null highlighted_ does not prove that no filter is
  // set, since the chosen kind may have no row button; the panel's mark is therefore cleared only
  // when the host shows no state back control or there is no host.
  if (highlighted_)
    panel_->HighlightKind(static_cast<int>(highlighted_->GetTag()));
  else if (!host_ || !host_->StateBackVisible())
    panel_->HighlightKind(0);
}

// With restore set, hiding records whether the panel was visible, and showing brings back only a
// panel hidden that way. A panel that was already hidden stays hidden.
void DevStateHandler::ShowStatePanel(bool show, bool restore) {
  if (!panel_) return;
  const HWND hwnd = panel_->GetHWND();
  if (!restore) {
    ::ShowWindow(hwnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
  } else if (show) {
    if (hiddenByRestore_) ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    hiddenByRestore_ = false;
  } else if (::IsWindowVisible(hwnd)) {
    ::ShowWindow(hwnd, SW_HIDE);
    hiddenByRestore_ = true;
  }
}

void DevStateHandler::RepositionStatePanel() {
  if (panel_ && ::IsWindowVisible(panel_->GetHWND())) panel_->Update();
}

void DevStateHandler::EnableStatePanel(bool enable) {
  if (!panel_ || !::IsWindowVisible(panel_->GetHWND())) return;
  if (CControlUI* main = panel_->GetPaintManager().FindControl(L"vlay_main")) main->SetEnabled(enable);
}

// Only direct children of the row are handled, so clicks from other controls of the same paint
// manager are ignored.
void DevStateHandler::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender || !row_) return;
  if (msg.pSender->GetParent() != row_) return;
  const std::wstring name = msg.pSender->GetName().GetData();
  if (name == L"btn_expand_state") {
    OpenPanel();
    return;
  }
  const statepanel::StateKind* k = statepanel::FindStateButton(name.c_str());
  if (!k) return;
  util::Report::Instance()->ReportStatInfo("padgrouparea_status_click",
                                           util::Report::MakeJsonString("status", k->reportName));
  CControlUI* button = msg.pSender;
  // Read before SelectState, because the host calls made there may lead to ClearStateHighlight,
  // which resets highlighted_.
  const bool wasHighlighted = highlighted_ == button;
  // Passes false for highlight because the button is painted below, depending on its earlier
  // state.
  SelectState(k->kind, statepanel::StateCount(k->kind), k->eventName, false);
  if (wasHighlighted) {
    button->SetBkColor(kWhite);
  } else {
    HighlightRow(button);
  }
}

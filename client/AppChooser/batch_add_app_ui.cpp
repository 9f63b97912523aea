#include "AppChooser/batch_add_app_ui.h"

#include <algorithm>

#include "MsgBox/MsgBox.h"
#include "NetCore/request_adapter.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "duilib/Control/UIButton.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"
#include "win/window.h"

using namespace DuiLib;

namespace {
constexpr int kPageSize = 100;
constexpr int kMaxPages = 2;
constexpr int kRowHeight = 40;
constexpr int kMaxRows = 6;
}  // namespace

BatchAddAppUI::BatchAddAppUI(HWND parent)
    : WndBaseUI(parent, L"Batch/AddAppUI.xml", L"BatchAddAppUI", WaitingRect{0, 32, 865, 510}, WS_POPUP,
                WS_EX_TOOLWINDOW) {
  util::Path::Instance()->CreateUserPath("appImg");
  historyPath_ = util::Path::Instance()->GetAppSearchConfigPath();
  history_.Load(historyPath_);
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqHotSearchList, m_hWnd);
  r->result = HotSeartList{};
  ShowWaiting(true);
  RequestAdapter::Queue(r);
}

BatchAddAppUI::~BatchAddAppUI() { history_.Save(historyPath_); }

bool BatchAddAppUI::GameTab() const {
  auto* game = dynamic_cast<COptionUI*>(m_pm.FindControl(L"opt_game"));
  return !game || game->IsSelected();
}

void BatchAddAppUI::RequestApps(const std::string& text) {
  if (auto* tab = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_main"))) tab->SelectItem(1);
  ShowWaiting(true);
  const bool game = GameTab();
  OPERATION_DATA* r = RequestAdapter::NewRecord(kReqGameAppList, m_hWnd);
  r->AddParam("pageNum", std::to_string(game ? gamePage_ : softPage_));
  r->AddParam("pageSize", std::to_string(kPageSize));
  r->AddParam("gameAppName", text);
  r->AddParam("softType", game ? "game" : "soft");
  r->ctx[0] = game ? 0 : 1;
  r->result = GameInfoList{};
  current_ = text;
  RequestAdapter::Queue(r);
}

void BatchAddAppUI::SearchFor(const std::string& text) {
  gamePage_ = softPage_ = 1;
  for (const wchar_t* name : {L"tile_game", L"tile_app"})
    if (auto* c = dynamic_cast<CContainerUI*>(m_pm.FindControl(name))) c->RemoveAll();
  history_.Add(text);
  RequestApps(text);
}

void BatchAddAppUI::Search() {
  CControlUI* edit = m_pm.FindControl(L"edit_search");
  const std::string text = edit ? W2U(edit->GetText().GetData()) : std::string();
  if (text.empty()) {
    MsgBoxParams params;
    params.parent = m_hWnd;
    params.text = L"搜索内容不能为空";
    params.width = 300;
    params.height = 180;
    ShowMsgBox(params);
    return;
  }
  HideDropDown();
  SearchFor(text);
}

void BatchAddAppUI::OnTextChanged() {
  CControlUI* edit = m_pm.FindControl(L"edit_search");
  if (!edit) return;
  std::wstring text = edit->GetText().GetData();
  if (text.find(L'&') != std::wstring::npos) {
    std::erase(text, L'&');
    edit->SetText(text.c_str());
  }
  edit->SetFixedWidth(text.empty() ? 208 : 188);
  if (CControlUI* del = m_pm.FindControl(L"btn_del_search")) del->SetVisible(!text.empty());
}

void BatchAddAppUI::PlaceDropDown() {
  CControlUI* edit = m_pm.FindControl(L"edit_search");
  if (!dropDown_ || !edit) return;
  RECT window{};
  ::GetWindowRect(m_hWnd, &window);
  const RECT pos = edit->GetPos();
  CDPI* dpi = m_pm.GetDPIObj();
  const int rows = static_cast<int>(std::min<size_t>(history_.Entries().size(), kMaxRows));
  ::SetWindowPos(dropDown_->GetHWND(), nullptr, window.left + pos.left, window.top + pos.bottom + dpi->Scale(7),
                 dpi->Scale(280), dpi->Scale(kRowHeight * rows + 50), SWP_NOZORDER | SWP_NOACTIVATE);
}

// Shown beside the focused search field without taking the focus from it: nothing is clicked for it.
void BatchAddAppUI::ShowDropDown() {
  if (history_.Entries().empty()) return;
  if (!dropDown_) dropDown_ = std::make_unique<AppSearcBarImpUI>(m_hWnd);
  if (::IsWindowVisible(dropDown_->GetHWND())) return;
  dropDown_->Fill(history_.Entries());
  PlaceDropDown();
  ::ShowWindow(dropDown_->GetHWND(), SW_SHOWNOACTIVATE);
}

void BatchAddAppUI::HideDropDown() {
  if (dropDown_ && ::IsWindowVisible(dropDown_->GetHWND())) ::ShowWindow(dropDown_->GetHWND(), SW_HIDE);
}

void BatchAddAppUI::Choose(CControlUI* addButton) {
  CControlUI* item = addButton->GetParent();
  if (!item) return;
  GameInfo app;
  if (auto* name = m_pm.FindSubControlByName(item, L"lab_name")) app.gameAppName = W2U(name->GetText().GetData());
  if (auto* image = m_pm.FindSubControlByName(item, L"lab_image"))
    if (const wchar_t* url = image->GetCustomAttribute(L"url")) app.gameImage = W2U(url);
  app.packageName = W2U(item->GetUserData().GetData());
  app.appType = GameTab() ? 0 : 1;
  addButton->SetText(L"已添加");
  addButton->SetEnabled(false);
  if (std::any_of(chosen_.begin(), chosen_.end(), [&](const GameInfo& g) {
        return g.gameAppName == app.gameAppName && g.packageName == app.packageName;
      }))
    return;
  chosen_.push_back(app);
  auto* rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_sel_app"));
  CControlUI* row = rows ? CreateControlFromXml(L"Batch/AppInfoItem2.xml") : nullptr;
  if (!row) return;
  rows->Add(row);
  row->SetUserData(::Utf8ToWide(app.packageName).c_str());
  if (auto* name = m_pm.FindSubControlByName(row, L"lab_name")) {
    name->SetText(::Utf8ToWide(app.gameAppName).c_str());
    name->SetToolTip(::Utf8ToWide(app.gameAppName).c_str());
  }
  if (auto* image = m_pm.FindSubControlByName(row, L"lab_image"); image && !app.gameImage.empty()) {
    image->AddCustomAttribute(L"path", L"appImg");
    image->AddCustomAttribute(L"url", ::Utf8ToWide(app.gameImage).c_str());
  }
  if (auto* del = m_pm.FindSubControlByName(row, L"btn_del_sel")) del->SetTag(reinterpret_cast<UINT_PTR>(row));
}

void BatchAddAppUI::Unchoose(CControlUI* row) {
  auto* rows = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_sel_app"));
  if (!rows || !row || rows->GetItemIndex(row) < 0) return;  // gone with an earlier click
  CControlUI* nameLabel = m_pm.FindSubControlByName(row, L"lab_name");
  const std::string name = nameLabel ? W2U(nameLabel->GetText().GetData()) : std::string();
  const std::string package = W2U(row->GetUserData().GetData());
  auto it = std::find_if(chosen_.begin(), chosen_.end(),
                         [&](const GameInfo& g) { return g.gameAppName == name && g.packageName == package; });
  if (it != chosen_.end()) {
    const int type = it->appType;
    chosen_.erase(it);
    if (auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(type == 0 ? L"tile_game" : L"tile_app")))
      for (int i = 0; i < list->GetCount(); ++i) {
        CControlUI* item = list->GetItemAt(i);
        CControlUI* add = m_pm.FindSubControlByName(item, L"btn_add");
        CControlUI* label = m_pm.FindSubControlByName(item, L"lab_name");
        if (add && !add->IsEnabled() && label && W2U(label->GetText().GetData()) == name &&
            W2U(item->GetUserData().GetData()) == package) {
          add->SetText(L"添加");
          add->SetEnabled(true);
          break;
        }
      }
  }
  rows->Remove(row);
}

void BatchAddAppUI::Notify(TNotifyUI& msg) {
  if (!msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (msg.sType == DUI_MSGTYPE_CLICK) {
    if (name == L"btn_search") return Search();
    if (name == L"btn_del_search") {
      if (CControlUI* edit = m_pm.FindControl(L"edit_search")) edit->SetText(L"");
      return OnTextChanged();
    }
    if (name == L"btn_hot_name") {
      if (CControlUI* edit = m_pm.FindControl(L"edit_search")) edit->SetText(msg.pSender->GetText());
      OnTextChanged();
      return SearchFor(W2U(msg.pSender->GetText().GetData()));
    }
    if (name == L"btn_add") return Choose(msg.pSender);
    if (name == L"btn_del_sel") {
      // The row goes once its button's click is over: the button is part of it.
      auto* row = reinterpret_cast<CControlUI*>(msg.pSender->GetTag());
      CMessageWindow::Instance()->PostTask(m_hWnd, [this, row] { Unchoose(row); });
      return;
    }
    if (name == L"btn_ok") return Close(0);
    if (name == L"btn_caner" || name == L"btn_close1") {
      chosen_.clear();
      return Close(0);
    }
  } else if (msg.sType == DUI_MSGTYPE_TEXTCHANGED && name == L"edit_search") {
    return OnTextChanged();
  } else if (msg.sType == DUI_MSGTYPE_SETFOCUS) {
    if (name == L"edit_search") return ShowDropDown();
    HideDropDown();
  } else if (msg.sType == DUI_MSGTYPE_KILLFOCUS && name == L"edit_search") {
    HideDropDown();
  } else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED && (name == L"opt_game" || name == L"opt_soft")) {
    const bool game = name == L"opt_game";
    auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_app"));
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(game ? L"tile_game" : L"tile_app"));
    if (tabs) tabs->SelectItem(game ? 0 : 1);
    if (list && list->GetCount() == 0) {
      (game ? gamePage_ : softPage_) = 1;
      CControlUI* edit = m_pm.FindControl(L"edit_search");
      if (!edit || edit->GetText().IsEmpty()) {
        if (tabs) tabs->SelectItem(2);
      } else {
        RequestApps(W2U(edit->GetText().GetData()));
      }
    }
  }
  WndBaseUI::Notify(msg);
}

LRESULT BatchAddAppUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kMsgSearchHistoryClear:
      history_.Clear();
      util::os::RemoveFile(historyPath_);
      return 0;
    case kMsgSearchHistoryPick: {
      std::unique_ptr<std::string> text(reinterpret_cast<std::string*>(wParam));
      if (!text) return 0;
      if (CControlUI* edit = m_pm.FindControl(L"edit_search")) edit->SetText(::Utf8ToWide(*text).c_str());
      OnTextChanged();
      SearchFor(*text);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_RETURN) {
        Search();
        return 0;
      }
      break;
    case WM_MOVING:
    case WM_MOVE:
      if (dropDown_ && ::IsWindowVisible(dropDown_->GetHWND())) PlaceDropDown();
      break;
    case WM_MOUSEWHEEL: {
      const bool game = GameTab();
      auto* list = dynamic_cast<CTileLayoutUI*>(m_pm.FindControl(game ? L"tile_game" : L"tile_app"));
      int& page = game ? gamePage_ : softPage_;
      if ((game ? moreGames_ : moreSoft_) && list && list->GetScrollPos().cy > 0 &&
          list->GetScrollPos().cy == list->GetScrollRange().cy && ++page <= kMaxPages)
        RequestApps(current_);
      break;
    }
    default: break;
  }
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void BatchAddAppUI::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  handled = true;
  ShowWaiting(false);
  if (record->resultCode != 0) {
    MsgBoxParams params;
    params.parent = m_hWnd;
    params.text = ::Utf8ToWide(record->message);
    params.width = 300;
    params.height = 180;
    ShowMsgBox(params);
    return;
  }
  if (record->requestType == kReqHotSearchList && record->result.IsType<HotSeartList>()) {
    auto* hot = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"vlay_hot_search"));
    for (const auto& h : record->result.AnyCast<HotSeartList>()) {
      if (!hot) break;
      auto* b = new CButtonUI;
      b->SetName(L"btn_hot_name");
      b->SetText(::Utf8ToWide(h.searchName).c_str());
      b->SetFixedWidth(80);
      hot->Add(b);
    }
  } else if (record->requestType == kReqGameAppList && record->result.IsType<GameInfoList>()) {
    const bool game = record->ctx[0] == 0;
    const auto& apps = record->result.AnyCast<GameInfoList>();
    (game ? moreGames_ : moreSoft_) = static_cast<int>(apps.size()) >= kPageSize;
    auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(game ? L"tile_game" : L"tile_app"));
    for (const GameInfo& app : apps) {
      CControlUI* item = list ? CreateControlFromXml(L"Batch/AppResultItem.xml") : nullptr;
      if (!item) break;
      list->Add(item);
      item->SetUserData(::Utf8ToWide(app.packageName).c_str());
      if (auto* name = m_pm.FindSubControlByName(item, L"lab_name"))
        name->SetText(::Utf8ToWide(app.gameAppName).c_str());
      if (auto* image = m_pm.FindSubControlByName(item, L"lab_image"))
        image->AddCustomAttribute(L"url", ::Utf8ToWide(app.gameImage).c_str());
      const bool taken = std::any_of(chosen_.begin(), chosen_.end(), [&](const GameInfo& g) {
        return g.gameAppName == app.gameAppName && g.packageName == app.packageName;
      });
      if (auto* add = m_pm.FindSubControlByName(item, L"btn_add"); add && taken) {
        add->SetText(L"已添加");
        add->SetEnabled(false);
      }
    }
    if (auto* tabs = dynamic_cast<CTabLayoutUI*>(m_pm.FindControl(L"tab_app")))
      tabs->SelectItem(list && list->GetCount() > 0 ? (game ? 0 : 1) : 2);
  } else {
    handled = false;
  }
}

AppSearcBarImpUI::AppSearcBarImpUI(HWND parent)
    : WndBaseUI(parent, L"Batch/AppSearcBarImpUI.xml", L"AppSearcBarImpUI", WaitingRect{}, WS_POPUP,
                WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE),
      parent_(parent) {}

void AppSearcBarImpUI::Fill(const std::vector<std::string>& entries) {
  auto* list = dynamic_cast<CContainerUI*>(m_pm.FindControl(L"list_str"));
  if (!list) return;
  list->RemoveAll();
  for (const std::string& e : entries) {
    auto* b = new CButtonUI;
    b->SetName(L"btn_search");
    b->SetText(::Utf8ToWide(e).c_str());
    b->SetFixedHeight(kRowHeight);
    b->ApplyAttributeList(
        L"textcolor=\"#FF4A4A4A\" font=\"0\" align=\"left\" hotbkcolor=\"#FFE7E8EE\" cursor=\"hand\" "
        L"textpadding=\"16,0,0,0\"");
    list->Add(b);
  }
}

void AppSearcBarImpUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"btn_clear") {
      ::PostMessageW(parent_, kMsgSearchHistoryClear, 0, 0);
      ::ShowWindow(m_hWnd, SW_HIDE);
      return;
    }
    if (name == L"btn_search") {
      auto* text = new std::string(W2U(msg.pSender->GetText().GetData()));
      if (!::PostMessageW(parent_, kMsgSearchHistoryPick, reinterpret_cast<WPARAM>(text), 0)) delete text;
      ::ShowWindow(m_hWnd, SW_HIDE);
      return;
    }
  } else if (msg.sType == DUI_MSGTYPE_ITEMSELECT) {
    ::ShowWindow(m_hWnd, SW_HIDE);
    return;
  }
  WndBaseUI::Notify(msg);
}

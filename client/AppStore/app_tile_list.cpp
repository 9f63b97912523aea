#include "AppStore/app_tile_list.h"

#include "NetCore/request_adapter.h"
#include "RequestRecord/operation_data.h"
#include "Util/text_convert.h"
#include "duilib/Core/UIDlgBuilder.h"
#include "duilib/Layout/UILayouts.h"

using namespace DuiLib;

namespace appstore {

std::wstring CardAttribute(CControlUI* card, const wchar_t* name) {
  if (!card) return {};
  LPCTSTR value = card->GetCustomAttribute(name);
  return value ? std::wstring(value) : std::wstring();
}

void SetCardAttribute(CControlUI* card, const wchar_t* name, const std::wstring& value) {
  if (card && !value.empty()) card->AddCustomAttribute(name, value.c_str());
}

CControlUI* CardChild(CControlUI* card, const wchar_t* name) {
  if (!card || !card->GetManager()) return nullptr;
  return card->GetManager()->FindSubControlByName(card, name);
}

AppTileList::AppTileList(CPaintManagerUI* pm, AppTrggerHandle* handle, const wchar_t* skin, const wchar_t* tileName,
                         int requestType)
    : ContainerBase(pm, skin), handle_(handle), tileName_(tileName), requestType_(requestType) {
  if (pm_) tiles_ = dynamic_cast<CTileLayoutUI*>(pm_->FindSubControlByName(this, tileName));
  EnableMessageFilter();
}

bool AppTileList::Owns(CControlUI* control) const {
  for (CControlUI* c = control; c; c = c->GetParent())
    if (c == this) return true;
  return false;
}

void AppTileList::Refresh() {
  totalPage_ = 1;
  page_ = 1;
  current_ = nullptr;
  if (tiles_) tiles_->RemoveAll();
  UpdateColumns();
  RequestPage();
}

void AppTileList::UpdateColumns() {
  if (!tiles_) return;
  const int width = pm_ && pm_->GetDPIObj() ? pm_->GetDPIObj()->Scale(kColumnWidth) : kColumnWidth;
  const RECT rc = tiles_->GetPos();
  const int columns = width > 0 ? (rc.right - rc.left) / width : 0;
  // A list not laid out yet (its tab hidden) keeps what it has until it gets a width.
  if (columns > 0 && columns != tiles_->GetColumns()) tiles_->SetColumns(columns);
}

void AppTileList::SetPos(RECT rc, bool needInvalidate) {
  ContainerBase::SetPos(rc, needInvalidate);
  UpdateColumns();
}

void AppTileList::RequestPage() {
  if (handle_) handle_->ShowWaiting(true);
  OPERATION_DATA* r = RequestAdapter::NewRecord(requestType_, GetPaintWindow());
  if (!r) return;
  AddParams(r);
  RequestAdapter::Queue(r, true);
}

void AppTileList::OperateServiceEvent(OPERATION_DATA* record, bool& handled) {
  if (!record || record->requestType != requestType_) return;
  handled = true;
  if (handle_) handle_->ShowWaiting(false);
  if (record->resultCode != 0) return ShowFailure(::Utf8ToWide(record->message));
  int total = totalPage_;
  const bool first = page_ == 1;
  const int count = TakeReply(record, total);
  totalPage_ = total;
  if (first) {
    UpdateColumns();
    if (tiles_) tiles_->SetVisible(count > 0 || tiles_->GetCount() > 0);
    if (CControlUI* empty = pm_->FindSubControlByName(this, L"vlay_empty"))
      empty->SetVisible(count == 0 && (!tiles_ || tiles_->GetCount() == 0));
  }
}

CControlUI* AppTileList::BuildCard(const wchar_t* skin) {
  CDialogBuilder builder;
  return builder.Create(skin, nullptr, nullptr, pm_, nullptr);
}

void AppTileList::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_WINDOWSIZE) return UpdateColumns();
  if (!msg.pSender || !Owns(msg.pSender)) return;
  if (msg.sType == DUI_MSGTYPE_SCROLL && msg.pSender == tiles_) {
    const SIZE pos = tiles_->GetScrollPos(), range = tiles_->GetScrollRange();
    if (page_ < totalPage_ && pos.cy > 0 && pos.cy == range.cy) {
      ++page_;
      RequestPage();
    }
    return;
  }
  if (msg.sType == DUI_MSGTYPE_CLICK && handle_) OnCardClick(msg.pSender);
}

}  // namespace appstore

#include "devicelist/list_paging.h"

#include <algorithm>
#include <cwchar>

#include "MsgBox/MsgBox.h"
#include "RequestRecord/window_hooks.h"
#include "devicelist/PadCenterUI.h"

using namespace DuiLib;

namespace devlist {

ListPage ComputeListPage(int listHeight, int rowHeight, int pagerHeight, int padCount, bool pagerShown, int page) {
  ListPage out;
  if (rowHeight < 1) rowHeight = 1;
  int n = (listHeight - rowHeight) / rowHeight;
  out.showPager = pagerShown;
  if (n < padCount && !pagerShown) {
    out.showPager = true;
    n = (listHeight - rowHeight - pagerHeight) / rowHeight;
  }
  out.rowsPerPage = std::max(n, 1);
  out.pages = std::max(1, padCount / out.rowsPerPage + (padCount % out.rowsPerPage ? 1 : 0));
  const int p = ClampPage(page, out.pages);
  out.first = std::min(padCount, (p - 1) * out.rowsPerPage);
  out.last = std::min(padCount, p * out.rowsPerPage);
  return out;
}

int ClampPage(int page, int count) {
  if (page > count) page = count;
  return page < 1 ? 1 : page;
}

}  // namespace devlist

ViewPageHander::ViewPageHander(PadCenterUI* owner) : owner_(owner) { Reset(); }

void ViewPageHander::Reset() {
  tilePage_ = listPage_ = tileCount_ = listCount_ = 1;
  if (tile_.box && list_.box) {
    Show(tile_, 1, 1);
    Show(list_, 1, 1);
  }
}

void ViewPageHander::Attach(CContainerUI* tilePager, CContainerUI* listPager) {
  tile_.box = tilePager;
  list_.box = listPager;
  if (!tilePager || !listPager) return;
  for (CContainerUI* box : {tilePager, listPager}) {
    for (CControlUI* button : box->GetManager()->FindSubControlsByClass(box, L"ButtonUI"))
      button->OnNotify += MakeDelegate(this, &ViewPageHander::OnClick);
  }
  Show(tile_, tilePage_, tileCount_);
  Show(list_, listPage_, listCount_);
}

void ViewPageHander::SetTilePageCount(int count) {
  tileCount_ = std::max(count, 1);
  tilePage_ = devlist::ClampPage(tilePage_, tileCount_);
  Show(tile_, tilePage_, tileCount_);
}

void ViewPageHander::SetListPageCount(int count) {
  listCount_ = std::max(count, 1);
  listPage_ = devlist::ClampPage(listPage_, listCount_);
  Show(list_, listPage_, listCount_);
}

void ViewPageHander::Show(const Pager& pager, int page, int count) {
  if (!pager.box) return;
  CPaintManagerUI* pm = pager.box->GetManager();
  if (!pm) return;
  if (CControlUI* label = pm->FindSubControlByName(pager.box, pager.label))
    label->SetText((std::to_wstring(page) + L"/" + std::to_wstring(count)).c_str());
  if (CControlUI* left = pm->FindSubControlByName(pager.box, pager.left)) left->SetEnabled(page != 1);
  if (CControlUI* right = pm->FindSubControlByName(pager.box, pager.right)) right->SetEnabled(page != count);
}

bool ViewPageHander::Step(const Pager& pager, int& page, int count, const CDuiString& name) {
  if (name == pager.left) {
    page = devlist::ClampPage(page - 1, count);
  } else if (name == pager.right) {
    page = devlist::ClampPage(page + 1, count);
  } else if (name == pager.skip) {
    CControlUI* edit = pager.box->GetManager()->FindSubControlByName(pager.box, pager.edit);
    const std::wstring typed = edit ? std::wstring(edit->GetText().GetData()) : std::wstring();
    if (typed.empty()) {
      MsgBoxParams params;
      params.parent = net::MainWindow() ? net::MainWindow() : pager.box->GetManager()->GetPaintWindow();
      params.text = L"请先输入页码";
      params.width = 300;
      params.height = 180;
      ShowMsgBox(params);
      return true;
    }
    const long typedPage = std::wcstol(typed.c_str(), nullptr, 10);
    const int clamped = devlist::ClampPage(static_cast<int>(std::clamp<long>(typedPage, -1, 1L << 30)), count);
    if (typedPage > count || count <= 0) edit->SetText(std::to_wstring(clamped).c_str());
    page = clamped;
  } else {
    return false;
  }
  Show(pager, page, count);
  return true;
}

bool ViewPageHander::OnClick(void* param) {
  auto* msg = static_cast<TNotifyUI*>(param);
  if (!msg || !msg->pSender || msg->sType != DUI_MSGTYPE_CLICK) return true;
  const CDuiString name = msg->pSender->GetName();
  if (Step(tile_, tilePage_, tileCount_, name) || Step(list_, listPage_, listCount_, name)) {
    if (owner_) owner_->ScheduleRedraw(true);
  }
  return true;
}

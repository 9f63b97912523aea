#include "devicelist/device_state_filter.h"

#include <cerrno>
#include <cstdlib>

#include "PadStore/pad_data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "StatePanel/dev_state_handler.h"
#include "StatePanel/pop_group_sort_wnd.h"
#include "devicelist/device_area_host.h"
#include "devicelist/play_checks.h"
#include "win/window.h"

using namespace DuiLib;

namespace {

// A whole decimal group id; false for a pad code.
bool GroupIdOf(const std::string& text, int64_t& id) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long long v = std::strtoll(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  id = v;
  return true;
}

}  // namespace

DeviceStateFilter::DeviceStateFilter(DeviceAreaHost& host, StateFilterArea& area) : host_(host), area_(area) {}

DeviceStateFilter::~DeviceStateFilter() {
  handler_.reset();
  if (sortMenu_ && sortMenu_->GetHWND() && ::IsWindow(sortMenu_->GetHWND())) ::DestroyWindow(sortMenu_->GetHWND());
  sortMenu_.reset();
}

void DeviceStateFilter::Attach(HWND mainWindow) {
  main_ = mainWindow;
  handler_ = std::make_unique<DevStateHandler>(host_.PaintManager(), host_.AreaRoot(), this, mainWindow);
}

bool DeviceStateFilter::OnReply(OPERATION_DATA* record) {
  if (!handler_ || !record || record->requestType != kReqPadStatistic) return false;
  // A failed reply stays with the main window, which frees it.
  return handler_->OnStatisticsResult(record);
}

void DeviceStateFilter::OpenGroupSort(CControlUI* anchor) {
  if (!sortMenu_ || !::IsWindow(sortMenu_->GetHWND())) {
    sortMenu_ = std::make_unique<PopGroupSortWnd>(main_, this);
    if (!sortMenu_->GetHWND()) {
      sortMenu_.reset();
      return;
    }
  }
  sortMenu_->ShowAt(anchor);
}

void DeviceStateFilter::ShowPanel(bool show, bool restore) {
  if (handler_) handler_->ShowStatePanel(show, restore);
}

void DeviceStateFilter::RepositionPanel() {
  if (handler_) handler_->RepositionStatePanel();
}

bool DeviceStateFilter::MayChangeView() { return devlist::PlaysEnded(main_ ? main_ : host_.Window()); }

void DeviceStateFilter::DropStateFilter() {
  filter_.clear();
  ShowBackRow(false);
  if (handler_) handler_->ClearStateHighlight();
  area_.ResetForFilter();
  area_.ReloadFiltered();
}

bool DeviceStateFilter::EnterStateFilterMode() {
  if (area_.ListBusy()) return false;
  area_.ResetForFilter();
  return true;
}

void DeviceStateFilter::ApplyStateFilter(const std::string& kind) {
  filter_ = kind;
  ShowBackRow(true);
  area_.ReloadFiltered();
}

void DeviceStateFilter::ShowGroupWarnings(const std::vector<std::string>& groups) {
  for (const std::string& entry : groups) {
    int64_t groupId = -1;
    if (!GroupIdOf(entry, groupId)) {
      PadInfo pad;
      if (PadDataManager::Instance()->GetPadByCode(pad, entry) != 0) continue;
      groupId = pad.groupId;
    }
    area_.ShowGroupWarning(groupId);
  }
}

void DeviceStateFilter::SortGroups(int sortType) { area_.ApplyGroupSort(sortType); }

bool DeviceStateFilter::StateBackVisible() const {
  CPaintManagerUI* pm = host_.PaintManager();
  CControlUI* back = pm ? pm->FindSubControlByName(host_.AreaRoot(), L"hlay_state_back") : nullptr;
  return back && back->IsVisible();
}

void DeviceStateFilter::ShowBackRow(bool show) {
  if (CPaintManagerUI* pm = host_.PaintManager())
    if (CControlUI* back = pm->FindSubControlByName(host_.AreaRoot(), L"hlay_state_back")) back->SetVisible(show);
}

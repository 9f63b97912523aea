// The device area's state row ("hlay_state"), its floating panel and the
// group-order menu: the filter by pad state they set on the area, and the
// group order they choose.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "StatePanel/state_filter_host.h"
#include "duilib/UIlib.h"

class DeviceAreaHost;
class DevStateHandler;
class PopGroupSortWnd;
struct OPERATION_DATA;

// What the filter asks of the area beyond the parts' common host.
class StateFilterArea {
 public:
  virtual ~StateFilterArea() = default;
  // Pad lists of a load are still outstanding.
  virtual bool ListBusy() const = 0;
  // All groups from the first page: the filtered list starts from the top.
  virtual void ResetForFilter() = 0;
  // The group list and its pads asked again with the current filter.
  virtual void ReloadFiltered() = 0;
  // 0..3 orders the groups' pads, 4 keeps the service's order.
  virtual void ApplyGroupSort(int sortType) = 0;
  virtual void ShowGroupWarning(int64_t groupId) = 0;
};

class DeviceStateFilter : public statepanel::StateFilterHost {
 public:
  DeviceStateFilter(DeviceAreaHost& host, StateFilterArea& area);
  ~DeviceStateFilter() override;
  // Builds the row's handler once the area's controls exist; mainWindow owns the panel and the menu.
  void Attach(HWND mainWindow);
  // The statistics reply (89) is the row's; true when it took the record.
  bool OnReply(OPERATION_DATA* record);
  void OpenGroupSort(DuiLib::CControlUI* anchor);
  // The floating panel: shown or hidden with the device tab, placed again when the window moves.
  void ShowPanel(bool show, bool restore);
  void RepositionPanel();
  DevStateHandler* Handler() const { return handler_.get(); }
  PopGroupSortWnd* SortMenu() const { return sortMenu_.get(); }

  // statepanel::StateFilterHost
  bool MayChangeView() override;
  std::string StateFilter() const override { return filter_; }
  void DropStateFilter() override;
  bool EnterStateFilterMode() override;
  void ApplyStateFilter(const std::string& kind) override;
  void ShowGroupWarnings(const std::vector<std::string>& groups) override;
  void SortGroups(int sortType) override;
  bool StateBackVisible() const override;

 private:
  void ShowBackRow(bool show);

  DeviceAreaHost& host_;
  StateFilterArea& area_;
  HWND main_ = nullptr;
  std::string filter_;
  std::unique_ptr<DevStateHandler> handler_;
  std::unique_ptr<PopGroupSortWnd> sortMenu_;
};

// What the state panel and the group sort need of the device list: the device
// area implements this and hands it to DevStateHandler and PopGroupSortWnd.
#pragma once

#include <string>
#include <vector>

namespace statepanel {

class StateFilterHost {
 public:
  virtual ~StateFilterHost() = default;
  // Whether the list may change its view now (it may ask about open play windows); false: leave it.
  virtual bool MayChangeView() = 0;
  // The current state filter as decimal kind text; empty when none.
  virtual std::string StateFilter() const = 0;
  // Drops the filter, clears the state highlight (DevStateHandler::ClearStateHighlight) and reloads.
  virtual void DropStateFilter() = 0;
  // Enters state-filter mode; false while the list is busy.
  virtual bool EnterStateFilterMode() = 0;
  // Stores the kind as the filter and reloads from the first page.
  virtual void ApplyStateFilter(const std::string& kind) = 0;
  // Shows the warning mark "lab_warn" of each group (ids as decimal text, or pad codes of a known group).
  virtual void ShowGroupWarnings(const std::vector<std::string>& groups) = 0;
  // Re-sorts the groups: 0 name up, 1 name down, 2 time up, 3 time down, 4 the list's own order.
  virtual void SortGroups(int sortType) = 0;
  // Whether the page's "hlay_state_back" row is visible.
  virtual bool StateBackVisible() const = 0;
};

}  // namespace statepanel

// The tool bar's items and the user's saved order of them ("ToolBar" in
// System.ini, indexes joined by commas).
#pragma once

#include <string>
#include <vector>

#include "duilib/UIlib.h"

struct ToolBarItem {
  DuiLib::CDuiString text;  // from the language table
  DuiLib::CDuiString toolBarImage;
  DuiLib::CDuiString toolBarImage2;
  DuiLib::CDuiString moreBarImage;
  DuiLib::CDuiString moreBarImage2;
  DuiLib::CDuiString name;  // the control name, also the command
};

// The last item of the table: the button that opens the more bar.
inline constexpr wchar_t kOpenMoreName[] = L"btn_open_more";

// Every item in its default order, texts looked up in the loaded language table.
std::vector<ToolBarItem> DefaultToolBarItems();

class ToolBarDataManager {
 public:
  // Numbers of a comma-separated text; a piece that is not a number (or out
  // of range) ends the reading, keeping what was read before it.
  static std::vector<int> SplitStringToInts(const std::string& text);
  // The items named by order first, in that order, then the rest in table order.
  static std::vector<ToolBarItem> Reorder(const std::vector<ToolBarItem>& table, const std::vector<int>& order);

  // Reads the saved order and puts the table in it.
  void LoadItems();
  const std::vector<ToolBarItem>& Items() const { return items_; }
  const std::vector<int>& SavedOrder() const { return order_; }

 protected:
  std::vector<ToolBarItem> items_;
  std::vector<int> order_;
};

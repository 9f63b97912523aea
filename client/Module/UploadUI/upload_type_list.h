// The cloud page's small popup list of file types; a click on an entry chooses its kind and closes the
// popup with 0; it closes with 1 when it loses the activation or on Escape.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"

class CUploadTypeSelectListUI : public WndBaseUI {
 public:
  static constexpr int kWidth = 230;
  static constexpr int kEntryHeight = 36;

  explicit CUploadTypeSelectListUI(HWND parent);

  // One entry per kind, in ascending kind, with the text of its text id.
  void Fill(const std::vector<std::pair<int, const char*>>& types);
  // Keeps the size; the horizontal centre at x and the top 14 pixels (scaled) below y.
  void PlaceBelow(int x, int y);
  int GetChosenKind() const { return chosenKind_; }

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  int chosenKind_ = 0;
};

// The drop-down of exchange reasons under the exchange window's reason button: one choice a row; a
// choice, or the focus going elsewhere, closes it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"

class ExchangeComUI : public WndBaseUI {
 public:
  static constexpr int kRowHeight = 28;

  // chosen: a reason picked; closed: the list went, chosen or not.
  ExchangeComUI(HWND parent, std::function<void(const std::wstring&)> chosen, std::function<void()> closed);
  // The reasons as the one comma-separated text they come in; the current one shows ticked.
  void SetReasons(const std::wstring& commaSeparated, const std::wstring& current);
  // Opens under a place of the screen (the button), as wide as it.
  void ShowUnder(const RECT& screenRect);
  void Close();
  std::vector<std::wstring> Reasons() const { return reasons_; }

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  std::function<void(const std::wstring&)> chosen_;
  std::function<void()> closed_;
  std::vector<std::wstring> reasons_;
};

// The reasons' text split at its commas, each trimmed; empty parts dropped.
std::vector<std::wstring> SplitReasons(const std::wstring& commaSeparated);

// The paste note: per pad of the group whether a line-by-line paste reached
// it, shown for 15 seconds after a paste.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "Module/WndBase/WndBaseUI.h"

class CClipboardNoteUI : public WndBaseUI {
 public:
  static constexpr UINT kHideTimer = 21139;
  static constexpr UINT kShownMs = 15000;

  explicit CClipboardNoteUI(HWND parent);

  // Rows for the group's pads, every result "no content".
  void Init();
  // Results of a paste: pads done and pads failed; the others got no content.
  void SetResults(const std::set<std::string>& done, const std::set<std::string>& failed);
  void SetPadResult(std::int64_t padId, bool ok);
  void ShowTimed();
  void Hide();

  // The process's note window (null when there is none).
  static HWND Current();
  static void PostToCurrent(UINT msg);

 protected:
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  enum class Result { kNoContent, kSuccess, kFailed };
  void SetRowResult(DuiLib::CControlUI* row, Result result);
  void UpdateCounters();
};

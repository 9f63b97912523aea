// The row of state counts above the device list ("hlay_state"), the panel
// behind its expand button, and the state filter they set on the list.
#pragma once

#include <string>

#include "StatePanel/state_filter_host.h"
#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIManager.h"

struct OPERATION_DATA;
class StatePanelWnd;

class DevStateHandler : public DuiLib::INotifyUI {
 public:
  // page: the device list's container ("hlay_state" is looked up inside it); mainWindow owns the panel.
  DevStateHandler(DuiLib::CPaintManagerUI* pm, DuiLib::CControlUI* page, statepanel::StateFilterHost* host,
                  HWND mainWindow);
  ~DevStateHandler() override;

  void RebuildStateRow();
  // Result of request 89; false for every other request type (left to the list's other handlers).
  bool OnStatisticsResult(OPERATION_DATA* record);
  void SelectState(int kind, int count, const std::string& eventName, bool highlight);
  void ClearStateHighlight();
  void ShowStatePanel(bool show, bool restore);
  void RepositionStatePanel();
  void EnableStatePanel(bool enable);
  void Notify(DuiLib::TNotifyUI& msg) override;

  StatePanelWnd* Panel() const { return panel_; }
  // Called by the panel's final message.
  void PanelGone() { panel_ = nullptr; }

 private:
  void AddStateButton(int kind, int count, bool first);
  void HighlightRow(DuiLib::CControlUI* button);
  void OpenPanel();
  DuiLib::CControlUI* RowButtonOfKind(int kind) const;

  DuiLib::CPaintManagerUI* pm_;
  DuiLib::CContainerUI* row_ = nullptr;
  statepanel::StateFilterHost* host_;
  HWND main_;
  StatePanelWnd* panel_ = nullptr;
  DuiLib::CControlUI* highlighted_ = nullptr;
  bool hiddenByRestore_ = false;
};

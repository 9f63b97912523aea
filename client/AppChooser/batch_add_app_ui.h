// Choosing the apps that pads keep after a batch exchange: the service's game and software catalogue
// with search, hot searches and the last five searches in a drop-down under the search field.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "AppChooser/search_history.h"
#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/api_models.h"

class AppSearcBarImpUI;

class BatchAddAppUI : public WndBaseUI {
 public:
  explicit BatchAddAppUI(HWND parent);
  ~BatchAddAppUI() override;
  std::vector<GameInfo> GetChosenApps() const { return chosen_; }
  const appchooser::SearchHistory& History() const { return history_; }
  AppSearcBarImpUI* DropDown() const { return dropDown_.get(); }

  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Search();
  void RequestApps(const std::string& text);
  void SearchFor(const std::string& text);
  void OnTextChanged();
  void ShowDropDown();
  void HideDropDown();
  void PlaceDropDown();
  void Choose(DuiLib::CControlUI* addButton);
  void Unchoose(DuiLib::CControlUI* row);
  bool GameTab() const;

  std::vector<GameInfo> chosen_;
  appchooser::SearchHistory history_;
  std::string historyPath_;
  int gamePage_ = 1, softPage_ = 1;
  bool moreGames_ = false, moreSoft_ = false;
  std::string current_;
  std::unique_ptr<AppSearcBarImpUI> dropDown_;
};

// The drop-down of the search history; it tells its parent by posted messages.
class AppSearcBarImpUI : public WndBaseUI {
 public:
  explicit AppSearcBarImpUI(HWND parent);
  void Fill(const std::vector<std::string>& entries);
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  HWND parent_;
};

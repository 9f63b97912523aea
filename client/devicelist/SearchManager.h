// The search board of the device area: a single search (name plus state,
// system and grade filters chosen in the filter pop-ups) and a batch search
// of up to 500 names or pad codes, one a line. It sends no request: the
// terms go to the device area, which searches with them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Module/WndBase/ContainerBase.h"
#include "duilib/Layout/UILayouts.h"
#include "devicelist/PopListUI.h"

class SearchBoardOwner {
 public:
  virtual ~SearchBoardOwner() = default;
  virtual void OnSearchModeBegin() = 0;
  virtual void OnSearchModeEnd() = 0;
  // Codes joined by ","; an empty text filters nothing.
  virtual void OnSingleSearch(const std::string& name, const std::string& state, const std::string& system,
                              const std::string& grade) = 0;
  virtual void OnBatchSearch(const std::vector<std::string>& names) = 0;
};

// The recent searches the main window keeps: read newest first, and a new search added.
struct SearchHistorySource {
  std::function<std::vector<std::string>()> read;
  std::function<void(const std::string&)> add;
};

class SearchManager : public ContainerImpBase, public PopListNotify {
 public:
  SearchManager(DuiLib::CPaintManagerUI* pm, SearchBoardOwner* owner);
  ~SearchManager() override;

  void InitControl() override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFilterChosen(DuiLib::CControlUI* button) override;

  bool IsOpen() const { return open_; }
  const std::vector<std::string>& BatchNames() const { return names_; }
  // The filter pop-up of a button ("btn_sel_system", "btn_sel_grade", "btn_sel_state"); null until opened.
  PopListUI* FilterPopup(const std::wstring& buttonName) const;
  void Reset();
  // Closes the board and leaves the search (the result page's way back).
  void Leave() { Close(); }
  void SetHistory(SearchHistorySource source) { history_ = std::move(source); }
  // The recent searches under the name box (while it has the focus).
  bool HistoryShown() const;

 private:
  void Open();
  void Close();
  void SingleSearch();
  void BatchSearch();
  void OnBatchTextChanged();
  void OpenFilter(DuiLib::CControlUI* button);
  void CheckResetButton();
  // The filter button of that kind back to its title, its pop-up's ticks forgotten.
  void ResetFilter(int kind);
  void ShowTreeParts(bool show);
  void Tip(const std::wstring& text);
  void ShowHistory(bool show);
  HWND Window() const;

  SearchBoardOwner* owner_;
  DuiLib::CTabLayoutUI* tab_ = nullptr;
  DuiLib::CControlUI* name_ = nullptr;
  DuiLib::CControlUI* system_ = nullptr;
  DuiLib::CControlUI* grade_ = nullptr;
  DuiLib::CControlUI* state_ = nullptr;
  DuiLib::CControlUI* content_ = nullptr;
  DuiLib::CControlUI* clear_ = nullptr;
  std::unique_ptr<PopListUI> pops_[3];
  std::vector<std::string> names_;
  SearchHistorySource history_;
  DuiLib::CContainerUI* historyList_ = nullptr;
  bool open_ = false;
};

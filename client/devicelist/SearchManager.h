// The search board of the device area: a single search (name plus state,
// system and grade filters chosen in the filter pop-ups) and a batch search
// of up to 500 names or pad codes, one a line. It sends no request: the
// terms go to the device area, which searches with them.
#pragma once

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

 private:
  void Open();
  void Close();
  void SingleSearch();
  void BatchSearch();
  void OnBatchTextChanged();
  void OpenFilter(DuiLib::CControlUI* button);
  void CheckResetButton();
  void ShowTreeParts(bool show);
  void Tip(const std::wstring& text);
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
  bool open_ = false;
};

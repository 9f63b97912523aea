// What the market and my-apps lists share: a paged tile list of app cards read from the service, a
// page more each time the list is scrolled to its bottom, its columns following its width, and the
// current card (the one whose data a button read last), which the store's results change.
#pragma once

#include <string>

#include "AppStore/app_handle.h"
#include "Module/WndBase/ContainerBase.h"

namespace DuiLib {
class CTileLayoutUI;
}

namespace appstore {

class AppTileList : public ContainerBase {
 public:
  static constexpr int kColumnWidth = 322;

  AppTileList(DuiLib::CPaintManagerUI* pm, AppTrggerHandle* handle, const wchar_t* skin, const wchar_t* tileName,
              int requestType);
  // Back to page 1: every card goes and the first page is asked again.
  void Refresh();
  void RequestPage();
  void UpdateColumns();
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  void Notify(DuiLib::TNotifyUI& msg) override;
  // The columns follow each new width of the list.
  void SetPos(RECT rc, bool needInvalidate = true) override;

  int Page() const { return page_; }
  int TotalPage() const { return totalPage_; }
  DuiLib::CTileLayoutUI* Tiles() const { return tiles_; }
  DuiLib::CControlUI* CurrentCard() const { return current_; }

 protected:
  // The list's own parameters (after the record is made) and result holder.
  virtual void AddParams(OPERATION_DATA* record) = 0;
  // A failed reply's message shown the list's way.
  virtual void ShowFailure(const std::wstring& message) = 0;
  // The reply's total page count and its cards, built and appended; the number of records.
  virtual int TakeReply(OPERATION_DATA* record, int& totalPage) = 0;
  // A click on a card's button; false when the list does not know it.
  virtual bool OnCardClick(DuiLib::CControlUI* button) = 0;
  DuiLib::CControlUI* BuildCard(const wchar_t* skin);
  void SetCurrent(DuiLib::CControlUI* card) { current_ = card; }

  AppTrggerHandle* handle_;

 private:
  bool Owns(DuiLib::CControlUI* control) const;
  std::wstring tileName_;
  int requestType_;
  int page_ = 1;
  int totalPage_ = 1;
  DuiLib::CTileLayoutUI* tiles_ = nullptr;
  DuiLib::CControlUI* current_ = nullptr;
};

// A card attribute's text, empty when the card does not carry it.
std::wstring CardAttribute(DuiLib::CControlUI* card, const wchar_t* name);
// Stores an attribute; an empty value stores nothing.
void SetCardAttribute(DuiLib::CControlUI* card, const wchar_t* name, const std::wstring& value);
DuiLib::CControlUI* CardChild(DuiLib::CControlUI* card, const wchar_t* name);

}  // namespace appstore

// The windows that change a setting of one or many pads through the service:
// the virtual location, root permission, and time zone with system language,
// and the drop-down list the time-zone window picks from.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/result_records.h"

// A warning label whose text fits on one line of the windows' text column takes one line's height (it
// would otherwise take the room the window leaves, pushing its buttons down); a longer one keeps the
// skin's room for its lines.
void FitOneLineWarning(DuiLib::CPaintManagerUI& pm, const wchar_t* name, int lineHeight);

class ChangeLocationWnd : public WndBaseUI {
 public:
  explicit ChangeLocationWnd(HWND parent);
  // Asks for the first pad's place (shown as the current location); nothing for no pads.
  void SetPadIds(const std::vector<int64_t>& ids);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  // "33.8568°S 151.2153°E": latitude first.
  static std::wstring PlaceText(double lat, double lng);

 private:
  void ReqSetLocation();
  std::string padIds_;
};

class ChangeRootWnd : public WndBaseUI {
 public:
  explicit ChangeRootWnd(HWND parent);
  void SetPadIds(std::string padIds) { padIds_ = std::move(padIds); }
  // One pad whose root state is known: a rooted pad opens on the page that turns root off.
  void SetPadRootInfo(std::string padIds, bool rooted);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void ReqSetRoot(bool on);
  std::string padIds_;
};

class ChangeTimeZoneWnd : public WndBaseUI {
 public:
  explicit ChangeTimeZoneWnd(HWND parent);
  void SetPadIds(std::string padIds) { padIds_ = std::move(padIds); }
  const std::vector<ZoneInfo>& Zones() const { return zones_; }
  const std::vector<LanguageInfo>& Languages() const { return languages_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void ReqSetTimeZone();
  void Choose(bool zone);
  std::string padIds_;
  std::vector<ZoneInfo> zones_;
  std::vector<LanguageInfo> languages_;
};

// Closes with 0 after a choice, with 1 when it loses the focus without one.
class CombListWnd : public WndBaseUI {
 public:
  explicit CombListWnd(HWND parent);
  void SetZoneList(DuiLib::CControlUI* anchor, const std::vector<ZoneInfo>& zones);
  void SetLanguageList(DuiLib::CControlUI* anchor, const std::vector<LanguageInfo>& languages);
  void GetSelection(std::wstring& text, std::wstring& value) const {
    text = text_;
    value = value_;
  }
  const std::wstring& GetSelectedLang() const { return lang_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void Place(DuiLib::CControlUI* anchor);
  void AddItem(const std::wstring& text, const std::wstring& value, const std::wstring& lang);

  int anchorWidth_ = 0;
  std::wstring text_, value_, lang_;
};

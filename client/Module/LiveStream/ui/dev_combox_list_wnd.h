// The drop-down list below the camera page's camera and microphone buttons and the stream page's address
// field. Without a click target it is modal and ends on the first click or the loss of focus; with one it
// is persistent: its owner shows it again, and a click or the loss of focus only hides it.
#pragma once

#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "duilib/UIlib.h"

// Told when a row of a persistent drop-down was clicked.
class SelClickNotify {
 public:
  virtual ~SelClickNotify() = default;
  virtual void OnSelClick() = 0;
};

struct DevComboxCamera {
  std::wstring name;
  std::wstring path;
};

struct DevComboxMicrophone {
  std::wstring name;
  int number = 0;
};

class DevComboxListWnd : public WndBaseUI {
 public:
  static constexpr UINT kArmMessage = 0x8001;
  static constexpr int kRowHeight = 32;

  explicit DevComboxListWnd(HWND parent);

  // Each fills the rows and selects the one of the current value, which is also the choice until a click.
  void SetCameras(const std::vector<DevComboxCamera>& cameras, const std::wstring& currentPath);
  void SetAudioDevices(const std::vector<DevComboxMicrophone>& microphones, int currentNumber);
  // Replaces the rows of an earlier filling.
  void SetHistory(const std::vector<std::wstring>& addresses, const std::wstring& current);
  // Below the control at rect (in the parent's client area), as wide, tall enough for rows; stays hidden.
  void PlaceBelow(const RECT& rect, int rows);

  const std::wstring& GetSelectedData() const { return chosenText_; }
  int GetSelectedTag() const { return chosenTag_; }
  void SetArmed(bool armed) { armed_ = armed; }
  bool Armed() const { return armed_; }
  void SetClickNotify(SelClickNotify* target) { target_ = target; }
  int RowCount() const;

  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  DuiLib::COptionUI* AddRow(const std::wstring& text, bool withMark);
  void End();

  bool armed_ = false;
  DuiLib::CContainerUI* list_ = nullptr;
  int chosenTag_ = 0;
  std::wstring chosenText_;
  SelClickNotify* target_ = nullptr;
};

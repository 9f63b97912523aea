// Popup boxes over WndBaseUI that their callers create, run with
// ShowModal and delete after reading the result.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

class MsgBoxWnd : public WndBaseUI {
 public:
  explicit MsgBoxWnd(HWND parent);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void SetContent(const DuiLib::CDuiString& text);
  void SetTitle(const DuiLib::CDuiString& text);
  void SetOkText(const DuiLib::CDuiString& text);
  void SetWidth(int width);
  void SetHeight(int height);
  void ShowCancel();
  bool IsConfirmed() const { return confirmed_; }
  // Lines the content takes for a text width in a window width.
  static int LinesFor(int textWidth, int windowWidth);

 private:
  bool confirmed_ = false;
};

class KtSelMsgBoxWnd : public WndBaseUI {
 public:
  explicit KtSelMsgBoxWnd(HWND parent);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void SetContent(const DuiLib::CDuiString& text);
  void SetTitle(const DuiLib::CDuiString& text);
  void SetOkText(const DuiLib::CDuiString& text);
  bool IsNoAskSelected();
  bool IsConfirmed() const { return confirmed_; }

 private:
  bool confirmed_ = false;
};

class SelectMsgBoxWnd : public WndBaseUI {
 public:
  SelectMsgBoxWnd(HWND parent, bool optionSelected);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void SetContent(const std::string& text, bool centreVertically, int height);
  bool IsOptionSelected();
  bool IsConfirmed() const { return confirmed_; }

 private:
  bool confirmed_ = false;
};

class CJustShowMsgBox : public WndBaseUI {
 public:
  explicit CJustShowMsgBox(HWND parent);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void SetContent(const DuiLib::CDuiString& text);
};

// Base of the two pages (login window and main window): built from the
// page table, with a waiting animation and hosted sub-panels that see the
// page's notifications, messages and request results first.
#pragma once

#include <list>
#include <mutex>
#include <string>

#include "Module/WndBase/AnimationUI.h"
#include "Module/WndBase/ContainerBase.h"
#include "duilib/Window/UIWindow.h"

class CPageBaseUI : public DuiLib::WindowImplBase {
 public:
  CPageBaseUI();
  ~CPageBaseUI() override;

  LPCTSTR GetWindowClassName() const override { return title_.c_str(); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage(HWND hwnd) override;
  void Notify(DuiLib::TNotifyUI& msg) override;

  virtual void Close(UINT code);
  virtual void InitPage(int kind, void* data);
  virtual void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) = 0;

  void AddChildControl(const DuiLib::CDuiString& containerName, UControlBase* child);
  void CreateWaiting(const RECT& rect);  // x, y, width, height
  void ShowWaiting(bool show);

  int GetPageId() const { return pageId_; }
  CAnimationUI* GetWaiting() const { return waiting_.Get(); }
  const std::list<UControlBase*>& Children() const { return children_; }
  bool IsClosing() const { return closing_; }

 protected:
  DuiLib::CDuiString GetSkinFile() override { return DuiLib::CDuiString(skinFile_.c_str()); }
  // Called when the service demands a newer client (result -7777), before the updater starts.
  virtual void OnForcedUpdate(const std::string& message);

  bool closing_ = false;
  bool constructed_ = false;  // a window that fails while being built must not delete its object
  std::wstring skinFile_;
  std::wstring title_;
  int pageId_ = 0;
  WaitingAnimation waiting_;
  std::list<UControlBase*> children_;
  std::mutex childrenLock_;
};

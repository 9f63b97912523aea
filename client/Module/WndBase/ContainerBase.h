// Bases of sub-pages and panels built from their own skins inside a
// window: they differ in how notifications, messages and request results reach them.
#pragma once

#include <string>

#include "duilib/Core/UIContainer.h"
#include "duilib/Core/UIManager.h"

struct OPERATION_DATA;

// Registered as a notifier of its manager; gets no request results.
class ContainerImpBase : public DuiLib::CContainerUI, public DuiLib::INotifyUI {
 public:
  ContainerImpBase(DuiLib::CPaintManagerUI* pm, DuiLib::CDuiString xml);
  ~ContainerImpBase() override;
  virtual void InitControl() = 0;
  virtual bool Hook1(int, int, int) { return false; }
  virtual bool Hook2(int, int, int) { return false; }
  bool IsRegistered() const { return registered_; }

 protected:
  DuiLib::CPaintManagerUI* pm_ = nullptr;
  bool registered_ = false;
};

// A notifier that can also filter its window's messages for request results.
class ContainerBase : public DuiLib::CContainerUI, public DuiLib::INotifyUI, public DuiLib::IMessageFilterUI {
 public:
  ContainerBase(DuiLib::CPaintManagerUI* pm, DuiLib::CDuiString xml);
  ~ContainerBase() override;
  virtual void OperateServiceEvent(OPERATION_DATA* record, bool& handled);
  void EnableMessageFilter();
  HWND GetPaintWindow() const;
  DuiLib::CControlUI* CreateControlFromXml(const DuiLib::CDuiString& xml);
  LRESULT MessageHandler(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled) override;
  void Notify(DuiLib::TNotifyUI&) override {}

 protected:
  DuiLib::CPaintManagerUI* pm_ = nullptr;
  bool filterRegistered_ = false;
};

// A tab page whose owner forwards notifications, messages and results.
class ContainerBaseUI : public DuiLib::CContainerUI {
 public:
  ContainerBaseUI(DuiLib::CPaintManagerUI* pm, void* owner, const wchar_t* xml);
  virtual void InitControl() { active_ = false; }
  virtual bool OnNotify(DuiLib::TNotifyUI&) { return false; }
  virtual bool HandleMessage(UINT, WPARAM, LPARAM) { return false; }
  virtual bool OperateServiceEvent(OPERATION_DATA*, bool&) { return false; }
  // Also the kit's activation: the owner calls it when its tab shows this page.
  bool Activate() override {
    active_ = true;
    return true;
  }
  virtual void Deactivate() { active_ = false; }
  virtual std::string GetPageName() { return std::string(); }
  virtual DuiLib::CControlUI* CreateControlFromXml(const DuiLib::CDuiString& xml);
  bool IsActive() const { return active_; }
  void* GetOwnerObject() const { return owner_; }

 protected:
  DuiLib::CPaintManagerUI* pm_ = nullptr;
  void* owner_ = nullptr;
  bool active_ = false;
};

// A panel hosted by a page (CPageBaseUI::AddChildControl).
class UControlBase : public DuiLib::CContainerUI {
 public:
  UControlBase(DuiLib::CPaintManagerUI* pm, void* owner, DuiLib::CDuiString xml);
  virtual void InitControl() = 0;
  virtual void OnNotify(DuiLib::TNotifyUI& msg) = 0;
  virtual void HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) = 0;
  virtual void OperateServiceEvent(UINT msg, WPARAM wParam, LPARAM lParam, bool& handled);
  void* GetOwnerObject() const { return owner_; }

 protected:
  DuiLib::CPaintManagerUI* pm_ = nullptr;
  void* owner_ = nullptr;
};

// A panel built from its own skin inside a play window: the skin's content is
// its only child and it hears the window's notifications. Named apart from the
// main client's panel base, which lives in the same process in group control.
#pragma once

#include "duilib/UIlib.h"

namespace playkit {

class ContainerBase : public DuiLib::CContainerUI, public DuiLib::INotifyUI {
 public:
  ContainerBase(DuiLib::CPaintManagerUI* paintManager, LPCTSTR xmlFile);
  ~ContainerBase() override;
  ContainerBase(const ContainerBase&) = delete;
  ContainerBase& operator=(const ContainerBase&) = delete;

  void Notify(DuiLib::TNotifyUI& /*msg*/) override {}

 protected:
  DuiLib::CPaintManagerUI* paintManager_;
};

}  // namespace playkit

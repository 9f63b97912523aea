// What the purchase pages may ask of the main window: switch its tabs or sign out.
#pragma once

class IWebJumpPage {
 public:
  virtual ~IWebJumpPage() = default;
  virtual void JumpToPad() = 0;
  virtual void JumpToProxy() = 0;
  virtual void JumpToBuy() = 0;
  virtual void JumpToOrder() = 0;
  virtual void JumpToCloudPan() = 0;
  virtual void ExitLogin() = 0;
  virtual void JumpToPadAndRefresh() = 0;
};

/*
 * Supplies weak versions of four of the factory functions, each making a kit control that differs
 * from its base in the class name alone. When a normal definition of the same function is linked
 * in, the linker takes that one. There is no creator table here, and no fallback for the browser
 * control.
 */
#include "controls/foreign_controls.h"

#include <new>

#include "duilib/Control/UIList.h"
#include "duilib/Layout/UILayouts.h"

namespace {

// Kit bases that answer under the registered class names.
class DefaultListItemEx : public DuiLib::CHorizontalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return L"ListItemExUI"; }
};
class DefaultListContainerElementEx : public DuiLib::CListContainerElementUI {
 public:
  LPCTSTR GetClass() const override { return L"ListContainerElementExUI"; }
};
class DefaultAccountContainerElementEx : public DuiLib::CListContainerElementUI {
 public:
  LPCTSTR GetClass() const override { return L"AccountContainerElementExUI"; }
};
class DefaultVLayGroupEx : public DuiLib::CVerticalLayoutUI {
 public:
  LPCTSTR GetClass() const override { return L"VLayGroupExUI"; }
};

}  // namespace

// With nothrow, a failed allocation comes back as null instead of an exception, so callers have to
// expect null.
__attribute__((weak)) DuiLib::CControlUI* CreateListItemExUI() { return new (std::nothrow) DefaultListItemEx(); }
__attribute__((weak)) DuiLib::CControlUI* CreateListContainerElementExUI() {
  return new (std::nothrow) DefaultListContainerElementEx();
}
__attribute__((weak)) DuiLib::CControlUI* CreateAccountContainerElementExUI() {
  return new (std::nothrow) DefaultAccountContainerElementEx();
}
__attribute__((weak)) DuiLib::CControlUI* CreateVLayGroupExUI() { return new (std::nothrow) DefaultVLayGroupEx(); }

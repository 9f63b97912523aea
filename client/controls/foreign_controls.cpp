/*
 * Answers the five factory functions from a table with one creator slot per control kind. A filled
 * slot decides what is made; an empty one leads to a kit class whose sole addition is the
 * registered class name. Slots can be changed while skins are built on other threads, and a change
 * affects later creations, not controls that already exist.
 */
#include "controls/foreign_controls.h"

#include <atomic>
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
class DefaultUrlView : public DuiLib::CControlUI {
 public:
  LPCTSTR GetClass() const override { return L"UrlViewUI"; }
};

// Counts the kinds from the last enumerator, 4 + 1 = 5, so a new kind has to go before kUrlView or
// this line must change with it.
constexpr int kForeignControls = static_cast<int>(ForeignControl::kUrlView) + 1;

// Set at start-up, read by every skin build (on any UI thread).
std::atomic<ForeignControlCreator> g_creators[kForeignControls] = {};

template <typename Default>
DuiLib::CControlUI* Make(ForeignControl control) {
  // Loaded once into a local, so the pointer tested is the pointer called even if the slot changes
  // in between. The creator's result is passed on unchecked, null included.
  if (ForeignControlCreator creator = g_creators[static_cast<int>(control)].load()) return creator();
  return new (std::nothrow) Default();
}

}  // namespace

void SetForeignControlCreator(ForeignControl control, ForeignControlCreator creator) {
  g_creators[static_cast<int>(control)].store(creator);
}

DuiLib::CControlUI* CreateListItemExUI() { return Make<DefaultListItemEx>(ForeignControl::kListItemEx); }
DuiLib::CControlUI* CreateListContainerElementExUI() {
  return Make<DefaultListContainerElementEx>(ForeignControl::kListContainerElementEx);
}
DuiLib::CControlUI* CreateAccountContainerElementExUI() {
  return Make<DefaultAccountContainerElementEx>(ForeignControl::kAccountContainerElementEx);
}
DuiLib::CControlUI* CreateVLayGroupExUI() { return Make<DefaultVLayGroupEx>(ForeignControl::kVLayGroupEx); }
DuiLib::CControlUI* CreateUrlViewUI() { return Make<DefaultUrlView>(ForeignControl::kUrlView); }

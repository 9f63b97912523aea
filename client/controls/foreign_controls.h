// Controls the control factory registers whose classes live in libraries
// above the controls: the device list's, the account drop-down's and the
// browser control. Each of those libraries hands its creator over at start-up,
// before the first skin is built; until it does, the factory makes the plain
// kit base with the same start state, answering under the same class name.
#pragma once

namespace DuiLib {
class CControlUI;
}

enum class ForeignControl { kListItemEx, kListContainerElementEx, kAccountContainerElementEx, kVLayGroupEx, kUrlView };

using ForeignControlCreator = DuiLib::CControlUI* (*)();

// A null creator brings the plain base back.
void SetForeignControlCreator(ForeignControl control, ForeignControlCreator creator);

// What the factory calls: the registered creator, or the plain base.
DuiLib::CControlUI* CreateListItemExUI();
DuiLib::CControlUI* CreateListContainerElementExUI();
DuiLib::CControlUI* CreateAccountContainerElementExUI();
DuiLib::CControlUI* CreateVLayGroupExUI();
DuiLib::CControlUI* CreateUrlViewUI();

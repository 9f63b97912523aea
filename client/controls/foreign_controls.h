// Controls of the device list and the account drop-down that the control
// factory registers. Their subsystems define the creators; until they are
// linked, weak defaults create the plain kit base with the same start state.
#pragma once

namespace DuiLib {
class CControlUI;
}

DuiLib::CControlUI* CreateListItemExUI();
DuiLib::CControlUI* CreateListContainerElementExUI();
DuiLib::CControlUI* CreateAccountContainerElementExUI();
DuiLib::CControlUI* CreateVLayGroupExUI();

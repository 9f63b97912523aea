// Small helpers shared by the client's own controls.
#pragma once

#include <cstdint>
#include <string>

#include "duilib/Core/UIControl.h"
#include "duilib/Core/UIManager.h"

namespace control_ex {

// "#FFECECF2" or "FFECECF2" -> 0xFFECECF2; a missing or empty value gives 0 (no colour).
DWORD ParseArgb(LPCTSTR value);

// Sends a notification with zero parameters, only when the control has a manager.
void SendOwnNotify(DuiLib::CControlUI* control, LPCTSTR type);

}  // namespace control_ex

// The question put to a user who leaves the key-mapping editor with changes:
// save them, drop them, or stay in the editor (the box closed with its cross).
#pragma once

#include "win/types.h"

enum class LeaveEditorChoice { Save, Discard, Stay };

// Modal over the owner; the owner may be gone when it returns.
LeaveEditorChoice AskLeaveKeyEditor(HWND owner);

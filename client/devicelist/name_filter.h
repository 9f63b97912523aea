// The limits a typed pad or group name keeps while it is typed: at most 50
// units (a common CJK character counts 2), and a last character that names
// may not hold is taken back.
#pragma once

#include <string>

#include "duilib/UIlib.h"

namespace devlist {

// Whether a character may stand in a pad or group name: not a control character (the service refuses them)
// nor one a file name cannot hold.
bool IsNameChar(wchar_t c);
std::wstring FilterTypedName(const std::wstring& typed);
// Applies the limits to an editor's text after a change; the caret goes to the end when the text changed.
void FilterNameEdit(DuiLib::CEditUI* edit);

}  // namespace devlist

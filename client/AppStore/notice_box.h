// The one-button notice of the app store, the batch install window and other windows: a message box
// over the parent with the content, the title when one is given (else the skin's), run modally.
#pragma once

#include <string>

#include "win/types.h"

namespace appstore {

void ShowNoticeBox(HWND parent, const std::wstring& content, const std::wstring& title);

}  // namespace appstore

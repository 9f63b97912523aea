// Text on the clipboard.
#pragma once

#include <string>

#include "singleton.h"

namespace util {

class ClipBoard : public tovk::singleton<ClipBoard> {
 public:
  // True when the clipboard took the text.
  bool SetClipboardText(const std::wstring& text);
  std::wstring GetClipboardText();
};

}  // namespace util

#include "devicelist/pad_center_messages.h"

#include <cstdlib>
#include <cstring>
#include <memory>

WPARAM MakeMessageText(const std::string& text) {
  auto* block = static_cast<char*>(std::malloc(text.size() + 1));
  if (!block) return 0;
  std::memcpy(block, text.c_str(), text.size() + 1);
  return reinterpret_cast<WPARAM>(block);
}

std::string TakeMessageText(WPARAM text) {
  auto* block = reinterpret_cast<char*>(text);
  if (!block) return std::string();
  std::string out(block);
  std::free(block);
  return out;
}

WPARAM MakeMessageBytes(std::string bytes) { return reinterpret_cast<WPARAM>(new std::string(std::move(bytes))); }

std::string TakeMessageBytes(WPARAM bytes) {
  std::unique_ptr<std::string> block(reinterpret_cast<std::string*>(bytes));
  return block ? std::move(*block) : std::string();
}

void FreeMessageParams(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case kMsgPlayPad:
    case kMsgProgressText:
    case kMsgCheckChanged: TakeMessageText(wParam); return;
    case kMsgPadOnline:
    case kMsgPadStateChanged:
    case kMsgPreviewFailed: TakeMessageText(static_cast<WPARAM>(lParam)); return;
    case kMsgPreviewPicture:
      TakeMessageBytes(wParam);
      TakeMessageText(static_cast<WPARAM>(lParam));
      return;
    default: return;
  }
}

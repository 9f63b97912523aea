#include "devicelist/pad_center_messages.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "Util/json_text.h"

namespace {

// The text blocks handed out and not yet taken back. A message on the cross-process list can arrive
// from another process with any number where a block is expected; only a block made here is read.
struct TextBlocks {
  std::mutex mutex;
  std::unordered_set<WPARAM> live;
};

TextBlocks& Blocks() {
  static auto* blocks = new TextBlocks;  // never destroyed: worker threads post while the process exits
  return *blocks;
}

}  // namespace

WPARAM MakeMessageText(const std::string& text) {
  auto* block = static_cast<char*>(std::malloc(text.size() + 1));
  if (!block) return 0;
  std::memcpy(block, text.c_str(), text.size() + 1);
  const WPARAM handle = reinterpret_cast<WPARAM>(block);
  std::lock_guard<std::mutex> lock(Blocks().mutex);
  Blocks().live.insert(handle);
  return handle;
}

bool TakeOwnMessageText(WPARAM text, std::string* out) {
  if (!text) return false;
  {
    std::lock_guard<std::mutex> lock(Blocks().mutex);
    if (Blocks().live.erase(text) == 0) return false;
  }
  auto* block = reinterpret_cast<char*>(text);
  if (out) *out = block;
  std::free(block);
  return true;
}

std::string TakeMessageText(WPARAM text) {
  std::string out;
  TakeOwnMessageText(text, &out);
  return out;
}

WPARAM MakeMessageBytes(std::string bytes) { return reinterpret_cast<WPARAM>(new std::string(std::move(bytes))); }

int64_t PadIdOfText(const std::string& text) {
  if (text.empty()) return 0;
  errno = 0;
  char* end = nullptr;
  const long long id = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && end && *end == '\0' ? static_cast<int64_t>(id) : 0;
}

std::string DeepRestartForward(const std::string& depthInfoIds, const std::string& receipt) {
  Json::Value forward(Json::objectValue);
  if (!depthInfoIds.empty())
    forward["depthInfoIds"] = depthInfoIds;
  else if (!receipt.empty())
    forward["migrationReceipt"] = receipt;
  else
    return {};
  return util::CompactJson(forward);
}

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

#include "Module/LiveStream/window/live_hooks.h"

#include "devicelist/checked_pad_list.h"
#include "PadStore/pad_data_manager.h"
#include "Util/language.h"
#include "Util/text_convert.h"

namespace live {

namespace {
LiveHooks& Hooks() {
  static LiveHooks hooks;
  return hooks;
}
}  // namespace

void SetLiveHooks(LiveHooks hooks) { Hooks() = std::move(hooks); }
const LiveHooks& GetLiveHooks() { return Hooks(); }

std::string MakePadIds(const std::string& padCode) {
  const LiveHooks& h = Hooks();
  if (h.isGroupPlaying && h.isGroupPlaying()) {
    std::string ids;
    for (const PadInfo& pad : devlist::GetCheckedPads()) ids += (ids.empty() ? "" : ",") + std::to_string(pad.padId);
    return ids;
  }
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) return std::string();
  return std::to_string(pad.padId);
}

std::wstring LiveText(const char* id) {
  const std::string text = util::LookupText(id);
  return ::Utf8ToWide(text.empty() ? std::string(id) : text);
}

}  // namespace live

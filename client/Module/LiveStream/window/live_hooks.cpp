#include "Module/LiveStream/window/live_hooks.h"

#include "MsgBox/MsgBox.h"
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
    if (h.checkedPadIds)
      for (std::int64_t id : h.checkedPadIds()) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    return ids;
  }
  PadInfo pad;
  if (PadDataManager::Instance()->GetPadByCode(pad, padCode) != 0) return std::string();
  return std::to_string(pad.padId);
}

void ShowNoticeBox(HWND owner, const std::wstring& content, const std::wstring& title) {
  if (Hooks().noticeBox) {
    Hooks().noticeBox(owner, content, title);
    return;
  }
  MsgBoxParams box;
  box.parent = owner;
  box.text = content;
  box.title = title;
  ShowMsgBox(box);
}

std::wstring LiveText(const char* id) {
  const std::string text = util::LookupText(id);
  return ::Utf8ToWide(text.empty() ? std::string(id) : text);
}

}  // namespace live

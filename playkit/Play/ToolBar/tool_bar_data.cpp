#include "playkit/Play/ToolBar/tool_bar_data.h"

#include <stdexcept>

#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "win/ini.h"

using namespace DuiLib;

namespace {

struct ItemRow {
  const wchar_t* name;
  const wchar_t* textId;
  const wchar_t* image;  // the file name under toolbar/ and moreBar/
};

constexpr ItemRow kItems[] = {
    {L"btn_vol_add", L"id_text_play_volume_add", L"vol-add"},
    {L"btn_vol_sub", L"id_text_play_voume_sum", L"vol-sub"},
    {L"btn_change_portait", L"id_text_play_portrait_land", L"portrait"},
    {L"btn_open_clipboard", L"id_text_play_clipboard", L"clipboard"},
    {L"btn_req_screenshot", L"id_text_play_screenshot", L"screenshot"},
    {L"btn_open_screenshot_dir", L"id_text_play_screenshot_dir", L"dir"},
    {L"btn_req_restart", L"id_text_play_restart", L"restart"},
    {L"btn_req_gps", L"id_text_play_gps", L"gps"},
    {L"btn_req_recovery", L"id_text_play_recovery", L"reset"},
    {L"btn_dev_shake", L"id_text_play_shake", L"shake"},
    {L"btn_req_ssh", L"id_text_play_adb_ssh", L"SSH"},
    {L"btn_play_front_dev", L"id_text_play_pre_dev", L"front"},
    {L"btn_play_next_dev", L"id_text_play_next_dev", L"next"},
    {L"btn_rank_window", L"id_text_arrange_windows", L"rank"},
    {L"btn_list_stream", L"id_text_live_stream", L"live"},
    {kOpenMoreName, L"id_text_play_more", L"more"},
};

constexpr size_t kSavedOrderChars = 260;

}  // namespace

std::vector<ToolBarItem> DefaultToolBarItems() {
  std::vector<ToolBarItem> items;
  for (const ItemRow& row : kItems) {
    LPCTSTR text = CResourceManager::GetInstance()->GetText(row.textId);
    const std::wstring image = row.image;
    items.push_back(ToolBarItem{text ? text : row.textId, (L"PlayUI/img/toolbar/" + image + L".png").c_str(),
                                CDuiString(), (L"PlayUI/img/moreBar/" + image + L".png").c_str(), CDuiString(),
                                row.name});
  }
  return items;
}

std::vector<int> ToolBarDataManager::SplitStringToInts(const std::string& text) {
  std::vector<int> numbers;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find(',', start);
    if (end == std::string::npos) end = text.size();
    const std::string piece = text.substr(start, end - start);
    if (!piece.empty()) {
      try {
        size_t used = 0;
        const int value = std::stoi(piece, &used, 10);
        if (used != piece.size()) throw std::invalid_argument("not a number: " + piece);
        numbers.push_back(value);
      } catch (const std::exception& e) {
        PLOG_E("%s", e.what());
        break;
      }
    }
    start = end + 1;
  }
  return numbers;
}

std::vector<ToolBarItem> ToolBarDataManager::Reorder(const std::vector<ToolBarItem>& table,
                                                     const std::vector<int>& order) {
  std::vector<ToolBarItem> items;
  std::vector<bool> named(table.size(), false);
  for (int index : order) {
    if (index < 0 || index >= static_cast<int>(table.size()) || named[index]) continue;
    named[index] = true;
    items.push_back(table[index]);
  }
  for (size_t i = 0; i < table.size(); ++i)
    if (!named[i]) items.push_back(table[i]);
  return items;
}

void ToolBarDataManager::LoadItems() {
  char value[kSavedOrderChars + 1] = {};
  GetPrivateProfileStringA("System Settings", "ToolBar", "", value, sizeof(value),
                           Tool::Path::Instance()->GetSystemIniPath().c_str());
  order_ = SplitStringToInts(value);
  items_ = Reorder(DefaultToolBarItems(), order_);
}

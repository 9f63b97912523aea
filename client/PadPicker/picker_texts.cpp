#include "PadPicker/picker_texts.h"

#include <map>

#include "Util/language.h"
#include "Util/text_convert.h"

namespace padpicker {
namespace {

const std::map<std::string, std::string>& Defaults() {
  static const std::map<std::string, std::string> table = {
      {"id_label_upload_cloud_machine", "上传到云手机"},
      {"id_text_all_devices_with_count", "全部设备(%d)"},
      {"id_text_all_devices_with_dash", "全部设备 -"},
      {"id_text_enter_search_content", "请输入搜索内容"},
      {"id_text_second", "秒"},
  };
  return table;
}

}  // namespace

std::wstring Text(const char* id) {
  const std::string text = util::LookupText(id);
  if (text != id && !text.empty()) return ::Utf8ToWide(text);
  auto it = Defaults().find(id);
  return ::Utf8ToWide(it == Defaults().end() ? std::string(id) : it->second);
}

std::wstring TextWithNumber(const char* id, long long number) {
  std::wstring out = Text(id);
  if (const size_t at = out.find(L"%d"); at != std::wstring::npos) out.replace(at, 2, std::to_wstring(number));
  return out;
}

}  // namespace padpicker

#include "PadPicker/picker_texts.h"

#include <map>

#include "Util/text_defaults.h"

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

std::wstring Text(const char* id) { return util::TextOrDefault(id, Defaults()); }

std::wstring TextWithNumber(const char* id, long long number) { return util::WithNumber(Text(id), number); }

}  // namespace padpicker

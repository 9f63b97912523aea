#include "devicelist/device_texts.h"

#include <map>

#include "Util/language.h"
#include "Util/text_convert.h"

namespace devlist {
namespace {

const std::map<std::string, std::string>& Defaults() {
  static const std::map<std::string, std::string> table = {
      {"id_text_default_group_name", "默认分组"},
      {"id_text_state_dev_normal", "正常"},
      {"id_text_state_dev_reboot", "重启中"},
      {"id_text_state_dev_reset", "重置中"},
      {"id_text_state_dev_maintain", "维护中"},
      {"id_text_state_dev_Expired", "已过期"},
      {"id_text_second", "秒"},
      {"id_text_authorized", "已授权"},
      {"id_text_being_authorized", "被授权"},
      {"id_text_all_group", "全部设备"},
      {"id_text_all_group_result", "全部结果"},
      {"id_text_modify_success", "修改成功"},
      {"id_text_move_dev_succ", "分组排序已保存"},
      {"id_text_must_sel_dev", "请先勾选设备"},
      {"id_text_insufficient_memory", "电脑内存不足，最多同时控制%d台设备"},
      {"id_text_exchange_succ", "更换已提交"},
      {"id_text_copy_succ", "已复制"},
      {"id_text_reboot_confirm", "确定要重启该设备吗？"},
      // Group menu
      {"id_text_delete_group", "删除分组"},
      {"id_text_confirm_delete_this_group", "确定要删除该分组吗？分组内的设备将移到默认分组"},
      {"id_text_successfully_delete_group", "分组已删除"},
      {"id_text_please_end_playback_first", "请先结束播放"},
      {"id_text_ending_playback_please_wait", "正在结束投屏，请稍候"},
      // Preview tiles
      {"id_text_loading", "加载中"},
      {"id_text_loading_failed", "加载失败"},
      {"id_text_set_recovery", "恢复出厂中"},
      {"id_text_cloud_phone_fault", "云手机故障"},
      {"id_text_prohibited_from_using", "禁止使用"},
      {"id_text_maintenance", "维护中"},
      {"id_text_previewing_in_progress", "预览中"},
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

}  // namespace devlist

#include "DeviceOps/ops_texts.h"

#include <map>

#include "Util/language.h"
#include "Util/text_convert.h"
#include "Util/text_defaults.h"
#include "devicelist/device_texts.h"

namespace deviceops {
namespace {

const std::map<std::string, std::string>& Defaults() {
  static const std::map<std::string, std::string> table = {
      // Rename
      {"id_text_translate_following_to_english_no_special_chars",
       "名称不能包含空格和特殊字符，仅支持中英文、数字、-和_"},
      {"id_text_sequence_exceed_max_limit", "序号超出长度限制"},
      {"id_text_sequence_exceed_max_limit_10000", "序号最大不能超过10000"},
      {"id_text_rename_succ", "修改名称成功"},
      {"id_text_rename_batch_fail", "以下批次修改失败："},
      {"id_text_rename_pads_fail", "以下设备修改失败："},
      // New identity
      {"id_text_newdev_sel_dev_cnt", "已选择%d台设备"},
      {"id_text_newdev_sel_padcode", "已选择设备：%s"},
      {"id_text_newdev_radom_brand", "随机品牌"},
      {"id_text_newdev_title_confirm", "一键新机"},
      {"id_text_newdev_msg_confirm", "一键新机后设备将重启并更换为新的机型信息，确定继续吗？"},
      {"id_text_newdev_succ", "一键新机成功"},
      {"id_text_newdev_fail", "一键新机失败"},
      {"id_text_newdev_part_fail", "部分设备一键新机失败"},
      // Pad settings
      {"id_text_location_fail", "修改失败，请稍后重试"},
      {"id_text_location_succ", "修改成功"},
      {"id_text_location_unknown", "未知"},
      {"id_text_root_succ", "Root权限修改成功"},
      {"id_text_root_fail", "Root权限修改失败，请稍后重试"},
      {"id_msg_timezone_lang", "请选择时区和语言"},
      {"id_text_modify_success", "修改成功"},
      // Batch apps
      {"id_text_launch_application", "批量启动应用"},
      {"id_text_stop_application", "批量停止应用"},
      {"id_text_uninstall_application", "批量卸载应用"},
      {"id_text_ensure_app_installed_before_launch", "请确认所选设备已安装要启动的应用"},
      {"id_text_ensure_app_installed_before_stop", "请确认所选设备已安装要停止的应用"},
      {"id_text_ensure_app_installed_before_uninstall", "请确认所选设备已安装要卸载的应用"},
      {"id_text_start", "启动"},
      {"id_text_stop", "停止"},
      {"id_text_uninstall", "卸载"},
      {"id_text_app_installed", "已安装应用"},
      {"id_text_search_installed_apps", "搜索应用名称或包名"},
      {"id_text_selected_items", "已选择%d项"},
      {"id_text_search_results_empty", "没有找到相关应用"},
      {"id_text_search_content_not_empty", "请输入搜索内容"},
      {"id_text_max_10_apps_checked", "最多只能选择10个应用"},
      {"id_text_launch_submitted", "启动任务已提交"},
      {"id_text_stop_submitted", "停止任务已提交"},
      {"id_text_uninstall_submitted", "卸载任务已提交"},
      {"id_text_app_task_refused", "有%d台设备未能提交任务，请检查后重试"},
      // Sharing
      {"id_text_selected_count", "已选择%d台设备"},
      {"id_text_authorize_count", "可授权%d台设备"},
      {"id_text_view_only", "仅观看"},
      {"id_text_controllable", "可控制"},
      {"id_text_authorized_person", "被授权人"},
      {"id_text_auth_protocol", "我已阅读并同意《云手机授权服务协议》"},
      {"id_grant_select_count_empty", "请先选择要取消授权的设备"},
      {"id_msg_title", "系统提示"},
      {"id_text_auth_cancel_msgbox", "确定要取消所选设备的授权吗？"},
  };
  return table;
}

}  // namespace

std::wstring Text(const char* id) {
  const std::string text = util::LookupText(id);
  if (text != id && !text.empty()) return ::Utf8ToWide(text);
  auto it = Defaults().find(id);
  return it == Defaults().end() ? devlist::Text(id) : ::Utf8ToWide(it->second);
}

std::wstring TextWithNumber(const char* id, long long number) { return util::WithNumber(Text(id), number); }

std::wstring TextWithText(const char* id, const std::wstring& text) { return util::WithText(Text(id), text); }

}  // namespace deviceops

/*
 * Resolves the store's text ids through the shared text helpers, handing them a built-in table of
 * defaults to fall back on. The formatting calls first resolve the id through Text and then put
 * the value into the result, so a loaded text has to carry the same placeholder as its default:
 * "%d" for a number, "%s" for a text.
 */
#include "AppStore/store_texts.h"

#include <map>

#include "Util/text_defaults.h"

namespace appstore {
namespace {

const std::map<std::string, std::string>& Defaults() {
  // Built on the first call and kept until the program ends; threads that call at the same moment
  // wait for the one initialization.
  static const std::map<std::string, std::string> table = {
      {"id_text_already_preinstalled", "已预装"},
      {"id_text_not_preinstalled", "预装"},
      {"id_text_open_root", "开启Root"},
      {"id_text_close_root", "关闭Root"},
      {"id_text_task_creation_success", "任务创建成功"},
      {"id_text_operation_submitted", "操作已提交"},
      {"id_text_delete_app", "删除应用"},
      {"id_text_remove_app_from_market", "确定要从我的应用中删除该应用吗？"},
      {"id_text_confirm_one_click_root", "开启后预装的应用将获得Root权限，确定开启吗？"},
      {"id_text_confirm_close_root", "关闭后预装的应用将不再拥有Root权限，确定关闭吗？"},
      {"id_text_confirm_preinstall_app", "确定要预装“%s”吗？预装后新开通的云手机将自动安装该应用。"},
      {"id_text_confirm_cancel_preinstall", "确定要取消“%s”的预装吗？"},
      {"id_text_cancel_app_preinstallation", "取消预装"},
      {"id_text_modify_success", "修改成功"},
      {"id_text_prompt", "提示"},
      {"id_text_batch_file_cnt_1", "共%d个"},
      {"id_text_batch_sel_cnt_1", "已选%d个"},
      {"id_text_upload_complete", "上传完成"},
      {"id_text_upload_paused", "已暂停"},
      {"id_label_select_file", "选择文件"},
      {"id_label_upload_failed_empty", "不能上传空文件"},
      {"id_label_cloud_space_insufficient", "云盘空间不足"},
      {"id_label_filter_2g", "已跳过超过2G的文件"},
  };
  return table;
}

}  // namespace

std::wstring Text(const char* id) { return util::TextOrDefault(id, Defaults()); }

std::wstring TextWithNumber(const char* id, long long number) { return util::WithNumber(Text(id), number); }

std::wstring TextWithText(const char* id, const std::wstring& text) { return util::WithText(Text(id), text); }

}  // namespace appstore

/*
 * Finds the wide-character text for an interface id. Text asks the language table first, turns to
 * the built-in Defaults when the table has no entry, and converts the UTF-8 result last, so both
 * sources share one conversion.
 */
#include "app/shell_texts.h"

#include <map>

#include "Util/language.h"
#include "Util/text_convert.h"

namespace shell {
namespace {

// The table is built on the first call and then shared, so it is ready even if a text is needed
// during static initialisation.
const std::map<std::string, std::string>& Defaults() {
  static const std::map<std::string, std::string> table = {
      {"id_label_input_email_phone_empty", "请输入手机号"},
      {"id_label_input_email_phone_error", "请输入正确的手机号或邮箱"},
      {"id_edit_input_email_phone_empty", "请输入邮箱或手机号"},
      {"id_edit_input_login_pwd_empty", "请输入密码"},
      {"id_label_input_pwd_error", "密码为6-32位字符，且不能包含空格"},
      {"id_label_vertifycode_empty", "请输入验证码"},
      {"id_msg_login_session_expired", "登录已过期，请重新登录"},
      {"id_msg_login_system_maintain", "系统维护中，请稍后再试"},
      {"id_msg_login_failed_2", "登录失败："},
      {"id_msg_login_req_failed", "请求发送失败，请重试"},
      {"id_msg_login_failed", "登录失败，请稍后重试"},
      {"id_btn_phone_code_get", "获取验证码"},
      {"id_text_current_server_maintenance_try_later", "服务器正在维护，请稍后再试"},
      {"id_msg_title", "系统提示"},
      {"id_msg_exit_login", "确定要退出当前账号吗？"},
      {"id_text_exit_client_while_uploading", "文件正在上传，退出将中断上传，确定退出吗？"},
      {"id_label_cross_qel_pro", "柯万专业版"},
      {"id_label_cross_qel_pro_detail", "云手机，随时随地在线"},
      {"id_text_exit_program", "退出程序"},
      {"id_text_open_main_panel", "打开主面板"},
      {"id_text_need_close_sync_or_play_window_to_exit", "请先关闭同步或投屏窗口再退出"},
      {"id_text_please_close_play_window_first", "请先关闭投屏窗口"},
      {"id_text_please_end_playback_first", "请先结束同步投屏"},
      {"id_text_ending_playback_please_wait", "正在结束投屏，请稍候"},
  };
  return table;
}

}  // namespace

std::wstring Text(const char* id) {
  std::string text = util::LookupText(id);
  // An empty answer or the id itself counts as missing: "id_msg_title" coming back unchanged
  // becomes "系统提示". An id that Defaults lacks too keeps the lookup's answer.
  if (text.empty() || text == id) {
    auto it = Defaults().find(id);
    if (it != Defaults().end()) text = it->second;
  }
  return Utf8ToWide(text);
}

}  // namespace shell

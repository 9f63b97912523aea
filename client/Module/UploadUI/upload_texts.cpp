#include "Module/UploadUI/upload_texts.h"

#include <map>

#include "Util/text_defaults.h"

namespace padupload {
namespace {

const std::map<std::string, std::string>& Defaults() {
  static const std::map<std::string, std::string> table = {
      {"id_text_waiting_upload", "等待上传"},
      {"id_text_checking_files", "校验文件中"},
      {"id_text_uploading", "上传中"},
      {"id_text_pause", "已暂停"},
      {"id_text_upload_complete", "上传完成"},
      {"id_text_upload_failed", "上传失败"},
      {"id_text_start_syncing", "开始同步"},
      {"id_text_sync_successful", "同步成功"},
      {"id_text_sync_failed", "同步失败"},
      {"id_text_start_installation", "开始安装"},
      {"id_text_installation_successful", "安装成功"},
      {"id_text_installation_failed", "安装失败"},
      {"id_text_upload_dlg_sel1", "选择要上传的文件"},
      {"id_text_upload_doc3", "一次最多上传50个文件"},
      {"id_tips_filter_than_2g", "已过滤大于2G的文件"},
      {"id_tips_filter_size_empty", "已过滤大小为0的文件"},
      {"id_text_All", "全部"},
      {"id_text_Apps", "应用"},
      {"id_text_Files", "文件"},
      {"id_text_Videos", "视频"},
      {"id_text_Images", "图片"},
      {"id_text_select_file_text", "已选择%d个文件"},
  };
  return table;
}

}  // namespace

std::wstring Text(const char* id) { return util::TextOrDefault(id, Defaults()); }

std::wstring TextWithNumber(const char* id, long long number) { return util::WithNumber(Text(id), number); }

}  // namespace padupload

#include "state_texts.h"

#include <map>

#include "language.h"
#include "text_convert.h"

namespace {

std::wstring Lang(const char* id) { return Utf8ToWide(util::LookupText(id)); }

}  // namespace

namespace CommonUtil {

std::wstring GetUploadErrorText(int code) {
  switch (code) {
    case -1: return Lang("id_text_upload_server_error");
    case -2: return Lang("id_text_insufficient_cloud_space");
    case -3: return Lang("id_text_verify_file_failed");
    case -4: return Lang("id_text_upload_failed");
    case -6: return Lang("id_text_file_not_exist");
    default: return Lang("id_text_network_upload_failed");
  }
}

std::wstring GetInstallStateText(int state) {
  static const std::map<int, const char*> kTexts = {{-1, "id_text_waiting_upload"}, {0, "id_label_install_delete"},
                                                    {1, "id_label_install_succ"},   {2, "id_label_install_fail"},
                                                    {3, "id_label_installing"},     {4, "id_label_cancel_loading"},
                                                    {5, "id_label_install_cancel"}, {6, "id_label_install_request"}};
  auto it = kTexts.find(state);
  return it == kTexts.end() ? std::wstring() : Lang(it->second);
}

std::wstring GetVipLevelName(const std::string& systemText, int level) {
  if (systemText == "IOS") return L"VIP";
  switch (level) {
    case 1: return L"VIP";
    case 3: return L"SVIP";
    case 5: return L"GVIP";
    case 6: return L"KVIP";
    case 7: return L"XVIP";
    default: return level >= 8 ? L"定制机" : L"";
  }
}

}  // namespace CommonUtil

#include "DeviceOps/batch_routing.h"

#include <cwctype>

namespace deviceops {

namespace {

bool SameName(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  return i == a.size() && b[i] == 0;
}

struct Route {
  const wchar_t* key;
  bool byCaption;
  BatchAction action;
};

// First match wins; the order is the menu's.
constexpr Route kRoutes[] = {
    {L"批量续费", true, BatchAction::kRenew},
    {L"批量清理后台", true, BatchAction::kCleanUp},
    {L"批量复制云号", true, BatchAction::kCopyCodes},
    {L"btn_install_app", false, BatchAction::kInstallApps},
    {L"btn_start_app", false, BatchAction::kStartApps},
    {L"btn_stop_app", false, BatchAction::kStopApps},
    {L"btn_uninstall_app", false, BatchAction::kUninstallApps},
    {L"btn_batch_reboot", false, BatchAction::kReboot},
    {L"btn_batch_recovery", false, BatchAction::kReset},
    {L"btn_batch_upload", false, BatchAction::kUpload},
    {L"btn_batch_new_dev", false, BatchAction::kNewIdentity},
    {L"自助更换云手机", true, BatchAction::kExchange},
    {L"btn_batch_rename", false, BatchAction::kRename},
    {L"批量网络检测", true, BatchAction::kNetworkTest},
    {L"btn_batch_auth", false, BatchAction::kShare},
    {L"btn_batch_change_ip", false, BatchAction::kNone},
    {L"btn_batch_change_time_zone", false, BatchAction::kTimeZone},
    {L"btn_batch_change_location", false, BatchAction::kLocation},
    {L"btn_batch_root", false, BatchAction::kRoot},
    {L"btn_adb", false, BatchAction::kAdb},
    {L"批量移动分组", true, BatchAction::kMoveToGroup},
};

}  // namespace

BatchAction RouteBatchItem(const std::wstring& caption, const std::wstring& name) {
  for (const Route& r : kRoutes) {
    if (r.byCaption ? caption == r.key : SameName(name, r.key)) return r.action;
  }
  return BatchAction::kNone;
}

std::string JoinPadIds(const std::vector<int64_t>& ids) {
  std::string out;
  for (int64_t id : ids) {
    if (!out.empty()) out += ',';
    out += std::to_string(id);
  }
  return out;
}

}  // namespace deviceops

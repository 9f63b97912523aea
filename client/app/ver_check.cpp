/*
 * Asks the service for the newest version, waits for the answer and decides whether start-up ends.
 * True tells the caller to quit, because the updater has started or a mandatory update was
 * declined; in the other cases the client runs on.
 */
#include "app/ver_check.h"

#include "Util/process_mutex.h"

#include "NetCore/api_models.h"
#include "NetCore/interface.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/sys_info.h"
#include "Util/text_convert.h"
#include "app/updater_launch.h"
#include "app/version_text.h"
#include "RequestRecord/request_types.h"

bool VerCheck::Check() {
  OPERATION_DATA record(nullptr);
  record.requestType = kReqCheckNewVersion;
  record.encrypt = true;
  record.post = true;
  // Read before the install way is reset below, so a value placed from outside is sent once.
  record.AddParam("installType", util::regedit::Instance()->GetInstallWay());
  record.AddParam("mac", util::CSysInfo::Instance()->GetMac());
  record.AddParam("systemName", "windows");
  record.AddParam("cpuMessage", util::CSysInfo::Instance()->GetCpuName());
  record.AddParam("validNewClient", util::regedit::Instance()->GetIsNewClient() == "-1" ? "1" : "0");
  record.result = VersionInfo{};

  CServiceDataManage::Instance()->SyncReq(&record);

  VersionInfo info;
  // An answer of another type leaves `info` at its defaults.
  if (record.result.IsType<VersionInfo>()) info = record.result.AnyCast<VersionInfo>();
  util::CSysInfo::Instance()->SetUuid(info.uuid);

  // Reset before the result code is looked at, so a failed request uses up the install way too.
  util::regedit::Instance()->ResetInstallWay();
  if (util::regedit::Instance()->TakeInstallFlag())
    util::Report::Instance()->ReportStatInfo("installtypeauth_report", "{\"installType\":\"install\"}");

  // A failed check does not keep the client from starting.
  if (record.resultCode != 0) {
    util::CSysInfo::Instance()->SetUuid("");
    return false;
  }
  if (!shell::IsNewerVersion(info.versionCode, util::Interface::Instance()->GetVersion())) return false;

  // Without a prompt set, the update counts as accepted.
  const bool accepted = prompt_ ? prompt_(L"v" + Utf8ToWide(info.versionCode), Utf8ToWide(info.versionDesc)) : true;
  // Declining an optional update lets the client go on, while declining a mandatory one ends
  // start-up.
  if (!accepted) return info.updateMust == 1;

  shell::PrepareUpdater();
  if (shell::StartUpdater(nullptr, L"")) return true;
  // The client runs on: it holds its mutex again.
  CreateClientMutex();
  return false;
}

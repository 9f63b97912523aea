#include "NetCore/report_senders.h"

#include "NetCore/crash_upload.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "Util/monitor_report.h"
#include "Util/report.h"

namespace net {

std::string SendMonitorRequest(int type, const std::map<std::string, std::string>& params) {
  OPERATION_DATA record(nullptr);
  record.requestType = type;
  for (const auto& [key, value] : params) record.AddParam(key, value);
  CServiceDataManage::Instance()->SyncReq(&record);
  return record.response;
}

void InstallReportSenders() {
  MonitorReport::Instance()->SetRequestSender(SendMonitorRequest);
  util::Report::Instance()->SetUploader(SendCrashReport);
}

}  // namespace net

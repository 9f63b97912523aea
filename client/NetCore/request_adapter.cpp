#include "NetCore/request_adapter.h"

#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/request_types.h"

void RequestAdapter::ReqDeleteGroup(HWND window, int64_t groupId) {
  auto* r = new OPERATION_DATA(window);
  r->requestType = kReqDeleteGroup;
  r->AddParam("groupId", std::to_string(groupId));
  CServiceDataManage::Instance()->AsyncReq(r, false);
}

void RequestAdapter::ReqPreviewUp(HWND window, const std::string& padCode, int flag) {
  auto* r = new OPERATION_DATA(window);
  r->requestType = kReqPreviewUp;
  r->AddParam("padCode", padCode);
  r->ctx[0] = flag;
  CServiceDataManage::Instance()->AsyncReq(r, false);
}

void RequestAdapter::ReqSysConfig(HWND window, int retryCount) {
  auto* r = new OPERATION_DATA(window);
  r->requestType = kReqSysConfig;
  r->ctx[0] = retryCount;
  CServiceDataManage::Instance()->AsyncReq(r, false);
}

void RequestAdapter::ReqExpirePadList(HWND window) {
  auto* r = new OPERATION_DATA(window);
  r->requestType = kReqExpirePadList;
  r->subKind = 4;
  r->AddParam("padType", "ALL");
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

void RequestAdapter::MakePadListParams(HWND window, const std::string& padGrades) {
  auto* r = new OPERATION_DATA(window);
  r->requestType = kReqPadStatistic;
  r->AddParam("groupId", "-1");
  r->AddParam("supportKvip", "true");
  r->AddParam("supportMac", "true");
  r->AddParam("supportPadGrades", padGrades);
  CServiceDataManage::Instance()->AsyncReq(r, true);
}

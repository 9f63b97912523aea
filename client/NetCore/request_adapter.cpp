#include "NetCore/request_adapter.h"

#include <mutex>
#include <new>

#include "NetCore/api_models.h"
#include "NetCore/data_manager.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"

namespace {

std::mutex& HooksLock() {
  static std::mutex lock;
  return lock;
}
RequestAdapter::Sink& CurrentSink() {
  static RequestAdapter::Sink sink;
  return sink;
}
std::function<std::string()>& GradeSource() {
  static std::function<std::string()> source;
  return source;
}

// Without a registered list the client asks for the Android grades it always knew.
std::string PadGrades() {
  std::function<std::string()> source;
  {
    std::lock_guard<std::mutex> lock(HooksLock());
    source = GradeSource();
  }
  std::string grades = source ? source() : std::string();
  return grades.empty() ? "1,2,3,4,5,6,7" : grades;
}

int Simple(int type, HWND window, bool secondary = false) {
  return RequestAdapter::Queue(RequestAdapter::NewRecord(type, window), secondary);
}

}  // namespace

void RequestAdapter::SetSink(Sink sink) {
  std::lock_guard<std::mutex> lock(HooksLock());
  CurrentSink() = std::move(sink);
}

void RequestAdapter::SetGradeSource(std::function<std::string()> source) {
  std::lock_guard<std::mutex> lock(HooksLock());
  GradeSource() = std::move(source);
}

OPERATION_DATA* RequestAdapter::NewRecord(int type, HWND target) {
  auto* r = new (std::nothrow) OPERATION_DATA(target);
  if (!r) return nullptr;
  r->requestType = type;
  r->encrypt = true;
  r->post = true;
  return r;
}

int RequestAdapter::Queue(OPERATION_DATA* record, bool secondary) {
  if (!record) return -1;
  Sink sink;
  {
    std::lock_guard<std::mutex> lock(HooksLock());
    sink = CurrentSink();
  }
  if (sink)
    sink(record, secondary);
  else
    CServiceDataManage::Instance()->AsyncReq(record, secondary);
  return 0;
}

int RequestAdapter::ReqDeleteGroup(HWND window, int64_t groupId) {
  OPERATION_DATA* r = NewRecord(kReqDeleteGroup, window);
  if (!r) return -1;
  r->AddParam("groupId", std::to_string(groupId));
  r->ctx[0] = groupId;
  return Queue(r);
}

int RequestAdapter::ReqPreviewUp(HWND window, const std::string& padCode, int flag) {
  OPERATION_DATA* r = NewRecord(kReqPreviewUp, window);
  if (!r) return -1;
  r->AddParam("padCode", padCode);
  r->AddParam("supportExpendTime", "true");
  r->AddParam("supportMac", "true");
  r->ctx[0] = flag;
  return Queue(r);
}

int RequestAdapter::ReqSysConfig(HWND window, int retryCount) {
  OPERATION_DATA* r = NewRecord(kReqSysConfig, window);
  if (!r) return -1;
  r->ctx[0] = retryCount;
  return Queue(r);
}

int RequestAdapter::ReqExpirePadList(HWND window) {
  OPERATION_DATA* r = NewRecord(kReqExpirePadList, window);
  if (!r) return -1;
  r->AddParam("padType", "ALL");
  r->ctx[0] = 4;
  return Queue(r, true);
}

int RequestAdapter::MakePadListParams(HWND window) {
  OPERATION_DATA* r = NewRecord(kReqPadStatistic, window);
  if (!r) return -1;
  r->AddParam("groupId", "-1");
  r->AddParam("supportKvip", "true");
  r->AddParam("supportMac", "true");
  r->AddParam("supportPadGrades", PadGrades());
  return Queue(r, true);
}

int RequestAdapter::MakePadListParamsAll(HWND window) {
  OPERATION_DATA* r = NewRecord(kReqRenewPadList, window);
  if (!r) return -1;
  r->AddParam("padType", "ALL");
  r->AddParam("supportKvip", "true");
  r->AddParam("supportMac", "true");
  r->AddParam("supportPadGrades", PadGrades());
  return Queue(r);
}

int RequestAdapter::ReqUserInfo(HWND window, const std::string& text) {
  OPERATION_DATA* r = NewRecord(kReqUserInfo, window);
  if (!r) return -1;
  r->result = LoginRespParam::UserLoginsResp{};
  r->ctxText[0] = text;
  return Queue(r, true);
}

int RequestAdapter::ReqUserAvatar(HWND window) {
  const std::string address = CDataManager::Instance()->CopyUserRecord().imageUrl;
  if (address.empty()) return -1;
  OPERATION_DATA* r = NewRecord(kReqHeadImage, window);
  if (!r) return -1;
  // A picture saved to the user's file: fetched as it is from its own address.
  r->encrypt = false;
  r->post = false;
  r->noParse = true;
  r->fullUrl = address;
  return Queue(r);
}

int RequestAdapter::ReqGradeIcons() { return Simple(kReqPadGradeIcon, nullptr, true); }

int RequestAdapter::ReqCheckSupportMac(HWND window, const std::string& text) {
  OPERATION_DATA* r = NewRecord(kReqCheckSupportMac, window);
  if (!r) return -1;
  r->ctxText[0] = text;
  return Queue(r);
}

int RequestAdapter::ReqUserAssets(HWND window) { return Simple(kReqUserAssets, window); }

int RequestAdapter::ReqPadModelInfo(HWND window, int64_t padId) {
  OPERATION_DATA* r = NewRecord(kReqPadModelInfo, window);
  if (!r) return -1;
  r->AddParam("padIds", std::to_string(padId));
  r->result = PadDevicePhoneInfo{};
  return Queue(r, true);
}

int RequestAdapter::ReqLogout(HWND window) { return Simple(kReqLogout, window); }

int RequestAdapter::ReqPanConfig(HWND window) {
  OPERATION_DATA* r = NewRecord(kReqPanConfig, window);
  if (!r) return -1;
  r->ctx[0] = 1;
  // The parser fills the entrance and hands a copy to the data manager; the receiver takes the entrance, and a
  // record dropped unanswered frees it.
  r->result = new CloudDiskEntrance();
  r->releaseResult = [](Any& held) {
    if (held.IsType<CloudDiskEntrance*>()) delete held.AnyCast<CloudDiskEntrance*>();
  };
  return Queue(r);
}

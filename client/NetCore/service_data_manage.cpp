/*
 * Sends request records on worker pools and hands them back to the window or callback that waits
 * for them. AsyncReq queues a record, Work sends it and Deliver passes it on; SyncReq sends on the
 * caller's thread and leaves the record with the caller. Start has to run before AsyncReq can
 * queue anything. A queued record has one owner at a time, moving from caller to queue to
 * receiver, and ReleaseRecord frees one that found no receiver. A reply of 1100013 leads to a key
 * request and one resend.
 */
#include "NetCore/service_data_manage.h"

#include <future>
#include <memory>

#include "NetCore/http_json_request.h"
#include "NetCore/http_request.h"
#include "NetCore/http_upload_request.h"
#include "NetCore/net_env.h"
#include "NetCore/report_senders.h"
#include "Util/main_report.h"
#include "Util/report.h"
#include "PadStore/pad_data_manager.h"
#include "win/window.h"
#include "Log/yx_log.h"
#include "Util/message_window.h"
#include "RequestRecord/request_types.h"

// Takes null, and leaves a record with a negative type alone: type -1 is not deleted here, 0 and
// above are.
void ReleaseRecord(OPERATION_DATA* record) {
  if (record && record->requestType >= 0) delete record;
}

CServiceDataManage* CServiceDataManage::Instance() {
  static CServiceDataManage instance;
  return &instance;
}

// The report pool's tasks use the report singleton: made first, it is destroyed after this service
// has stopped its pools at exit.
CServiceDataManage::CServiceDataManage() { util::Report::Instance(); }

CServiceDataManage::~CServiceDataManage() { Stop(); }

// A second call does nothing while the service runs. connectInfo_ is sized 10 against 1 for the
// others; ReqPadConnectInfo queues one task per 50 pads on it.
void CServiceDataManage::Start() {
  if (started_) return;
  started_ = true;
  main_.SetName("thread_req_main");
  secondary_.SetName("thread_req_secondary");
  connectInfo_.SetName("thread_req_connect_info");
  report_.SetName("thread_report");
  main_.init(1);
  secondary_.init(1);
  connectInfo_.init(10);
  report_.init(1);
  util::Report::Instance();
  net::InstallReportSenders();
  ReadReportCache();
}

bool CServiceDataManage::PostReportTask(std::function<void()> task) {
  if (!started_ || !task) return false;
  report_.AddTask(std::move(task));
  return true;
}

void CServiceDataManage::ReadReportCache() {
  // One cached report per call, off the request threads.
  if (started_) report_.AddTask([] { util::Report::Instance()->ReadInfoFromFile(); });
}

void CServiceDataManage::Stop() {
  main_.Stop();
  secondary_.Stop();
  report_.Stop();
  started_ = false;
}

void CServiceDataManage::AsyncReq(OPERATION_DATA* record, bool secondary) {
  if (!record) return;
  if (!started_) {
    // A stopped pool would drop the task: answer at once instead of losing the record.
    record->resultCode = -1;
    record->message = CurlHelper::ResultCodeText(-1, 0);
    Deliver(record);
    return;
  }
  CThreadPool& pool = secondary ? secondary_ : main_;
  // A task the pool drops unrun (it stopped meanwhile) frees its record instead of losing it.
  auto held = std::make_shared<std::unique_ptr<OPERATION_DATA>>(record);
  // held is shared because a std::function must be copyable and a unique_ptr is not. release()
  // hands the record to Work, which from then on has to pass it on or free it.
  pool.AddTask([this, held] { Work(held->release()); });
}

// A record with a jsonTarget goes out through the JSON sender. Its result is written into the
// record here because Deliver reads resultCode from the record, not from a return value.
int CServiceDataManage::SendOnce(OPERATION_DATA* record) {
  if (!record->jsonTarget.empty()) {
    HttpJsonRequest sender;
    int rc = sender.Send(record);
    record->resultCode = rc;
    return rc;
  }
  HttpRequest sender;
  return sender.Req(record);
}

void CServiceDataManage::Work(OPERATION_DATA* record) {
  if (!record) return;
  int rc = -1;
  try {
    rc = record->requestType == kReqPadList && record->parse ? ReqMultPadList(record) : SendOnce(record);
  } catch (const std::exception& ex) {
    YXLOG(3, "%d, %s", record->requestType, ex.what());
    rc = CurlHelper::MarkUnreadable(record);
  }
  try {
    // One resend per record, marked by retried so that a second 1100013 is delivered as the
    // answer. When no key can be had, the resend goes out with useEncryptKey off. The return
    // matters: AsyncReq has taken the record, and delivering it here too would give it two owners.
    if (rc == 1100013 && !record->retried) {
      record->retried = true;
      if (!GetKey()) record->useEncryptKey = false;
      AsyncReq(record, false);
      return;
    }
    Deliver(record);
    ReadReportCache();
  } catch (const std::exception& ex) {
    YXLOG(3, "%s", ex.what());
  }
}

void CServiceDataManage::Deliver(OPERATION_DATA* record) {
  int rc = record->resultCode;
  if (rc == 120006 || rc == -8888) {
    HWND page = net::CurrentPageWindow();
    if (page && !record->callback) {
      // A posted record belongs to the window, so nothing may touch it after this succeeds. If
      // posting fails, the code goes on to the record's own window.
      if (PostMessageW(page, kMsgRequestResult, reinterpret_cast<WPARAM>(record), 0)) return;
    } else if (page) {
      // The page still learns of the session or maintenance state; the
      // callback keeps the original record.
      auto* notice = new OPERATION_DATA(page);
      // A negative type becomes 0, since ReleaseRecord would leave a negative one undeleted, and
      // this copy belongs to whoever receives it.
      notice->requestType = record->requestType < 0 ? 0 : record->requestType;
      notice->resultCode = rc;
      notice->message = record->message;
      for (int i = 0; i < 5; ++i) notice->resultText[i] = record->resultText[i];
      notice->response = record->response;
      if (!PostMessageW(page, kMsgRequestResult, reinterpret_cast<WPARAM>(notice), 0)) delete notice;
    }
  }
  HWND target = record->hwnd;
  if (record->callback) {
    // Posted without an owner so the task always runs and frees the record;
    // a window that vanished meanwhile gets no callback.
    CMessageWindow::Instance()->PostTask(nullptr, [record, target] {
      if (!target || IsWindow(target)) record->callback(record);
      ReleaseRecord(record);
    });
    return;
  }
  if (target && IsWindow(target) && PostMessageW(target, kMsgRequestResult, reinterpret_cast<WPARAM>(record), 0))
    return;
  ReleaseRecord(record);
}

// Same single resend as in Work, but it waits: the caller gets the final code, keeps the record
// and sees no Deliver step.
int CServiceDataManage::SyncReq(OPERATION_DATA* record) {
  if (!record) return -1;
  HttpRequest sender;
  int rc = sender.Req(record);
  if (rc == 1100013 && !record->retried) {
    record->retried = true;
    if (!GetKey()) record->useEncryptKey = false;
    HttpRequest again;
    rc = again.Req(record);
  }
  return rc;
}

// SyncReq and GetKey call each other; retried, set below before the call, ends the circle after
// one key request.
bool CServiceDataManage::GetKey() {
  auto* rec = new OPERATION_DATA(nullptr);
  rec->requestType = kReqAuthEncryptKey;
  rec->encrypt = true;
  rec->retried = true;  // a key request is never resent for a key
  int rc = SyncReq(rec);
  if (rc != 0) {
    YXLOG(2, "getKey %d", rc);
    ReportMetricEvent("Toc_Base", "getKey", rc, rec->response.c_str(), "");
  }
  delete rec;
  return rc == 0;
}

// Example with 1000 pads, page 2 and 400 rows: 600 pads are left, so 400 belong here, first is 400
// / 200 = 2 and count is 2. Past the last pad, rowsHere is 0 or less and count stays as it began.
CServiceDataManage::SubPages CServiceDataManage::PlanSubPages(int groupPadCount, int page, int rows) {
  SubPages plan;
  if (page < 1 || rows < 1) return plan;
  int left = groupPadCount - (page - 1) * rows;
  int rowsHere = rows < left ? rows : left;
  plan.first = (page - 1) * rows / 200;
  if (rowsHere <= 0) return plan;
  plan.count = rowsHere / 200 + (rowsHere % 200 >= 1 ? 1 : 0);
  return plan;
}

int CServiceDataManage::ReqMultPadList(OPERATION_DATA* record) {
  // ctx carries the group id in [1], the page in [3] and the rows per page in [4]; whoever builds
  // the record must set them.
  int64_t groupId = record->ctx[1];
  int page = static_cast<int>(record->ctx[3]);
  int rows = static_cast<int>(record->ctx[4]);
  auto* own = record->result.IsType<std::vector<PadInfo>>() ? &record->result.AnyCast<std::vector<PadInfo>>() : nullptr;
  int count = PadDataManager::Instance()->GetGroupPadCount(groupId);
  // A reader with a list of its own asked for its group's count; the store's groups may be in the middle of a
  // new read.
  if (own && count == 0) count = rows;
  SubPages plan = PlanSubPages(count, page, rows);
  std::vector<std::shared_ptr<OPERATION_DATA>> subs;
  std::vector<std::future<int>> tasks;
  for (int i = 0; i < plan.count; ++i) {
    try {
      auto sub = std::make_shared<OPERATION_DATA>(record->hwnd);
      sub->requestType = record->requestType;
      sub->encrypt = record->encrypt;
      sub->post = record->post;
      for (int p = 0; p + 1 < record->paramCount; p += 2) {
        if (record->params[p] == "page" || record->params[p] == "rows") continue;
        sub->AddParam(record->params[p], record->params[p + 1]);
      }
      sub->AddParam("page", std::to_string(plan.first + i + 1));
      sub->AddParam("rows", "200");
      sub->ctx[1] = record->ctx[1];
      sub->ctx[2] = record->ctx[2];
      sub->result = std::vector<PadInfo>();
      subs.push_back(sub);
      // launch::async gives the sub-request its own thread; the default policy could put it off
      // until get() and run them one by one. The captured shared_ptr keeps sub alive.
      tasks.push_back(std::async(std::launch::async, [sub] {
        HttpRequest sender;
        return sender.Req(sub.get());
      }));
    } catch (const std::exception& ex) {
      YXLOG(3, "%s", ex.what());
    }
  }
  record->resultCode = 0;
  bool failed = false;
  for (size_t i = 0; i < tasks.size(); ++i) {
    int rc = -1;
    try {
      rc = tasks[i].get();
    } catch (const std::exception& ex) {
      YXLOG(3, "%s", ex.what());
      rc = CurlHelper::MarkUnreadable(subs[i].get());
    }
    // The first failure in page order is reported, whichever finished first; the loop still waits
    // for the rest.
    if (rc != 0 && !failed) {
      failed = true;
      record->resultCode = rc;
      record->message = subs[i]->message;
    }
  }
  if (own)
    for (const auto& sub : subs)
      if (sub->result.IsType<std::vector<PadInfo>>()) {
        auto& pads = sub->result.AnyCast<std::vector<PadInfo>>();
        own->insert(own->end(), std::make_move_iterator(pads.begin()), std::make_move_iterator(pads.end()));
      }
  record->answerPending = 0;
  return record->resultCode;
}

// batchSize must be at least 1, as it is the step of the loop. Ids 1 to 5 by 2 give "1,2", "3,4"
// and "5"; no ids give no batches.
std::vector<std::string> CServiceDataManage::SplitIdBatches(const std::vector<int64_t>& ids, size_t batchSize) {
  std::vector<std::string> out;
  for (size_t i = 0; i < ids.size(); i += batchSize) {
    std::string joined;
    for (size_t j = i; j < ids.size() && j < i + batchSize; ++j) {
      if (!joined.empty()) joined += ",";
      joined += std::to_string(ids[j]);
    }
    out.push_back(joined);
  }
  return out;
}

bool CServiceDataManage::ReqPadConnectInfo(HWND target) {
  std::vector<int64_t> ids;
  PadDataManager::Instance()->GetUnconnectedPadIds(ids);
  if (ids.empty()) return false;
  const size_t kBatch = 50;
  std::vector<std::string> batches = SplitIdBatches(ids, kBatch);
  int64_t total = static_cast<int64_t>(batches.size());
  for (size_t b = 0; b < batches.size(); ++b) {
    std::vector<int64_t> part(ids.begin() + static_cast<long>(b * kBatch),
                              ids.begin() + static_cast<long>(std::min(ids.size(), (b + 1) * kBatch)));
    std::string joined = batches[b];
    connectInfo_.AddTask([target, joined, part, total, b] {
      auto* rec = new OPERATION_DATA(target);
      rec->requestType = kReqConnectInfo;
      rec->encrypt = true;
      rec->post = true;
      rec->AddParam("padIds", joined);
      // The batches may finish in any order; the total and the batch number, counted from 1, let
      // the receiver tell when it has them all.
      rec->ctx[0] = total;
      rec->ctx[1] = static_cast<int64_t>(b + 1);
      rec->result = part;
      HttpRequest sender;
      sender.Req(rec);
      // A window that is gone gets nothing; the record is freed here.
      if (!target || !IsWindow(target) || !PostMessageW(target, kMsgRequestResult, reinterpret_cast<WPARAM>(rec), 0))
        delete rec;
    });
  }
  return true;
}

// A std::exception does not reach the caller: it comes back as -1, with its text in message.
int CServiceDataManage::UploadFile(OPERATION_DATA* record) {
  if (!record) return -1;
  try {
    HttpUploadRequest upload(record->hwnd);
    return upload.UploadRecordFile(record);
  } catch (const std::exception& ex) {
    YXLOG(3, "%s", ex.what());
    record->resultCode = -1;
    record->message = ex.what();
    return -1;
  }
}

// The request service: pages hand it request records; worker pools send them
// and deliver the answered record as kMsgRequestResult or to its callback.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "RequestRecord/operation_data.h"
#include "Util/thread_pool.h"
#include "Util/window_messages.h"

class CServiceDataManage {
 public:
  static CServiceDataManage* Instance();

  void Start();
  void Stop();
  bool IsStarted() const { return started_; }

  // Queues the record on the secondary pool when secondary, else the main one.
  void AsyncReq(OPERATION_DATA* record, bool secondary = false);
  // Sends on the caller's thread; the record stays the caller's.
  int SyncReq(OPERATION_DATA* record);
  bool GetKey();
  // Paged pad list (kReqPadList): sub-pages of 200 rows.
  int ReqMultPadList(OPERATION_DATA* record);
  // Connection information of the pads that lack it, in batches of 50 posted
  // to target; false when there are none.
  bool ReqPadConnectInfo(HWND target);
  void ReportReq(OPERATION_DATA*) {}
  // Runs a report's send on the report pool, off the UI thread; false when the service is stopped.
  bool PostReportTask(std::function<void()> task);
  int UploadFile(OPERATION_DATA* record);

  // Sub-page numbers and rows of a paged request (exposed for tests).
  struct SubPages {
    int first = 0;
    int count = 0;
  };
  static SubPages PlanSubPages(int groupPadCount, int page, int rows);
  static std::vector<std::string> SplitIdBatches(const std::vector<int64_t>& ids, size_t batchSize = 50);

 private:
  CServiceDataManage();
  ~CServiceDataManage();
  void Work(OPERATION_DATA* record);
  void Deliver(OPERATION_DATA* record);
  static int SendOnce(OPERATION_DATA* record);
  // Takes one cached report back on the report pool.
  void ReadReportCache();

  bool started_ = false;
  CThreadPool main_;
  CThreadPool secondary_;
  CThreadPool report_;
  CThreadPool connectInfo_;
};

// Deletes a delivered record unless its type is negative (those stay their owner's).
void ReleaseRecord(OPERATION_DATA* record);

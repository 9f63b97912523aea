// A small queue with its own thread for the purchase and promotion pages: each
// record is sent in turn and handed to its callback on this thread.
#pragma once

#include <condition_variable>
#include <list>
#include <mutex>

#include "RequestRecord/operation_data.h"
#include "Util/base_thread.h"
#include "Util/singleton.h"

class RequestManager : public tovk::singleton<RequestManager>, public BaseThread {
 public:
  RequestManager();
  ~RequestManager() override;
  static RequestManager* Instance() { return tovk::singleton<RequestManager>::Instance(); }

  void AddRequest(OPERATION_DATA* record);
  size_t Pending();

 protected:
  void DoRun() override;

 private:
  bool WaitRound();  // 10 x 10 ms, false when told to stop
  std::mutex lock_;
  std::condition_variable wake_;
  std::list<OPERATION_DATA*> queue_;
};

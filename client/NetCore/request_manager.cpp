#include "NetCore/request_manager.h"

#include "NetCore/http_request.h"
#include "NetCore/service_data_manage.h"
#include "win/clock.h"
#include "win/window.h"
#include "RequestRecord/request_types.h"

RequestManager::RequestManager() : BaseThread("http_request_manager") {}

RequestManager::~RequestManager() {
  SignalStop();
  wake_.notify_all();
  Stop();
  // Records nobody will send any more (the process ends) go with their results.
  std::lock_guard<std::mutex> g(lock_);
  for (OPERATION_DATA* record : queue_) ReleaseRecord(record);
  queue_.clear();
}

void RequestManager::AddRequest(OPERATION_DATA* record) {
  if (!record) return;
  {
    std::lock_guard<std::mutex> g(lock_);
    queue_.push_back(record);
  }
  wake_.notify_all();
  StartOrRunAgain();
}

size_t RequestManager::Pending() {
  std::lock_guard<std::mutex> g(lock_);
  return queue_.size();
}

bool RequestManager::WaitRound() {
  std::unique_lock<std::mutex> l(lock_);
  zu::win::clock::WaitFor(l, wake_, 100, [this] { return !IsRunning() || !queue_.empty(); });
  return IsRunning();
}

void RequestManager::DoRun() {
  int idle = 600;
  while (idle > 0 && IsRunning()) {
    OPERATION_DATA* record = nullptr;
    {
      std::lock_guard<std::mutex> g(lock_);
      if (!queue_.empty()) {
        record = queue_.front();
        queue_.pop_front();
      }
    }
    if (!record) {
      --idle;
      if (!WaitRound()) break;
      continue;
    }
    HttpRequest sender;
    int rc = sender.Req(record);
    if (rc == 1100013 && !record->retried) {
      record->retried = true;
      OPERATION_DATA key(nullptr);
      key.requestType = kReqAuthEncryptKey;
      key.encrypt = true;
      HttpRequest keySender;
      keySender.Req(&key);
      {
        std::lock_guard<std::mutex> g(lock_);
        queue_.push_back(record);
      }
      WaitRound();
      continue;
    }
    if (record->callback) {
      if (!record->hwnd || IsWindow(record->hwnd)) {
        // The callback owns the record and may free it, and with it the
        // function object it lives in: call a copy taken out of the record.
        auto callback = std::move(record->callback);
        callback(record);
      } else {
        ReleaseRecord(record);  // not delivered: the callback that owns it never runs
      }
    } else {
      ReleaseRecord(record);  // nobody would ever receive it
    }
    idle = 600;
    std::unique_lock<std::mutex> l(lock_);
    zu::win::clock::WaitFor(l, wake_, 10, [this] { return !IsRunning(); });
  }
}

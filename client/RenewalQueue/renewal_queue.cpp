/*
 * Follows the transfers of queued pads on a worker thread and hands their progress to the main
 * window. Add stores an entry and starts the worker; each round of DoRun asks for all queued ids
 * in one request, looks up the details of finished pads and posts the resulting list. mutex_
 * guards the entries and is not held during requests, so an entry can vanish while a reply is on
 * its way. wakeLock_ and wake_ serve the pause between rounds. TakeProgress and Latest keep a
 * separate board, under its own lock, with the latest row of each pad.
 */
#include "RenewalQueue/renewal_queue.h"

#include <json/json.h>

#include "Log/yx_log.h"
#include "NetCore/pares_adapter.h"
#include "NetCore/sync_reply.h"
#include "NetCore/transfer_states.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "win/clock.h"
#include "win/window.h"

namespace {

// Rounds with an empty queue before the worker ends by itself: at 3 seconds a round, about 6
// minutes.
constexpr int kIdleCycles = 120;

// Leaves out untouched and answers false for a missing key or a number given as text, so callers
// keep their defaults. The value must be an object or null for the key lookup.
bool IntegerIn(const Json::Value& v, const char* key, int64_t& out) {
  const Json::Value& m = v[key];
  if (m.isInt64())
    out = m.asInt64();
  else if (m.isUInt64())
    out = static_cast<int64_t>(m.asUInt64());
  else
    return false;
  return true;
}

void NewRecord(OPERATION_DATA& record, int type, const char* key, const std::string& value) {
  record.requestType = type;
  record.newApi = true;
  record.encrypt = true;
  record.AddParam(key, value);
}

}  // namespace

RenewalQueueHelper* RenewalQueueHelper::Instance() {
  // Lives to the process's end: its worker may still run while statics go.
  static RenewalQueueHelper* instance = new RenewalQueueHelper;
  return instance;
}

RenewalQueueHelper::RenewalQueueHelper() : BaseThread("renewal_queue") {}

RenewalQueueHelper::~RenewalQueueHelper() {
  {
    std::lock_guard lock(mutex_);
    entries_.clear();
  }
  Shutdown();
}

// Adding a queued id again replaces its entry.
void RenewalQueueHelper::Add(int32_t userPadId, int64_t padId, int64_t secondId, const std::string& text) {
  if (userPadId <= 0 || padId <= 0) return;
  {
    std::lock_guard lock(mutex_);
    entries_[userPadId] = Entry{userPadId, padId, secondId, text};
  }
  // Cleared before the start, since DoRun ends at once while stop_ is still set from an earlier
  // Shutdown.
  stop_ = false;
  StartOrRunAgain();
}

void RenewalQueueHelper::Remove(int32_t userPadId) {
  if (userPadId < 0) return;
  std::lock_guard lock(mutex_);
  entries_.erase(userPadId);
}

int64_t RenewalQueueHelper::GetPadId(int32_t userPadId) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(userPadId);
  return it == entries_.end() ? -1 : it->second.padId;
}

int64_t RenewalQueueHelper::GetSecondId(int32_t userPadId) const {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(userPadId);
  return it == entries_.end() ? 0 : it->second.secondId;
}

std::string RenewalQueueHelper::QueuedIds() const {
  std::lock_guard lock(mutex_);
  std::string ids;
  for (const auto& [key, entry] : entries_) {
    if (key <= 0) continue;
    if (!ids.empty()) ids += ',';
    ids += std::to_string(key);
  }
  return ids;
}

// Logs the first text at hand: the response, else the address, else the request type.
void RenewalQueueHelper::PrintErrorRequest(const OPERATION_DATA* record) {
  if (!record) return;
  std::string text = record->response;
  if (text.empty()) text = record->fullUrl;
  if (text.empty()) text = std::to_string(record->requestType) + ",error";
  YXLOG(3, "%d, %s", record->resultCode, Utf8ToAnsi(text).c_str());
}

// Answers -1 when the request fails or has no row array; the entries then stay queued and the next
// round asks again. An empty queue sends nothing and answers 0.
int RenewalQueueHelper::PollProgress(DataTransferProgressList& out) {
  const std::string ids = QueuedIds();
  if (ids.empty()) return 0;
  OPERATION_DATA record(nullptr);
  NewRecord(record, kReqLosslessRenewalProgress, "userPadIdsStr", ids);
  Json::Value data;
  if (!net::SendForData(record, data) || !data["rows"].isArray()) {
    PrintErrorRequest(&record);
    return -1;
  }
  for (const Json::Value& row : data["rows"]) {
    if (row.isNull() || !row.isObject()) continue;
    int64_t userPadId = 0;
    // The range is checked before the id is narrowed: 4294967301 would otherwise become 5 and
    // match another pad's entry.
    if (!IntegerIn(row, "userPadId", userPadId) || userPadId < 1 || userPadId > INT32_MAX) continue;
    const int64_t padId = GetPadId(static_cast<int32_t>(userPadId));
    // The pad was removed while the request was under way, so its row is dropped.
    if (padId <= 0) continue;
    auto progress = std::make_unique<DataTransferProgress>();
    progress->userPadId = userPadId;
    progress->padId = padId;
    int64_t v = 0;
    if (IntegerIn(row, "id", v)) progress->id = static_cast<int32_t>(v);
    if (IntegerIn(row, "state", v)) progress->state = static_cast<int32_t>(v);
    if (IntegerIn(row, "seq", v)) progress->seq = static_cast<int32_t>(v);
    IntegerIn(row, "totalFilesByte", progress->totalFilesByte);
    IntegerIn(row, "transferredFilesByte", progress->transferredFilesByte);
    IntegerIn(row, "speedByteSecond", progress->speedByteSecond);
    if (row["cancellable"].isBool())
      progress->cancellable = row["cancellable"].asBool();
    else if (IntegerIn(row, "cancellable", v))
      progress->cancellable = v != 0;
    // A failed transfer leaves the queue at once, a finished one only when FollowUp got its reply,
    // so a failed lookup is tried again next round. The row is passed on in either case.
    const net::TransferOutcome outcome = net::TransferStateOutcome(progress->state);
    if (outcome == net::TransferOutcome::kFailed)
      Remove(static_cast<int32_t>(userPadId));
    else if (outcome == net::TransferOutcome::kDone && FollowUp(*progress) == 0)
      Remove(static_cast<int32_t>(userPadId));
    out.push_back(std::move(progress));
  }
  return 0;
}

// Answers 0 once the pad list has arrived, even if the pad is not in it or BindStatus fails; only
// the list request decides whether the caller may drop the entry.
int RenewalQueueHelper::FollowUp(DataTransferProgress& record) {
  if (record.userPadId <= 0) return -1;
  OPERATION_DATA list(nullptr);
  NewRecord(list, kReqPadList, "userPadIds", std::to_string(record.userPadId));
  Json::Value data;
  if (!net::SendForData(list, data) || !data["padList"].isArray()) {
    PrintErrorRequest(&list);
    return -1;
  }
  for (const Json::Value& e : data["padList"]) {
    int64_t id = 0;
    if (!e.isObject() || !IntegerIn(e, "userPadId", id) || id != record.userPadId) continue;
    ParesAdapter::InitPadInfo(record.pad.get(), e);
    int64_t v = 0;
    // These values stand beside padList in the reply, not inside the pad's element.
    if (IntegerIn(data, "remainingTime", v)) record.pad->remainingTime = v;
    if (data["recoveryStatus"].isString()) record.pad->recoveryStatus = std::atoi(data["recoveryStatus"].asCString());
    if (IntegerIn(data, "times", v)) record.pad->recoveryCount = static_cast<int32_t>(v);
    // Falls back to the id given to Add; if the entry is gone this is 0, and BindStatus answers -1
    // without a request.
    if (record.pad->padId <= 0) record.pad->padId = GetSecondId(static_cast<int32_t>(record.userPadId));
    BindStatus(*record.pad);
    break;
  }
  return 0;
}

int RenewalQueueHelper::BindStatus(PadInfo& pad) {
  if (pad.padId <= 0) return -1;
  OPERATION_DATA record(nullptr);
  NewRecord(record, kReqAppSpeedStatus, "padIdList", std::to_string(pad.padId));
  Json::Value data;
  if (!net::SendForData(record, data) || !data["padList"].isArray() || data["padList"].empty()) {
    PrintErrorRequest(&record);
    return -1;
  }
  for (const Json::Value& e : data["padList"]) {
    int64_t id = -1, status = -1;
    if (!e.isObject() || !IntegerIn(e, "padId", id) || !IntegerIn(e, "bindStatus", status) || id < 0 || status < 0 ||
        id != pad.padId)
      continue;
    pad.bindStatus = static_cast<int32_t>(status);
    if (e["bindStatusText"].isString()) pad.bindStatusText = Utf8ToAnsi(e["bindStatusText"].asString());
  }
  return 0;
}

// Waits one interval, or less when Shutdown wakes it, and tells whether to go on. An interval
// below 1 counts as 3 seconds.
bool RenewalQueueHelper::SleepInterval() {
  const int seconds = pollIntervalSec_.load() < 1 ? 3 : pollIntervalSec_.load();
  std::unique_lock lock(wakeLock_);
  zu::win::clock::WaitFor(lock, wake_, static_cast<std::uint64_t>(seconds) * 1000, [this] { return stop_.load(); });
  return !stop_.load();
}

void RenewalQueueHelper::DoRun() {
  int idle = kIdleCycles;
  while (!stop_.load() && idle > 0) {
    if (QueuedIds().empty()) {
      --idle;
    } else {
      // One queued pad restores the full idle allowance, so only empty rounds in a row end the
      // worker.
      idle = kIdleCycles;
      auto list = std::make_unique<DataTransferProgressList>();
      PollProgress(*list);
      HWND main = net::MainWindow();
      // The list's ownership travels with the message: it is released only after a successful
      // post, and otherwise freed here.
      if (!list->empty() && main &&
          ::PostMessageW(main, kMsgDataTransferProgress, reinterpret_cast<WPARAM>(list.get()), 0))
        list.release();
    }
    if (!SleepInterval()) break;
  }
}

void RenewalQueueHelper::Shutdown() {
  {
    // Setting stop_ under the lock keeps it from falling between the worker's check and its wait,
    // where the wake-up would be lost.
    std::lock_guard lock(wakeLock_);
    stop_ = true;
  }
  wake_.notify_all();
  Stop();
}

namespace renewal {
namespace {
std::mutex& BoardLock() {
  static std::mutex lock;
  return lock;
}
// Callers hold BoardLock. The map is never freed, so it stays usable while statics are destroyed.
std::map<int64_t, LatestRow>& Board() {
  static auto* board = new std::map<int64_t, LatestRow>;
  return *board;
}
}  // namespace

// Frees the list on return. A later row of the same pad replaces the earlier one, and rows stay
// after the pad has left the queue.
void TakeProgress(std::unique_ptr<DataTransferProgressList> list) {
  if (!list) return;
  std::lock_guard lock(BoardLock());
  for (const auto& row : *list)
    if (row) Board()[row->userPadId] = LatestRow{row->state, row->transferredFilesByte, row->totalFilesByte};
}

LatestRow Latest(int64_t userPadId) {
  std::lock_guard lock(BoardLock());
  auto it = Board().find(userPadId);
  return it == Board().end() ? LatestRow{} : it->second;
}

}  // namespace renewal

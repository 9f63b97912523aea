/*
 * Keeps the latest lists of messages, notices and activities in step with the service. Start
 * empties the lists, sends the first requests and sets the timers; each tick passed to OnTimer
 * sends requests again, and OnResult swaps in the answers. The lists and the arrival flag are
 * guarded by lock_, and readers get copies or counts. What has already popped up comes from the
 * notice record, not from the service.
 */
#include "Notices/message_centre.h"

#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "win/window.h"

namespace notices {
namespace {

// The T given here must be the one Take asks for in OnResult; with another type Take returns null
// and the stored list stays as it was.
template <typename T>
void Hold(OPERATION_DATA* record) {
  HoldOwnedResult(record, new std::list<T>());
}

template <typename T>
std::unique_ptr<std::list<T>> Take(OPERATION_DATA* record) {
  std::unique_ptr<std::list<T>> list(record->result.IsType<std::list<T>*>() ? record->result.AnyCast<std::list<T>*>()
                                                                            : nullptr);
  // Emptied so that the record no longer refers to a list that the returned unique_ptr will
  // delete.
  record->result = Any();
  return list;
}

}  // namespace

void MessageCentre::Start(HWND window, int pollSeconds, NoticeRecord record) {
  window_ = window;
  // Zero or a negative interval falls back to 60 seconds.
  pollSeconds_ = pollSeconds > 0 ? pollSeconds : 60;
  record_ = std::move(record);
  record_.Create();
  {
    // The lock is released before the requests go out, so OnResult can take it while the loop
    // below is still running.
    std::lock_guard<std::mutex> hold(lock_);
    messages_.clear();
    notices_.clear();
    activities_.clear();
    noticesArrived_ = false;
  }
  for (int kind : {kPersonalMessages, kNotices, kActivities}) {
    RequestList(kind);
    SetPolling(kind, true);
  }
}

void MessageCentre::Stop() {
  for (int kind : {kPersonalMessages, kNotices, kActivities}) SetPolling(kind, false);
}

// Notices and activities share one timer, so switching either off stops the polling of both.
// Personal messages have their own: pollSeconds_ 30 gives a tick every 30000 ms.
void MessageCentre::SetPolling(int kind, bool on) {
  if (!window_) return;
  const UINT_PTR timer = kind == kPersonalMessages ? kTimerMessagePoll : kTimerNoticePoll;
  KillTimer(window_, timer);
  if (on) SetTimer(window_, timer, kind == kPersonalMessages ? pollSeconds_ * 1000u : 60000u, nullptr);
}

void MessageCentre::RequestList(int kind) {
  // A skipped request is not queued; the next timer tick tries again, so the lists catch up once
  // the window is visible.
  if (!window_ || !IsWindow(window_) || IsIconic(window_) || !IsWindowVisible(window_)) return;
  auto* record = new OPERATION_DATA(window_);
  switch (kind) {
    case kPersonalMessages:
      record->requestType = kReqMessageList;
      record->AddParam("pageNum", "1");
      record->AddParam("pageSize", "200");
      Hold<SystemMessageInfo>(record);
      break;
    case kNotices:
      record->requestType = kReqUserNoticePage;
      record->AddParam("pageSize", "20");
      record->AddParam("pageNo", "1");
      Hold<SystemNoticeInfo>(record);
      break;
    case kActivities:
      record->requestType = kReqInformationList;
      record->AddParam("clientType", "3");
      Hold<SystemActivityInfo>(record);
      break;
    // An unknown kind is never handed to the request service, so the record must be deleted here.
    default: delete record; return;
  }
  CServiceDataManage::Instance()->AsyncReq(record, true);
}

// True means only that the record was a list request; a failed one is also claimed but leaves the
// old list in place. Take runs even then, so the list the record carried is released. A good but
// empty answer clears the stored list.
bool MessageCentre::OnResult(OPERATION_DATA* record) {
  if (!record) return false;
  const int type = record->requestType;
  if (type != kReqMessageList && type != kReqUserNoticePage && type != kReqInformationList) return false;
  const bool ok = record->resultCode == 0;
  std::lock_guard<std::mutex> hold(lock_);
  if (type == kReqMessageList) {
    auto list = Take<SystemMessageInfo>(record);
    if (ok && list) messages_.assign(list->begin(), list->end());
  } else if (type == kReqUserNoticePage) {
    auto list = Take<SystemNoticeInfo>(record);
    if (ok && list) {
      notices_.assign(list->begin(), list->end());
      // Set even for an empty list, which lets callers tell "no notices" from "no answer yet".
      noticesArrived_ = true;
    }
  } else {
    auto list = Take<SystemActivityInfo>(record);
    if (ok && list) activities_.assign(list->begin(), list->end());
  }
  return true;
}

bool MessageCentre::OnTimer(UINT_PTR id) {
  if (id == kTimerMessagePoll) {
    RequestList(kPersonalMessages);
    return true;
  }
  if (id == kTimerNoticePoll) {
    RequestList(kNotices);
    RequestList(kActivities);
    return true;
  }
  return false;
}

// Counting notices also changes them: one with popStatus "1" that the record knows as shown
// becomes read here, even if the service still sends status 0. With one such notice and one
// ordinary notice of status 0 the result is 1. An unknown kind counts 0.
int MessageCentre::CountUnread(int kind) {
  std::lock_guard<std::mutex> hold(lock_);
  int unread = 0;
  if (kind == kNotices) {
    for (SystemNoticeInfo& n : notices_) {
      if (record_.IsShown(n.noticeId) && n.popStatus == "1")
        n.userNoticeStatus = 1;
      else if (n.userNoticeStatus == 0)
        ++unread;
    }
  } else if (kind == kPersonalMessages) {
    for (const SystemMessageInfo& m : messages_) unread += m.isRead == 0 ? 1 : 0;
  } else if (kind == kActivities) {
    for (const SystemActivityInfo& a : activities_) unread += a.isRead == 0 ? 1 : 0;
  }
  return unread;
}

// Must not hold lock_ itself, since std::mutex is not recursive and each call takes it. A result
// may arrive between the calls, so the sum is not one snapshot.
int MessageCentre::CountUnread() {
  return CountUnread(kPersonalMessages) + CountUnread(kNotices) + CountUnread(kActivities);
}

// Records nothing itself: the same notices are returned again until they are recorded as shown or
// their status changes.
std::vector<SystemNoticeInfo> MessageCentre::CollectPopNotices() {
  std::lock_guard<std::mutex> hold(lock_);
  std::vector<SystemNoticeInfo> out;
  for (const SystemNoticeInfo& n : notices_)
    if (n.popStatus == "1" && !record_.IsShown(n.noticeId) && n.userNoticeStatus == 0) out.push_back(n);
  return out;
}

bool MessageCentre::NoticesArrived() const {
  std::lock_guard<std::mutex> hold(lock_);
  return noticesArrived_;
}

// Returns a copy made under the lock, so the caller can walk it while OnResult replaces the
// original.
std::vector<SystemMessageInfo> MessageCentre::Messages() const {
  std::lock_guard<std::mutex> hold(lock_);
  return messages_;
}
std::vector<SystemNoticeInfo> MessageCentre::Notices() const {
  std::lock_guard<std::mutex> hold(lock_);
  return notices_;
}
std::vector<SystemActivityInfo> MessageCentre::Activities() const {
  std::lock_guard<std::mutex> hold(lock_);
  return activities_;
}

}  // namespace notices

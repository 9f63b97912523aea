// The user's three kinds of service messages, each a page that asks for its list, polls it, counts
// what is unread, and (the notices) tells which must pop up.
#pragma once

#include <list>
#include <mutex>
#include <vector>

#include "NetCore/result_records.h"
#include "Notices/notice_record.h"
#include "win/types.h"

struct OPERATION_DATA;

namespace notices {

enum MessageKind { kPersonalMessages = 0, kNotices = 1, kActivities = 2 };
inline constexpr UINT_PTR kTimerNoticePoll = 21025;   // notices and activities, every minute
inline constexpr UINT_PTR kTimerMessagePoll = 21075;  // personal messages, every poll interval

class MessageCentre {
 public:
  // window: receives the requests' results and the timers (the main window).
  void Start(HWND window, int pollSeconds, NoticeRecord record);
  void Stop();
  // Sends the kind's request unless the window is minimised or hidden.
  void RequestList(int kind);
  // A list's result: true when it was one (the lists are replaced by a good one).
  bool OnResult(OPERATION_DATA* record);
  // A poll timer's tick: true when it was one.
  bool OnTimer(UINT_PTR id);
  void SetPolling(int kind, bool on);

  int CountUnread(int kind);
  int CountUnread();
  std::vector<SystemNoticeInfo> CollectPopNotices();
  bool NoticesArrived() const;
  std::vector<SystemMessageInfo> Messages() const;
  std::vector<SystemNoticeInfo> Notices() const;
  std::vector<SystemActivityInfo> Activities() const;
  const NoticeRecord& Record() const { return record_; }

 private:
  HWND window_ = nullptr;
  int pollSeconds_ = 60;
  NoticeRecord record_{""};
  mutable std::mutex lock_;
  std::vector<SystemMessageInfo> messages_;
  std::vector<SystemNoticeInfo> notices_;
  std::vector<SystemActivityInfo> activities_;
  bool noticesArrived_ = false;
};

}  // namespace notices

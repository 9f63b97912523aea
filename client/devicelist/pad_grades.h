// The pad grades the client supports (sent with the pad-list requests) and
// the grade names the rows show.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "Util/base_thread.h"
#include "Util/singleton.h"

class PadPrepareThread : public tovk::heap_singleton<PadPrepareThread> {
 public:
  static PadPrepareThread* Instance() { return tovk::heap_singleton<PadPrepareThread>::Instance(); }

  // The stored grade list of a platform (2 = iOS, else Android), cached once read.
  std::string ReadPadGrades(int platform);
  // The Android grade list sent as "supportPadGrades".
  std::string GetAndroidRemotePadGrades();
  // Grades the service reported (the grade-icon reply).
  void SetRemoteGrades(const std::set<std::string>& grades);
  // Forgets the caches (a new sign-in, tests).
  void Reset();

  // On the thread "pad_icon_prepare": asks the service for the grade icons (their addresses go to the data
  // manager, the grades they name to the grade map), then runs `ready` on that thread so the shown rows can
  // take the icons. A call while a pass runs only replaces what runs at its end.
  int Prepare(std::function<void()> ready);
  // Ends a pass (the device area goes); waits for the thread.
  void StopPreparing();

 private:
  friend class tovk::heap_singleton<PadPrepareThread>;
  PadPrepareThread();
  ~PadPrepareThread();
  void PreparePass();

  class IconThread;
  std::unique_ptr<IconThread> thread_;
  std::mutex readyMutex_;
  std::function<void()> ready_;

  std::mutex mutex_;
  std::string android_;
  std::string ios_;
  std::set<std::string> remote_;
};

namespace devlist {

// A stored grade list as read: digits and "," expected; the first other
// character logs the failure and ends the check, the text is kept. Cut to 1,024 bytes.
std::string CheckedGradeText(const std::string& value);
// The Android grades to send given the service's grades and the stored list.
std::string AndroidGrades(const std::set<std::string>& remote, const std::string& stored);
// The name a row shows for a grade: iOS pads are "VIP"; else 1 VIP, 3 SVIP,
// 5 GVIP, 6 KVIP, 7 XVIP, 8 and above "定制机", others none.
std::wstring GradeName(const std::string& platform, const std::string& grade);

}  // namespace devlist

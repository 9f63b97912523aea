/*
 * Works out which pad grades the client reports, from the app's system ini and from the grades the
 * service names, and keeps both in memory until Reset. A worker thread fetches the service's
 * grades with a blocking request, stores them and then runs the caller's callback on that same
 * thread. One mutex guards the callback alone and is not held during the request or while the
 * callback runs.
 */
#include "devicelist/pad_grades.h"

#include <cstdlib>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/os_seam.h"
#include "Util/path.h"

namespace devlist {

std::string CheckedGradeText(const std::string& value) {
  std::string text = value.substr(0, 1024);
  for (char c : text) {
    // The check only logs: "1,2;3" stops at the semicolon and is still returned whole.
    if (c != ',' && (c < '0' || c > '9')) {
      YXLOG(2, "read grade fail: %s", text.c_str());
      break;
    }
  }
  return text;
}

std::string AndroidGrades(const std::set<std::string>& remote, const std::string& stored) {
  if (remote.empty()) return stored.empty() ? std::string("1,2,3,4,5,6,7") : stored;
  std::set<std::string> grades = {"1", "2", "3", "5", "6", "7"};
  // The set drops duplicates and sorts as text, so a reported "10" gives "1,10,2,3,5,6,7".
  for (const auto& g : remote)
    if (!g.empty()) grades.insert(g);
  std::string out;
  for (const auto& g : grades) out += (out.empty() ? "" : ",") + g;
  YXLOG(1, "android padgrade: %s", out.c_str());
  return out;
}

std::wstring GradeName(const std::string& platform, const std::string& grade) {
  if (platform == "IOS") return L"VIP";
  // Text that is no number reads as 0 and ends in the default branch with an empty name, as "2"
  // and "4" do.
  switch (std::atoi(grade.c_str())) {
    case 1: return L"VIP";
    case 3: return L"SVIP";
    case 5: return L"GVIP";
    case 6: return L"KVIP";
    case 7: return L"XVIP";
    default: return std::atoi(grade.c_str()) >= 8 ? L"定制机" : L"";
  }
}

}  // namespace devlist

std::string PadPrepareThread::ReadPadGrades(int platform) {
  std::string& cache = platform == 2 ? ios_ : android_;
  if (!cache.empty()) return cache;
  const std::string value = util::os::IniGetString(util::Path::Instance()->GetAppSystemIniPath(), "DZJPADGRADES",
                                                   platform == 2 ? "IOS" : "Andorid", "");
  if (value.empty()) {
    YXLOG(2, "read grade fail, %lld", 0LL);
    return std::string();
  }
  cache = devlist::CheckedGradeText(value);
  YXLOG(1, "read grade: %s", cache.c_str());
  return cache;
}

std::string PadPrepareThread::GetAndroidRemotePadGrades() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!android_.empty()) return android_;
  // ReadPadGrades takes no lock itself, so it can run here with mutex_ held; locking mutex_ there
  // too would deadlock.
  const std::string stored = remote_.empty() ? ReadPadGrades(1) : std::string();
  return devlist::AndroidGrades(remote_, stored);
}

void PadPrepareThread::SetRemoteGrades(const std::set<std::string>& grades) {
  std::lock_guard<std::mutex> lock(mutex_);
  remote_ = grades;
}

void PadPrepareThread::Reset() {
  std::lock_guard<std::mutex> lock(mutex_);
  android_.clear();
  ios_.clear();
  remote_.clear();
}

class PadPrepareThread::IconThread : public BaseThread {
 public:
  explicit IconThread(PadPrepareThread* owner) : BaseThread("pad_icon_prepare"), owner_(owner) {}
  ~IconThread() override { Stop(); }

 protected:
  void DoRun() override { owner_->PreparePass(); }

 private:
  PadPrepareThread* owner_;
};

PadPrepareThread::PadPrepareThread() : thread_(std::make_unique<IconThread>(this)) {}

// thread_ is declared before the mutexes and would be destroyed after them, so it is ended here
// while everything a pass uses still exists.
PadPrepareThread::~PadPrepareThread() { thread_.reset(); }

int PadPrepareThread::Prepare(std::function<void()> ready) {
  {
    std::lock_guard<std::mutex> lock(readyMutex_);
    ready_ = std::move(ready);
  }
  return thread_->StartOrRunAgain();
}

void PadPrepareThread::StopPreparing() {
  {
    std::lock_guard<std::mutex> lock(readyMutex_);
    // Cleared before the stop so that a pass reaching its end finds nothing to run. The lock is
    // released before Stop waits, because the pass needs it to finish.
    ready_ = nullptr;
  }
  thread_->Stop();
}

void PadPrepareThread::PreparePass() {
  OPERATION_DATA request(nullptr);
  request.requestType = kReqPadGradeIcon;
  request.encrypt = true;
  request.post = true;
  const int rc = CServiceDataManage::Instance()->SyncReq(&request);
  if (rc != 0 || !thread_->IsRunning()) {
    YXLOG(2, "grade icons not read: %d", rc);
    return;
  }
  SetRemoteGrades(CDataManager::Instance()->GradesWithIcons());
  std::function<void()> ready;
  {
    std::lock_guard<std::mutex> lock(readyMutex_);
    // Copied out so that the callback runs without the lock and may itself call Prepare.
    ready = ready_;
  }
  if (ready) ready();
}

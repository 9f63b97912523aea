/*
 * Uploads queued files to the cloud disk one at a time on a worker thread, while other threads
 * add, pause, continue and delete items. The items, the current id, the interrupt and the request
 * in flight are shared under mutex_, and state changes are saved to the records for the next
 * engine. An item passes through digests, server choice, room check, speed upload and parts, in
 * that order, as long as each step succeeds. Pausing or deleting the current item only leaves an
 * interrupt and cancels its request; the worker carries it out at its next check.
 */
#include "CloudDisk/upload_engine.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "CloudDisk/file_digests.h"
#include "CloudDisk/upload_plan.h"
#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/http_upload_request.h"
#include "NetCore/result_records.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/apk_info.h"
#include "Util/file_kinds.h"
#include "Util/guarded_run.h"
#include "Util/http_transfer.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/text_convert.h"
#include "Util/time_stamps.h"

namespace cloud {
namespace {

namespace fs = std::filesystem;
constexpr const char* kPartPath = "/api/v1/idc/pan/resume-upload";
// The reply code on which SpeedUpload takes the file as already held by the service and finishes
// without sending a part.
constexpr int kCodeHeld = 9;

// A steady clock has no meaningful zero, so only differences between two readings are of use.
int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The data of a reply: "response" once decrypted, else "data".
Json::Value ReplyData(const OPERATION_DATA& r) {
  Json::Value root;
  if (!util::ParseJson(r.response, root) || !root.isObject()) return Json::Value();
  const Json::Value& response = util::json::Member(root, "response");
  return response.isObject() ? response : util::json::Member(root, "data");
}

// Gives the whole range or nothing. pread may return less than was asked, so the loop goes on from
// what it has; a file that has become shorter ends with no result and not with a part padded with
// zeros.
std::optional<std::string> ReadPart(const std::string& path, int64_t offset, int64_t length) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string data(static_cast<size_t>(length), '\0');
  size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::pread(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  ::close(fd);
  if (done != data.size()) return std::nullopt;
  return data;
}

// The file has to exist with the size last recorded, because the part offsets and the chunk count
// are computed from that size.
bool FileThere(const UploadItem& item) {
  std::error_code ec;
  const auto size = fs::file_size(item.localPath, ec);
  return !ec && static_cast<int64_t>(size) == item.fileSize;
}

}  // namespace

UploadEngine::UploadEngine(Options options, UploadEvents* events)
    : options_(std::move(options)), events_(events), records_(options_.recordsFolder) {
  // Stands in when no events are given, so the calls further down need no null check.
  static UploadEvents silent;
  if (!events_) events_ = &silent;
  for (UploadItem& item : records_.Load()) {
    // An item recorded as running was cut off with the engine that ran it. No worker holds it now,
    // so it is queued again.
    if (item.state == UploadState::kRunning) item.state = UploadState::kWaiting;
    items_[item.id] = item;
  }
  // Started last, because Run uses the loaded items at once.
  worker_ = std::thread([this] { util::RunGuarded("cloud upload", [this] { Run(); }); });
}

UploadEngine::~UploadEngine() { Stop(); }

// Can be called again, as the destructor does: after the first join the thread is no longer
// joinable.
void UploadEngine::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // SendParts sets and clears this pointer under the same lock, and clears it before the request
    // goes out of scope, so a pointer seen here is still valid.
    if (inFlight_) inFlight_->cancel = true;
  }
  cv_.notify_all();
  if (worker_.joinable()) worker_.join();
}

// Returns -1 for a file that is missing, empty or cannot be opened. An unfinished item with the
// same path keeps its id and is queued again, and the package name given here is then not used. A
// finished one does not count, so the same path can be uploaded anew.
int64_t UploadEngine::Add(const std::string& localPath, const std::string& packageName) {
  std::error_code ec;
  const auto size = fs::file_size(localPath, ec);
  if (ec || size == 0) return -1;
  // The size can be read without the right to read the content; opening the file shows whether
  // that right is there.
  const int fd = ::open(localPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  ::close(fd);
  std::unique_lock lock(mutex_);
  for (auto& [id, item] : items_)
    if (item.localPath == localPath && item.state != UploadState::kFinished) {
      // The worker has its own copy of the current item and writes it back through Update, so
      // state set here would be overwritten.
      if (current_ != id) {
        item.state = UploadState::kWaiting;
        item.fileSize = static_cast<int64_t>(size);
        item.checked = false;  // the file may have changed since
      }
      item.failureCode = 0;
      records_.Save(item);
      lock.unlock();
      cv_.notify_all();
      return id;
    }
  UploadItem item;
  item.id = records_.NewId();
  item.localPath = localPath;
  item.fileName = fs::path(localPath).filename().string();
  item.fileSize = static_cast<int64_t>(size);
  item.packageName = packageName;
  items_[item.id] = item;
  records_.Save(item);
  lock.unlock();
  cv_.notify_all();
  return item.id;
}

// Removes finished items from the list and the records only; nothing is queued for deletion at the
// service. The check for an empty digest keeps it from matching items stored without one.
int UploadEngine::ForgetFinished(const std::string& md5) {
  if (md5.empty()) return 0;
  std::lock_guard lock(mutex_);
  int forgotten = 0;
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->second.state == UploadState::kFinished && it->second.md5 == md5) {
      records_.Remove(it->first);
      it = items_.erase(it);
      ++forgotten;
    } else {
      ++it;
    }
  }
  return forgotten;
}

bool UploadEngine::Pause(int64_t id) {
  std::lock_guard lock(mutex_);
  auto it = items_.find(id);
  if (it == items_.end() || it->second.state == UploadState::kFinished) return false;
  if (current_ == id) {
    // The worker stores the paused state later, in EndInterrupted, so the item can still show as
    // running after this returns true.
    interrupt_ = Interrupt::kPause;
    if (inFlight_) inFlight_->cancel = true;
    cv_.notify_all();
    return true;
  }
  it->second.state = UploadState::kPaused;
  records_.Save(it->second);
  return true;
}

bool UploadEngine::Continue(int64_t id) {
  std::unique_lock lock(mutex_);
  auto it = items_.find(id);
  if (it == items_.end()) return false;
  UploadItem& item = it->second;
  // The worker has not acted on the pause yet, so it is simply taken back. If the request was
  // cancelled already, SendParts sees a failed part without an interrupt, which costs one try.
  if (current_ == id && interrupt_ == Interrupt::kPause) {
    interrupt_ = Interrupt::kNone;
    return true;
  }
  // An item that is already waiting or running counts as continued; a finished one gives false.
  if (item.state != UploadState::kPaused && item.state != UploadState::kFailed && item.state != UploadState::kMissing)
    return item.state == UploadState::kWaiting || item.state == UploadState::kRunning;
  item.state = UploadState::kWaiting;
  item.failureCode = 0;
  records_.Save(item);
  lock.unlock();
  cv_.notify_all();
  return true;
}

bool UploadEngine::Delete(int64_t id) {
  std::unique_lock lock(mutex_);
  auto it = items_.find(id);
  if (it == items_.end()) return false;
  if (current_ == id) {
    // Only marked here, since the worker is still using the item; EndInterrupted removes it.
    interrupt_ = Interrupt::kDelete;
    if (inFlight_) inFlight_->cancel = true;
  } else {
    // An unfinished upload that has an id at the service is queued for deletion there. A finished
    // file stays on the cloud disk and only its entry goes.
    if (it->second.cloudFileId > 0 && it->second.state != UploadState::kFinished)
      deletions_.push_back(it->second.cloudFileId);
    records_.Remove(id);
    items_.erase(it);
  }
  lock.unlock();
  cv_.notify_all();
  return true;
}

std::vector<UploadItem> UploadEngine::Items() const {
  std::lock_guard lock(mutex_);
  std::vector<UploadItem> out;
  for (const auto& [id, item] : items_) out.push_back(item);
  return out;
}

std::optional<UploadItem> UploadEngine::Item(int64_t id) const {
  std::lock_guard lock(mutex_);
  auto it = items_.find(id);
  if (it == items_.end()) return std::nullopt;
  return it->second;
}

void UploadEngine::Run() {
  // The parts of a file go over one kept connection, not a new TLS handshake each.
  util::TransferShareScope share;
  for (;;) {
    int64_t next = 0;
    {
      std::unique_lock lock(mutex_);
      // The predicate looks at the shared state itself, so work queued before the wait began is
      // not missed.
      cv_.wait(lock, [&] {
        if (stopping_ || !deletions_.empty()) return true;
        for (const auto& [id, item] : items_)
          if (item.state == UploadState::kWaiting) return true;
        return false;
      });
      if (stopping_) return;
      // Deletions go before uploads: while some are pending, `next` stays 0 and the branch below
      // sends them.
      if (deletions_.empty()) {
        for (auto& [id, item] : items_)
          if (item.state == UploadState::kWaiting) {
            next = id;
            item.state = UploadState::kRunning;
            records_.Save(item);
            break;
          }
        // Set under the same lock as the running state, so a Pause or Delete that follows finds
        // this item current. Clearing the interrupt here keeps an old one from hitting the new
        // item.
        current_ = next;
        interrupt_ = Interrupt::kNone;
      }
    }
    if (next == 0) {
      RunDeletions();
      continue;
    }
    Process(next);
    std::lock_guard lock(mutex_);
    current_ = 0;
    interrupt_ = Interrupt::kNone;
  }
}

void UploadEngine::RunDeletions() {
  std::vector<int64_t> ids;
  {
    // The ids are taken out under the lock and sent without it, so callers are not held up by the
    // requests.
    std::lock_guard lock(mutex_);
    ids.assign(deletions_.begin(), deletions_.end());
    deletions_.clear();
  }
  std::string text;
  // The ids 5 and 8 become "5,8", and both requests below get the same list.
  for (int64_t id : ids) text += (text.empty() ? "" : ",") + std::to_string(id);
  if (text.empty()) return;
  YXLOG(2, "ids = %s", text.c_str());
  for (int type : {kReqPanFileDelete, kReqPanUploadLogDelete}) {
    OPERATION_DATA r(nullptr);
    r.requestType = type;
    r.AddParam("ids", text);
    CServiceDataManage::Instance()->SyncReq(&r);
  }
}

// The caller holds mutex_; Interrupted is the form that takes the lock itself.
bool UploadEngine::InterruptedLocked() const { return stopping_ || interrupt_ != Interrupt::kNone; }

bool UploadEngine::Interrupted() const {
  std::lock_guard lock(mutex_);
  return InterruptedLocked();
}

// True once the full time has passed, false as soon as the worker is interrupted. Pause, Delete
// and Stop notify cv_, which cuts the wait short.
bool UploadEngine::Rest(int ms) {
  std::unique_lock lock(mutex_);
  return !cv_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return InterruptedLocked(); });
}

void UploadEngine::Update(const UploadItem& item) {
  std::lock_guard lock(mutex_);
  auto it = items_.find(item.id);
  // An item that has left the list is not written back, as that would bring it back.
  if (it == items_.end()) return;
  it->second = item;
  records_.Save(item);
}

void UploadEngine::Fail(UploadItem& item, UploadState state, int code) {
  item.state = state;
  item.failureCode = code;
  Update(item);
  YXLOG(3, "upload %lld failed, %d", static_cast<long long>(item.id), code);
  // Raised after Update has released the lock, so a handler can call back into the engine without
  // a deadlock.
  events_->OnFailed(item.id, code);
}

void UploadEngine::EndInterrupted(UploadItem& item) {
  std::unique_lock lock(mutex_);
  auto it = items_.find(item.id);
  if (it == items_.end()) return;
  if (interrupt_ == Interrupt::kDelete) {
    // The service may already hold parts under this id, so it is queued for RunDeletions.
    if (item.cloudFileId > 0) deletions_.push_back(item.cloudFileId);
    records_.Remove(item.id);
    items_.erase(it);
    YXLOG(1, "delete %lld", static_cast<long long>(item.id));
    return;
  }
  // A pause keeps the item paused; a stopping engine leaves it queued for the next start. The item is
  // no longer the current one from here, so a Continue seen after this queues it again.
  item.state = interrupt_ == Interrupt::kPause ? UploadState::kPaused : UploadState::kWaiting;
  it->second = item;
  records_.Save(item);
  current_ = 0;
  interrupt_ = Interrupt::kNone;
}

// Takes one item from the check of its local file to its end state. Failed and dropped steps need
// nothing in the switch, because they have stored their outcome and raised their event already.
void UploadEngine::Process(int64_t id) {
  std::optional<UploadItem> found = Item(id);
  if (!found) return;
  UploadItem item = *found;
  if (item.localPath.empty() || item.fileSize <= 0 || !FileThere(item))
    return Fail(item, UploadState::kMissing, kFailLocalFile);
  Plan plan;
  // An item checked on an earlier pass, such as one paused while its parts were going out, is not
  // hashed again.
  Step step = item.checked ? Step::kOk : CheckFile(item);
  if (step == Step::kOk) step = ChooseServer(item);
  if (step == Step::kOk && !item.isPad) step = CheckRoom(item);
  if (step == Step::kOk) step = SpeedUpload(item, plan);
  if (step == Step::kOk) {
    // Looked at again, because the file may have been moved or changed while it was hashed and the
    // requests ran.
    if (!FileThere(item)) return Fail(item, UploadState::kMissing, kFailLocalFile);
    step = SendParts(item, plan);
  }
  switch (step) {
    case Step::kFinished:
      item.state = UploadState::kFinished;
      // A file the service already holds finishes without a part sent, so the count is set to the
      // full size here.
      item.sentBytes = item.fileSize;
      item.failureCode = 0;
      Update(item);
      events_->OnFinished(item);
      break;
    case Step::kInterrupted: EndInterrupted(item); break;
    default: break;
  }
}

// Runs on the worker: a large file's digests take seconds, which no window waits for.
UploadEngine::Step UploadEngine::CheckFile(UploadItem& item) {
  const auto digests = DigestFile(item.localPath, [this] { return Interrupted(); });
  if (!digests) {
    // No digests can mean an interrupt or an unreadable file. The interrupt is asked first, so a
    // pause is not reported as a missing file.
    if (Interrupted()) return Step::kInterrupted;
    Fail(item, UploadState::kMissing, kFailLocalFile);
    return Step::kFailed;
  }
  if (digests->size <= 0) {
    Fail(item, UploadState::kMissing, kFailLocalFile);
    return Step::kFailed;
  }
  if (!item.md5.empty() && (item.md5 != digests->md5 || item.sha != digests->sha1 || item.fileSize != digests->size)) {
    // Other bytes under the same name: an upload of its own.
    item.cloudFileId = 0;
    item.sentBytes = 0;
    // An empty server makes ChooseServer pick again.
    item.uploadServer.clear();
  }
  item.fileSize = digests->size;
  item.md5 = digests->md5;
  item.sha = digests->sha1;
  const std::wstring path = ::Utf8ToWide(item.localPath);
  if (item.packageName.empty() && CommonUtil::GetFileKind(path) == 1) {
    std::wstring label;
    std::string package, versionCode, versionName;
    // When the package cannot be read, the item keeps its file name and its empty package name.
    // With the label "Notes" the upload is named "Notes.apk".
    if (CommonUtil::PareseApkInfo(label, package, versionCode, versionName, path) == 0 && !package.empty()) {
      item.packageName = package;
      if (!label.empty()) item.fileName = W2U(label) + ".apk";
    }
  }
  item.checked = true;
  int64_t sameAs = 0;
  {
    std::lock_guard lock(mutex_);
    auto it = items_.find(item.id);
    if (it == items_.end()) return Step::kInterrupted;
    // Both digests have to match. Finished items are passed over, so a file can be sent again
    // after its earlier upload ended.
    for (const auto& [id, other] : items_)
      if (id != item.id && other.state != UploadState::kFinished && other.md5 == item.md5 && other.sha == item.sha) {
        sameAs = id;
        break;
      }
    if (sameAs != 0) {
      records_.Remove(item.id);
      items_.erase(it);
      current_ = 0;
      interrupt_ = Interrupt::kNone;
    } else {
      it->second = item;
      records_.Save(item);
    }
  }
  if (sameAs != 0) {
    YXLOG(1, "same file as %lld, %lld dropped", static_cast<long long>(sameAs), static_cast<long long>(item.id));
    events_->OnDropped(item.id, sameAs);
    return Step::kDropped;
  }
  events_->OnChecked(item);
  return Step::kOk;
}

UploadEngine::Step UploadEngine::ChooseServer(UploadItem& item) {
  // An item that already has a server keeps it, so a continued upload goes back to the place where
  // it began.
  if (!item.uploadServer.empty()) return Step::kOk;
  CloudDiskEntrance entrance = CDataManager::Instance()->GetCloudDiskEntrance();
  if (entrance.idcList.empty()) {
    OPERATION_DATA r(nullptr);
    r.requestType = kReqPanConfig;
    r.result = &entrance;
    CServiceDataManage::Instance()->SyncReq(&r);
  }
  const CloudDiskIdc* chosen = nullptr;
  for (const CloudDiskIdc& idc : entrance.idcList)
    if (idc.idcCode == entrance.idcCode) {
      chosen = &idc;
      break;
    }
  // Without an entry for the preferred code, the first of the list is taken.
  if (!chosen && !entrance.idcList.empty()) chosen = &entrance.idcList.front();
  if (!chosen || chosen->uploadServer.empty()) {
    Fail(item, UploadState::kFailed, kFailNoServer);
    return Step::kFailed;
  }
  item.uploadServer = chosen->uploadServer;
  item.idcCode = chosen->idcCode;
  item.idcId = chosen->idcId;
  Update(item);
  return Step::kOk;
}

// Failed requests and replies without the flag are tried again, up to options_.tries in all, with
// a rest between. A clear refusal fails the item at once.
UploadEngine::Step UploadEngine::CheckRoom(const UploadItem& item) {
  for (int tryNo = 0; tryNo < options_.tries; ++tryNo) {
    if (tryNo > 0 && !Rest(options_.retryDelayMs)) return Step::kInterrupted;
    OPERATION_DATA r(nullptr);
    r.requestType = kReqCheckPanUpload;
    r.AddParam("fileSize", std::to_string(item.fileSize));
    if (CServiceDataManage::Instance()->SyncReq(&r) != 0) {
      YXLOG(3, "error, code = %d", r.resultCode);
      continue;
    }
    const Json::Value data = ReplyData(r);
    const Json::Value& flag = util::json::Member(data, "successFlag");
    if (!flag.isString()) {
      YXLOG(3, "data error, %s", r.response.c_str());
      continue;
    }
    if (flag.asString() == "1") return Step::kOk;
    YXLOG(3, "error, memory is not enough");
    // Fail writes the state into the item it is given, and this one is const; the stored item is
    // found by its id.
    UploadItem copy = item;
    Fail(copy, UploadState::kFailed, kFailNoRoom);
    return Step::kFailed;
  }
  // An interrupt during the last try comes before the failure, so a paused item is not recorded as
  // failed.
  if (Interrupted()) return Step::kInterrupted;
  UploadItem copy = item;
  Fail(copy, UploadState::kFailed, kFailRequests);
  return Step::kFailed;
}

// Announces the file by digests and size before any content is sent. Two answers end the upload
// here, the code kCodeHeld and an uploadCode of 0; otherwise the reply fills the plan that
// SendParts follows.
UploadEngine::Step UploadEngine::SpeedUpload(UploadItem& item, Plan& plan) {
  // Made once before the loop, so repeated tries carry the same number.
  item.batchNo = CommonUtil::MakePanBatchNo();
  for (int tryNo = 0; tryNo < options_.tries; ++tryNo) {
    if (tryNo > 0 && !Rest(options_.retryDelayMs)) return Step::kInterrupted;
    OPERATION_DATA r(nullptr);
    r.requestType = kReqPanSpeedUpload;
    r.AddParam("fileName", item.fileName);
    r.AddParam("md5", item.md5);
    r.AddParam("sha", item.sha);
    r.AddParam("chunkSize", std::to_string(options_.chunkSize));
    r.AddParam("fileSize", std::to_string(item.fileSize));
    r.AddParam("batchNo", item.batchNo);
    r.AddParam("idcCode", item.idcCode);
    r.AddParam("packageName", item.packageName);
    r.AddParam("type", "0");
    const int code = CServiceDataManage::Instance()->SyncReq(&r);
    const Json::Value data = ReplyData(r);
    if (code == kCodeHeld) {
      item.cloudFileId = util::json::Int64OrTextOf(util::json::Member(data, "userPanUploadId"), item.cloudFileId);
      return Step::kFinished;
    }
    if (code != 0) {
      YXLOG(3, "data error, %d, %s", code, r.message.c_str());
      continue;
    }
    using util::json::Int64OrTextOf;
    using util::json::Member;
    plan.uploadId = Int64OrTextOf(Member(data, "userPanUploadId"));
    plan.chunkSize = Int64OrTextOf(Member(data, "chunkSize"));
    plan.chunkNum = Int64OrTextOf(Member(data, "chunkNum"));
    plan.objectName = util::json::String(data, "objectName");
    plan.ossUploadId = util::json::String(data, "ossUploadId");
    plan.held.clear();
    for (const Json::Value& part : Member(data, "exitPartList")) plan.held.push_back(util::json::Int64OrTextOf(part));
    // Sorted, so that FirstMissingPart gets the numbers in rising order whatever order the reply
    // had.
    std::sort(plan.held.begin(), plan.held.end());
    const Json::Value& uploadCode = Member(data, "uploadCode");
    item.cloudFileId = plan.uploadId;
    if (uploadCode.isIntegral() && uploadCode.asInt64() == 0) return Step::kFinished;
    // The chunk count has to be the file size divided by the service's chunk size, rounded up, or
    // the offsets would not cover the file. For 25 bytes in chunks of 10 that is (25 + 9) / 10 =
    // 3.
    if (plan.uploadId <= 0 || plan.chunkSize <= 0 || plan.chunkNum <= 0 ||
        plan.chunkNum != (item.fileSize + plan.chunkSize - 1) / plan.chunkSize) {
      YXLOG(3, "data error, %s", r.response.c_str());
      continue;
    }
    // Saves the cloud id before the first part goes out, so a later Delete can name the upload to
    // the service.
    Update(item);
    return Step::kOk;
  }
  if (Interrupted()) return Step::kInterrupted;
  Fail(item, UploadState::kFailed, kFailRequests);
  return Step::kFailed;
}

// Sends the parts in order from the first missing one, reading each from the file just before it
// goes, so only one part is held in memory here.
UploadEngine::Step UploadEngine::SendParts(UploadItem& item, const Plan& plan) {
  const int64_t first = FirstMissingPart(plan.held);
  const int64_t started = NowMs();
  int triesLeft = options_.tries;
  for (int64_t n = first; n <= plan.chunkNum;) {
    {
      std::lock_guard lock(mutex_);
      if (InterruptedLocked()) return Step::kInterrupted;
    }
    // Parts count from 1. With 25 bytes in chunks of 10, part 3 starts at 20, has the length 5 and
    // carries finish=1, since 20 + 10 reaches the end.
    const int64_t offset = (n - 1) * plan.chunkSize;
    const int64_t length = std::min(plan.chunkSize, item.fileSize - offset);
    auto data = ReadPart(item.localPath, offset, length);
    if (!data) {
      Fail(item, UploadState::kMissing, kFailLocalFile);
      return Step::kFailed;
    }
    std::map<std::string, std::string> fields = {
        {"start", std::to_string(offset)},
        {"finish", offset + plan.chunkSize >= item.fileSize ? "1" : "0"},
        {"userPanUploadId", std::to_string(plan.uploadId)},
        {"fileName", item.fileName},
        {"md5", item.md5},
        {"sha", item.sha},
        {"idcCode", item.idcCode},
        {"chunkSize", std::to_string(plan.chunkSize)},
        {"chunkNum", std::to_string(plan.chunkNum)},
        {"partNumber", std::to_string(n)},
        {"fileSize", std::to_string(item.fileSize)},
        {"batchNo", item.batchNo},
        {"objectName", plan.objectName},
        {"packageName", item.packageName},
        {"ossUploadId", plan.ossUploadId},
    };
    HttpUploadRequest request;
    {
      // The check and the publishing of the request share one lock: an interrupt that came before
      // is seen here, and one that comes after finds the request to cancel.
      std::lock_guard lock(mutex_);
      if (InterruptedLocked()) return Step::kInterrupted;
      inFlight_ = &request;
    }
    bool done = false;
    std::string reply;
    const int rc = request.UploadFile(done, reply, item.uploadServer + kPartPath, fields, item.fileName, *data,
                                      options_.maxSendSpeed);
    {
      std::lock_guard lock(mutex_);
      inFlight_ = nullptr;
      // Tested before the result, so a request cancelled by a pause does not count as a failed
      // part.
      if (InterruptedLocked()) return Step::kInterrupted;
    }
    if (rc == 0) {
      item.sentBytes = offset + length;
      Update(item);
      events_->OnPartSent(item.id, n);
      // Only bytes sent in this run count towards the speed. When sending resumes at part 4 in
      // chunks of 10, the first 30 bytes are left out.
      const int64_t sentNow = item.sentBytes - (first - 1) * plan.chunkSize;
      events_->OnProgress(item.id, PercentOfParts(n, plan.chunkNum), BytesPerSecond(sentNow, NowMs() - started));
      if (done) return Step::kFinished;
      // The tries are counted per part: each success restores the full number.
      triesLeft = options_.tries;
      ++n;
      continue;
    }
    YXLOG(3, "part %lld of %lld failed, %d", static_cast<long long>(n), static_cast<long long>(item.id), rc);
    if (--triesLeft <= 0) {
      Fail(item, UploadState::kFailed, kFailChunks);
      return Step::kFailed;
    }
    // The part number has not moved, so the same part is read and sent again after the rest.
    if (!Rest(options_.retryDelayMs)) return Step::kInterrupted;
  }
  // Every part went and none finished the file: the service refused the last one.
  Fail(item, UploadState::kFailed, kFailChunks);
  return Step::kFailed;
}

}  // namespace cloud

/*
 * Keeps the uploads and pushes to pads in memory and works out their progress from the time passed
 * when asked, with no timer or background work. An upload starts in BeginUpload, takes its parts
 * in order through PutPart and is handed to the receiver once its digests match; PushGroup hands a
 * file to several pads at once. Both record the md5 for the pad, so BeginUpload can tell that a
 * file is already there. One mutex guards the shared maps and is released before part files are
 * written and before the receiver is called.
 */
#include "demoservice/pad_uploads.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace zu::demo {
namespace {

// Writes the high half of each byte first, in lower case: 0x3f gives "3f". The digest comparison
// in PutPart relies on the lower case.
std::string Hex(const unsigned char* data, unsigned length) {
  static const char* kDigits = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < length; ++i) {
    out += kDigits[data[i] >> 4];
    out += kDigits[data[i] & 15];
  }
  return out;
}

// Only the part after the last dot counts, in any case: "Game.APK" is a package, "game.apk.txt"
// and plain "apk" are not.
bool IsAppPackage(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = name.substr(dot + 1);
  for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "apk" || ext == "xapk" || ext == "aab";
}

}  // namespace

// Digests taken as the parts arrive in order, so the last part is checked without reading the file again.
struct PadUploadDesk::Hashing {
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5{EVP_MD_CTX_new(), EVP_MD_CTX_free};
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> sha{EVP_MD_CTX_new(), EVP_MD_CTX_free};
  // Keeps file writes and digest updates of one upload apart from each other without holding the
  // desk's own mutex during disk work.
  std::mutex mutex;
  Hashing() {
    EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr);
    EVP_DigestInit_ex(sha.get(), EVP_sha1(), nullptr);
  }
};

// A steady clock plus the time added by Advance. Its zero is not a calendar date, so only
// differences between two readings mean anything. It takes no lock, so methods that hold mutex_
// can call it.
int64_t PadUploadDesk::NowMs() const {
  const auto now = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration_cast<std::chrono::milliseconds>(now).count() + advancedMs_.load();
}

// Moves every upload and push forward at once, since their states are computed from this clock on
// each request.
void PadUploadDesk::Advance(int64_t ms) { advancedMs_ += ms; }

void PadUploadDesk::RefusePad(int64_t padId) {
  std::lock_guard lock(mutex_);
  refusedPads_.insert(padId);
}

void PadUploadDesk::RefuseGroups(bool refuse) {
  std::lock_guard lock(mutex_);
  refuseGroups_ = refuse;
}

// Such a pad still accepts files. Its installs end in "39" instead of "38", and its pushes end in
// status 2 and are never listed as arrived.
void PadUploadDesk::FailPad(int64_t padId) {
  std::lock_guard lock(mutex_);
  failingPads_.insert(padId);
}

void PadUploadDesk::SetDeliver(std::function<void(const PadDelivery&)> deliver) {
  std::lock_guard lock(mutex_);
  deliver_ = std::move(deliver);
}

// Returns nothing when the pad already has the file; otherwise a copy of the new upload, with its
// id and local path filled in.
std::optional<PadUploadDesk::Upload> PadUploadDesk::BeginUpload(Upload upload, const std::string& workDir) {
  std::lock_guard lock(mutex_);
  upload.id = nextId_++;
  // Only the md5 decides, so the same bytes under another name or folder count as held.
  const bool held = padFiles_[upload.padId].count(upload.md5) > 0;
  if (held) {
    upload.held = true;
    // Four steps back gives StepOf a 4, beyond the steps 0 to 2 that UploadStatus treats as under
    // way.
    upload.doneMs = NowMs() - 4 * kStepMs;  // already final
    uploads_[upload.id] = upload;
    return std::nullopt;
  }
  const auto folder = std::filesystem::path(workDir) / "pad-uploads";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // Named by the id, so uploads with equal file names do not share a file.
  upload.localPath = (folder / std::to_string(upload.id)).string();
  uploads_[upload.id] = upload;
  hashing_[upload.id] = std::make_shared<Hashing>();
  return upload;
}

// Works in three stages: claims the byte range under mutex_, writes and hashes under the upload's
// own mutex, then takes mutex_ again to settle the result. Other uploads can go on while this one
// writes.
PadUploadDesk::PartResult PadUploadDesk::PutPart(int64_t userId, int64_t uploadId, int64_t padId, int64_t start,
                                                 bool finish, const std::string& data) {
  PartResult result;
  Upload upload;
  std::shared_ptr<Hashing> hashing;
  {
    std::lock_guard lock(mutex_);
    auto it = uploads_.find(uploadId);
    if (it == uploads_.end() || it->second.userId != userId || it->second.padId != padId || it->second.held) {
      result.error = "no such upload";
      return result;
    }
    if (it->second.doneMs >= 0) {
      result.error = "upload already complete";
      return result;
    }
    // Parts must join without gap or overlap: after a first part of 1048576 bytes only that start
    // is accepted. The digests depend on this, as they are fed in order.
    if (start != it->second.received) {
      result.error = "part out of order";
      return result;
    }
    if (data.empty() || static_cast<int64_t>(data.size()) > kMaxPartSize) {
      result.error = "bad part size";
      return result;
    }
    // Claimed before the write, so a second sender of the same offset is refused as out of order.
    it->second.received += static_cast<int64_t>(data.size());
    // A copy, because the entry may change or be erased once the lock is gone. The shared pointer
    // below likewise keeps the digests alive if the map drops them.
    upload = it->second;
    hashing = hashing_[uploadId];
  }
  bool written = false;
  {
    std::lock_guard lock(hashing->mutex);
    // Opened without truncation, so the earlier parts stay in the file.
    const int fd = ::open(upload.localPath.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0) {
      size_t done = 0;
      // pwrite may take fewer bytes than given, so the loop goes on from start + done until all
      // are written or a call fails.
      while (done < data.size()) {
        const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(start + done));
        if (n <= 0) break;
        done += static_cast<size_t>(n);
      }
      // close can report a write error that came late, so its result counts too.
      written = ::close(fd) == 0 && done == data.size();
    }
    // Hashed only after a complete write, so a part that failed and is sent again is not counted
    // twice.
    if (written) {
      EVP_DigestUpdate(hashing->md5.get(), data.data(), data.size());
      EVP_DigestUpdate(hashing->sha.get(), data.data(), data.size());
    }
  }
  std::unique_lock lock(mutex_);
  // Looked up again, since the entry may have been erased while the lock was free.
  auto it = uploads_.find(uploadId);
  if (it == uploads_.end()) {
    result.error = "no such upload";
    return result;
  }
  if (!written) {
    // Gives the claim back, so the sender can repeat the part from the same start.
    it->second.received = start;
    result.error = "write failed";
    return result;
  }
  if (!finish) return result;
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  // No more bytes can be added after this, which is why the digests are dropped from the map just
  // below, whether they match or not.
  EVP_DigestFinal_ex(hashing->md5.get(), out, &length);
  const std::string md5 = Hex(out, length);
  EVP_DigestFinal_ex(hashing->sha.get(), out, &length);
  const std::string sha = Hex(out, length);
  hashing_.erase(uploadId);
  if (md5 != it->second.md5 || sha != it->second.sha) {
    // The file is refused whole; a new upload starts over.
    uploads_.erase(it);
    lock.unlock();
    std::remove(upload.localPath.c_str());
    result.error = "digests differ";
    return result;
  }
  // Starts the walk through the states in UploadStatus. Together with the md5 recorded next, it
  // makes a later upload of the same bytes count as held.
  it->second.doneMs = NowMs();
  padFiles_[padId].insert(md5);
  PadDelivery delivery{padId,
                       it->second.padCode,
                       it->second.fileName,
                       it->second.padPath,
                       upload.localPath,
                       md5,
                       it->second.autoInstall && IsAppPackage(it->second.fileName)};
  // Copied under the lock and called after it, so a slow receiver does not hold up the desk and
  // one that calls back into it does not deadlock.
  auto deliver = deliver_;
  lock.unlock();
  // Kept for the pads' side to take; with nobody taking it the bytes have nowhere to go.
  if (deliver)
    deliver(delivery);
  else
    std::remove(upload.localPath.c_str());
  result.done = true;
  return result;
}

// Whole steps only: 2.5 steps give 2. A start later than now gives 0.
int PadUploadDesk::StepOf(int64_t doneMs, int64_t now) const {
  return static_cast<int>(std::max<int64_t>(0, (now - doneMs) / kStepMs));
}

std::optional<std::string> PadUploadDesk::UploadStatus(int64_t userId, int64_t uploadId) {
  std::lock_guard lock(mutex_);
  auto it = uploads_.find(uploadId);
  if (it == uploads_.end() || it->second.userId != userId) return std::nullopt;
  const Upload& u = it->second;
  if (u.doneMs < 0) return std::string("11");
  const bool install = u.autoInstall && IsAppPackage(u.fileName);
  // With an install the states run "18", "20", "30" and then "38" or "39"; without one they end at
  // "28" from the second step on.
  switch (StepOf(u.doneMs, NowMs())) {
    case 0: return std::string("18");
    case 1: return std::string("20");
    case 2: return std::string(install ? "30" : "28");
    default:
      if (!install) return std::string("28");
      return std::string(failingPads_.count(u.padId) ? "39" : "38");
  }
}

std::optional<PadUploadDesk::Upload> PadUploadDesk::FindUpload(int64_t userId, int64_t uploadId) const {
  std::lock_guard lock(mutex_);
  auto it = uploads_.find(uploadId);
  if (it == uploads_.end() || it->second.userId != userId) return std::nullopt;
  return it->second;
}

// Returns nothing if the group as a whole is refused, and otherwise the pads that were refused,
// which is an empty list when all took the file.
std::optional<std::vector<int64_t>> PadUploadDesk::PushGroup(const std::vector<Push>& pads,
                                                             const std::string& localPath) {
  std::vector<PadDelivery> deliveries;
  std::vector<int64_t> refused;
  std::function<void(const PadDelivery&)> deliver;
  {
    std::lock_guard lock(mutex_);
    if (refuseGroups_ || pads.empty() || static_cast<int>(pads.size()) > kMaxGroup) return std::nullopt;
    for (Push p : pads) {
      if (refusedPads_.count(p.padId)) {
        refused.push_back(p.padId);
        continue;
      }
      p.uploadId = nextId_++;
      p.createMs = NowMs();
      // The key holds the user too, so equal batch numbers of two users stay apart. Another push
      // with the same number adds to the batch.
      batches_[{p.userId, p.batchNo}].push_back(p);
      ++pushCount_;
      // The file counts as held from the moment of the push, before its log reports it as arrived.
      padFiles_[p.padId].insert(p.md5);
      deliveries.push_back(
          {p.padId, p.padCode, p.fileName, p.padPath, localPath, p.md5, p.autoInstall && IsAppPackage(p.fileName)});
    }
    deliver = deliver_;
  }
  // All deliveries name the same local file. Unlike in PutPart it is left in place when there is
  // no receiver, as it belongs to the cloud disk.
  if (deliver)
    for (const auto& d : deliveries) deliver(d);
  return refused;
}

std::vector<std::pair<PadUploadDesk::Push, int>> PadUploadDesk::Batch(int64_t userId, const std::string& batchNo) {
  std::lock_guard lock(mutex_);
  std::vector<std::pair<Push, int>> out;
  auto it = batches_.find({userId, batchNo});
  if (it == batches_.end()) return out;
  const int64_t now = NowMs();
  for (const Push& p : it->second) {
    // 3 is under way; after two steps it becomes 1 for done, or 2 on a pad set to fail.
    int status = 3;
    if (StepOf(p.createMs, now) >= 2) status = failingPads_.count(p.padId) ? 2 : 1;
    out.emplace_back(p, status);
  }
  return out;
}

// Merges finished uploads, which arrive at their last part, with pushes, which arrive two steps
// after they were made. An empty set of pads gives an empty list.
std::vector<PadUploadDesk::ArrivedFile> PadUploadDesk::ArrivedFiles(int64_t userId,
                                                                    const std::set<int64_t>& padIds) const {
  std::lock_guard lock(mutex_);
  std::vector<ArrivedFile> out;
  for (const auto& [id, u] : uploads_)
    if (u.userId == userId && padIds.count(u.padId) && u.doneMs >= 0)
      out.push_back({u.padId, u.fileName, u.received, u.doneMs, u.padPath});
  // A push arrives when its log says installed (status 1).
  const int64_t now = NowMs();
  for (const auto& [key, pushes] : batches_) {
    if (key.first != userId) continue;
    for (const Push& p : pushes)
      if (padIds.count(p.padId) && StepOf(p.createMs, now) >= 2 && !failingPads_.count(p.padId))
        out.push_back({p.padId, p.fileName, p.fileSize, p.createMs + 2 * kStepMs, p.padPath});
  }
  // Stable, so files with the same arrival time keep their order, uploads before pushes.
  std::stable_sort(out.begin(), out.end(),
                   [](const ArrivedFile& a, const ArrivedFile& b) { return a.arrivedMs > b.arrivedMs; });
  return out;
}

// Counts accepted pushes, one for each pad; refused pads are not in it.
int64_t PadUploadDesk::PushCount() const {
  std::lock_guard lock(mutex_);
  return pushCount_;
}

}  // namespace zu::demo

// The demo service's cloud disks: parts written at their offsets into one file per upload, the digests
// checked once the last part is there, finished files moved to the user's folder.
#include "cloud_disk_store.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>

#include "crypto.h"

namespace zu::demo {
namespace {

namespace fs = std::filesystem;

// Keeps each user's finished files and open uploads in maps, with the bytes in one file per upload
// on disk. BeginUpload either copies content that some user already holds, resumes a matching
// upload or opens a new one. PutPart then writes parts in any order, and the one that fills the
// last gap triggers DigestFile and the move from the uploads folder to the files folder. Public
// methods that touch the maps hold mutex_ throughout, file work included, so the index and the
// folders change together.
std::string Lower(std::string text) {
  // tolower is defined only for unsigned char values and EOF, so the lambda takes its argument as
  // unsigned char; a plain char may be negative.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The length counts hex characters, two for each byte: 32 for MD5 and 40 for SHA-1.
bool IsHex(const std::string& text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

// The high half of the byte comes first, so 0xa5 gives "a5". The digits are lower case to compare
// equal with the digests BeginUpload has lowered.
std::string Hex(const unsigned char* bytes, unsigned length) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned i = 0; i < length; ++i) {
    out += digits[bytes[i] >> 4];
    out += digits[bytes[i] & 15];
  }
  return out;
}

bool WriteAt(const std::string& path, int64_t offset, const std::string& data) {
  // There is no O_TRUNC here, because each part opens the file anew and truncating would wipe the
  // parts written before. Writing part 3 before part 2 just leaves a gap to be filled.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  size_t done = 0;
  // pwrite may take fewer bytes than asked, so the loop goes on from where it stopped.
  while (done < data.size()) {
    const ssize_t n = ::pwrite(fd, data.data() + done, data.size() - done, static_cast<off_t>(offset + done));
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  // close stands first so that the descriptor is closed even after a short write; its failure
  // counts as a failed write too.
  return ::close(fd) == 0 && done == data.size();
}

}  // namespace

std::optional<FileDigests> DigestFile(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> md5(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> sha(EVP_MD_CTX_new(), EVP_MD_CTX_free);
  // The null checks come first, so a context that could not be allocated is never initialised.
  bool ok = md5 && sha && EVP_DigestInit_ex(md5.get(), EVP_md5(), nullptr) == 1 &&
            EVP_DigestInit_ex(sha.get(), EVP_sha1(), nullptr) == 1;
  // A fixed buffer of 1 MiB keeps memory use the same for a file of any size. Both digests are fed
  // from it in a single pass.
  std::string buffer(1 << 20, '\0');
  while (ok) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n < 0) ok = false;
    // Zero is the end of the file and leaves ok true; a negative result has just cleared it.
    if (n <= 0) break;
    ok = EVP_DigestUpdate(md5.get(), buffer.data(), static_cast<size_t>(n)) == 1 &&
         EVP_DigestUpdate(sha.get(), buffer.data(), static_cast<size_t>(n)) == 1;
  }
  ::close(fd);
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  FileDigests digests;
  if (!ok || EVP_DigestFinal_ex(md5.get(), out, &length) != 1) return std::nullopt;
  digests.md5 = Hex(out, length);
  if (EVP_DigestFinal_ex(sha.get(), out, &length) != 1) return std::nullopt;
  digests.sha1 = Hex(out, length);
  return digests;
}

void CloudDiskStore::SetRoot(const std::string& root) {
  std::lock_guard lock(mutex_);
  root_ = root;
}

// Takes no lock, as BeginUpload, PutPart and Delete call it with mutex_ held and a std::mutex must
// not be locked twice by one thread. PartPath follows the same rule.
std::string CloudDiskStore::FilePath(int64_t userId, int64_t fileId) const {
  return (fs::path(root_) / std::to_string(userId) / "files" / std::to_string(fileId)).string();
}

std::string CloudDiskStore::PartPath(int64_t userId, int64_t uploadId) const {
  return (fs::path(root_) / std::to_string(userId) / "uploads" / std::to_string(uploadId)).string();
}

// Counts finished files only; parts of open uploads are left out. A user without a disk uses 0,
// and asking does not create one.
int64_t CloudDiskStore::UsedSpace(int64_t userId) const {
  std::lock_guard lock(mutex_);
  auto it = users_.find(userId);
  int64_t used = 0;
  if (it != users_.end())
    for (const auto& [id, file] : it->second.files) used += file.fileSize;
  return used;
}

// Searches the disks of all users and gives the owner's id and the file id of the first match. The
// caller must hold mutex_ and pass lower-case digests.
std::optional<std::pair<int64_t, int64_t>> CloudDiskStore::FindContent(const std::string& md5,
                                                                       const std::string& sha) const {
  for (const auto& [userId, disk] : users_)
    for (const auto& [id, file] : disk.files)
      if (file.md5 == md5 && file.sha == sha) return std::make_pair(userId, id);
  return std::nullopt;
}

CloudDiskStore::Begin CloudDiskStore::BeginUpload(int64_t userId, CloudFile file, int64_t chunkSize, int64_t nowMs) {
  Begin begin;
  file.md5 = Lower(file.md5);
  file.sha = Lower(file.sha);
  if (!IsHex(file.md5, 32) || !IsHex(file.sha, 40)) {
    begin.error = "md5 or sha is not a digest";
    return begin;
  }
  if (file.fileName.empty() || file.fileName.find('/') != std::string::npos) {
    begin.error = "bad file name";
    return begin;
  }
  // These bounds also protect the arithmetic below: chunkSize is a divisor, and the limits keep
  // sums and products far inside int64_t.
  if (file.fileSize <= 0 || file.fileSize > kTotalSpace || chunkSize <= 0 || chunkSize > kMaxChunkSize) {
    begin.error = "bad size";
    return begin;
  }
  std::lock_guard lock(mutex_);
  UserDisk& disk = users_[userId];
  std::error_code ec;
  // WriteAt creates a file but no folders, so both must be there before the first part or copy.
  fs::create_directories(fs::path(root_) / std::to_string(userId) / "files", ec);
  fs::create_directories(fs::path(root_) / std::to_string(userId) / "uploads", ec);
  if (auto held = FindContent(file.md5, file.sha)) {
    // The bytes are there already: the user gets a file of their own at once.
    const int64_t id = nextId_++;
    fs::copy_file(FilePath(held->first, held->second), FilePath(userId, id), fs::copy_options::overwrite_existing, ec);
    if (ec) {
      begin.error = "store failed";
      return begin;
    }
    file.id = id;
    // The match was made on digests alone, so the size comes from the file held and not from the
    // request.
    file.fileSize = users_[held->first].files[held->second].fileSize;
    file.createTime = file.finishTime = nowMs;
    disk.files[id] = file;
    begin.ok = begin.instant = true;
    begin.fileId = id;
    return begin;
  }
  // The chunk size must match too, since the part numbers held mean nothing without it: part 2
  // starts at 1000 with chunks of 1000, but at 500 with chunks of 500. The name is not compared,
  // so a resumed upload keeps its first one.
  for (const auto& [id, upload] : disk.uploads)
    if (upload.file.md5 == file.md5 && upload.file.sha == file.sha && upload.file.fileSize == file.fileSize &&
        upload.chunkSize == chunkSize) {
      begin.ok = true;
      begin.upload = upload;
      return begin;
    }
  CloudUpload upload;
  // Uploads and files draw ids from one counter. That lets a finished file keep its upload's id
  // without meeting another file's.
  upload.id = nextId_++;
  file.id = upload.id;
  file.createTime = nowMs;
  upload.file = file;
  upload.chunkSize = chunkSize;
  // Rounds up, so a short rest gets a part of its own: (2500 + 999) / 1000 = 3.
  upload.chunkNum = (file.fileSize + chunkSize - 1) / chunkSize;
  upload.objectName = "pan/" + std::to_string(userId) + "/" + std::to_string(upload.id);
  upload.ossUploadId = crypto::RandomHex(16);
  disk.uploads[upload.id] = upload;
  begin.ok = true;
  begin.upload = upload;
  return begin;
}

CloudDiskStore::PartResult CloudDiskStore::PutPart(int64_t userId, const CloudPart& part, int64_t nowMs) {
  PartResult result;
  std::lock_guard lock(mutex_);
  auto user = users_.find(userId);
  if (user == users_.end()) {
    result.error = "no such upload";
    return result;
  }
  auto it = user->second.uploads.find(part.uploadId);
  if (it == user->second.uploads.end()) {
    result.error = "no such upload";
    return result;
  }
  CloudUpload& upload = it->second;
  // The number is checked before an offset is derived from it, which keeps start within the file.
  if (part.chunkSize != upload.chunkSize || part.partNumber < 1 || part.partNumber > upload.chunkNum) {
    result.error = "bad part number or chunk size";
    return result;
  }
  const int64_t start = (part.partNumber - 1) * upload.chunkSize;
  // Only the last part may be shorter: for 2500 bytes in chunks of 1000, part 3 starts at 2000 and
  // must have min(1000, 500) = 500 bytes.
  const int64_t length = std::min(upload.chunkSize, upload.file.fileSize - start);
  if (part.start != start || !part.data || static_cast<int64_t>(part.data->size()) != length) {
    result.error = "part offset or size does not match";
    return result;
  }
  const std::string path = PartPath(userId, upload.id);
  if (!WriteAt(path, start, *part.data)) {
    result.error = "store failed";
    return result;
  }
  // Recorded only after the write succeeded, so BeginUpload does not report a part that failed to
  // be stored. A part sent twice is written again but counted once, as this is a set.
  upload.parts.insert(part.partNumber);
  result.ok = true;
  // The numbers are distinct and lie between 1 and chunkNum, so a full count means no gap. The
  // part that completes the file is the last to arrive, not the one with the highest number.
  if (static_cast<int64_t>(upload.parts.size()) < upload.chunkNum) return result;
  auto digests = DigestFile(path);
  std::error_code ec;
  if (!digests || digests->md5 != upload.file.md5 || digests->sha1 != upload.file.sha) {
    // The parts do not make the file announced: all of it goes, the client starts over.
    fs::remove(path, ec);
    user->second.uploads.erase(it);
    result.ok = false;
    result.error = "file digest does not match";
    return result;
  }
  fs::rename(path, FilePath(userId, upload.id), ec);
  // The upload stays with all its parts, so sending any part again repeats the digest check and
  // the move.
  if (ec) {
    result.ok = false;
    result.error = "store failed";
    return result;
  }
  // Copied before the erase below, which destroys the entry that upload refers to.
  CloudFile file = upload.file;
  file.finishTime = nowMs;
  user->second.files[file.id] = file;
  user->second.uploads.erase(it);
  result.done = true;
  return result;
}

// Returns copies in order of id, which follows when uploads began and not when they finished.
std::vector<CloudFile> CloudDiskStore::Files(int64_t userId) const {
  std::lock_guard lock(mutex_);
  std::vector<CloudFile> out;
  auto it = users_.find(userId);
  if (it != users_.end())
    for (const auto& [id, file] : it->second.files) out.push_back(file);
  return out;
}

int64_t CloudDiskStore::AddFinished(int64_t userId, CloudFile file) {
  std::lock_guard lock(mutex_);
  file.id = nextId_++;
  users_[userId].files[file.id] = file;
  return file.id;
}

// An unknown id does not stop the others from being removed. An id listed twice is unknown the
// second time, so {5, 5} removes file 5 and still returns false.
bool CloudDiskStore::Delete(int64_t userId, const std::vector<int64_t>& ids) {
  std::lock_guard lock(mutex_);
  auto user = users_.find(userId);
  if (user == users_.end()) return false;
  bool all = true;
  std::error_code ec;
  for (int64_t id : ids) {
    if (user->second.files.erase(id)) {
      fs::remove(FilePath(userId, id), ec);
    } else if (user->second.uploads.erase(id)) {
      fs::remove(PartPath(userId, id), ec);
    } else {
      all = false;
    }
  }
  return all;
}

// Ids of finished files and unknown ids are passed over silently.
void CloudDiskStore::DeleteUploads(int64_t userId, const std::vector<int64_t>& ids) {
  std::lock_guard lock(mutex_);
  auto user = users_.find(userId);
  if (user == users_.end()) return;
  std::error_code ec;
  for (int64_t id : ids)
    if (user->second.uploads.erase(id)) fs::remove(PartPath(userId, id), ec);
}

// Returns a copy, so the caller can go on using it after the lock is released and the upload has
// changed or gone.
std::optional<CloudUpload> CloudDiskStore::Upload(int64_t userId, int64_t uploadId) const {
  std::lock_guard lock(mutex_);
  auto user = users_.find(userId);
  if (user == users_.end()) return std::nullopt;
  auto it = user->second.uploads.find(uploadId);
  if (it == user->second.uploads.end()) return std::nullopt;
  return it->second;
}

}  // namespace zu::demo

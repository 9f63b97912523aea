// The users' cloud disks of the demo service: finished files and uploads in progress, their bytes on
// disk below one folder (one subfolder per user), the index in memory.
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace zu::demo {

struct CloudFile {
  int64_t id = 0;
  std::string fileName;
  std::string md5;  // lower-case hex
  std::string sha;  // lower-case hex (SHA-1)
  int64_t fileSize = 0;
  std::string packageName;
  int64_t createTime = 0;
  int64_t finishTime = 0;
};

struct CloudUpload {
  int64_t id = 0;  // the upload id; the finished file keeps it as its id
  CloudFile file;
  int64_t chunkSize = 0;
  int64_t chunkNum = 0;
  std::string objectName;
  std::string ossUploadId;
  std::set<int64_t> parts;  // part numbers held
};

// One part as a client sends it.
struct CloudPart {
  int64_t uploadId = 0;
  int64_t partNumber = 0;
  int64_t start = 0;
  int64_t chunkSize = 0;
  const std::string* data = nullptr;
};

class CloudDiskStore {
 public:
  static constexpr int64_t kTotalSpace = 10LL << 30;
  static constexpr int64_t kMaxChunkSize = 32LL << 20;

  // Sets the folder; files already kept there are not indexed again.
  void SetRoot(const std::string& root);

  int64_t UsedSpace(int64_t userId) const;

  // What a speed-upload request gets: the file at once (instant) or the upload with the parts held.
  struct Begin {
    bool ok = false;
    std::string error;
    bool instant = false;
    int64_t fileId = 0;  // instant: the user's file
    CloudUpload upload;  // otherwise: the upload to continue
  };
  Begin BeginUpload(int64_t userId, CloudFile file, int64_t chunkSize, int64_t nowMs);

  // Stores one part. Done is set when the last missing part arrived and the digests matched.
  struct PartResult {
    bool ok = false;
    std::string error;
    bool done = false;
  };
  PartResult PutPart(int64_t userId, const CloudPart& part, int64_t nowMs);

  std::vector<CloudFile> Files(int64_t userId) const;
  // Keeps a finished file whose bytes the service does not hold (a package someone uploaded earlier); its id.
  int64_t AddFinished(int64_t userId, CloudFile file);
  // Removes the user's files and uploads of these ids; false when an id is neither.
  bool Delete(int64_t userId, const std::vector<int64_t>& ids);
  // Removes uploads in progress only.
  void DeleteUploads(int64_t userId, const std::vector<int64_t>& ids);
  std::optional<CloudUpload> Upload(int64_t userId, int64_t uploadId) const;
  std::string FilePath(int64_t userId, int64_t fileId) const;

 private:
  struct UserDisk {
    std::map<int64_t, CloudFile> files;
    std::map<int64_t, CloudUpload> uploads;
  };
  std::string PartPath(int64_t userId, int64_t uploadId) const;
  std::optional<std::pair<int64_t, int64_t>> FindContent(const std::string& md5, const std::string& sha) const;

  mutable std::mutex mutex_;
  std::string root_;
  std::map<int64_t, UserDisk> users_;
  int64_t nextId_ = 1001;
};

// Hex digests of a file read once; nullopt when it cannot be read.
struct FileDigests {
  std::string md5;
  std::string sha1;
};
std::optional<FileDigests> DigestFile(const std::string& path);

}  // namespace zu::demo

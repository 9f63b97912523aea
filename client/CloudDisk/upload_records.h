// The saved upload items of one user: one JSON file per item in the user's own folder, so an upload
// survives a restart and another user's items never mix in.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "CloudDisk/upload_item.h"

namespace cloud {

class UploadRecords {
 public:
  explicit UploadRecords(std::string folder);

  // The folder of a user's records below the application's cache folder.
  static std::string FolderFor(int64_t userId);

  // Every readable record; files that are not a record are skipped.
  std::vector<UploadItem> Load();
  bool Save(const UploadItem& item);
  void Remove(int64_t id);
  // An id no record of this folder has had, rising.
  int64_t NewId();

  const std::string& Folder() const { return folder_; }

 private:
  std::string PathOf(int64_t id) const;

  std::string folder_;
  std::mutex mutex_;
  int64_t lastId_ = 0;
};

}  // namespace cloud

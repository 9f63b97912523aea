// A lock shared by the processes of this user (flock on a file in the runtime folder).
#pragma once

#include <mutex>
#include <string>

namespace zu::win::detail {

class UserLock {
 public:
  explicit UserLock(const std::string& name);
  ~UserLock();
  UserLock(const UserLock&) = delete;
  UserLock& operator=(const UserLock&) = delete;

 private:
  std::unique_lock<std::mutex> local_;
  int fd_ = -1;
};

}  // namespace zu::win::detail

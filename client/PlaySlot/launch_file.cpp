/*
 * Passes a launch text from one process to another through a file named after the pad. Writing and
 * removing derive the same path from the pad code, while taking works from the path it is given
 * and checks the file before reading it.
 */
#include "launch_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "channel_names.h"
#include "win/paths.h"

namespace play {
namespace {

constexpr const char* kFilePrefix = "launch-";
constexpr off_t kMaxLaunchFile = 1 << 20;  // a launch text is a few KiB

std::string LaunchFilePath(const std::string& padCode) {
  return zu::win::paths::RuntimeDir() + "/" + kFilePrefix + SafePadCode(padCode);
}

}  // namespace

std::string WriteLaunchFile(const std::string& padCode, const std::string& launchText) {
  const std::string path = LaunchFilePath(padCode);
  return zu::win::paths::WriteFileAtomic(path, launchText) ? path : std::string();
}

void RemoveLaunchFile(const std::string& padCode) { ::unlink(LaunchFilePath(padCode).c_str()); }

std::optional<std::string> TakeLaunchFile(const std::string& path) {
  if (std::filesystem::path(path).filename().string().rfind(kFilePrefix, 0) != 0) return std::nullopt;
  // O_NOFOLLOW makes the open fail when the last part of the path is a link.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> text;
  // The checks run on the open descriptor, so they describe the very file that is read below, even
  // if the name is pointed elsewhere meanwhile.
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
      st.st_size <= kMaxLaunchFile) {
    std::string content(static_cast<size_t>(st.st_size), '\0');
    size_t done = 0;
    while (done < content.size()) {
      const ssize_t n = ::read(fd, content.data() + done, content.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    // A read that ends early gives no text, yet the file is removed all the same.
    if (done == content.size()) text = std::move(content);
    ::unlink(path.c_str());  // read once: nothing of the session stays behind
  }
  ::close(fd);
  return text;
}

}  // namespace play

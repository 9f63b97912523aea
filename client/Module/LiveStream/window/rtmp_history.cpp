#include "Module/LiveStream/window/rtmp_history.h"

#include <algorithm>

#include "Util/os_seam.h"
#include "Util/text_convert.h"

namespace live {

bool RtmpHistory::Load() {
  entries_.clear();
  const auto bytes = util::os::ReadWholeFile(path_);
  if (!bytes) return false;
  size_t at = 0;
  while (at < bytes->size() && entries_.size() < kMaxEntries) {
    size_t end = bytes->find('\n', at);
    if (end == std::string::npos) end = bytes->size();
    std::string line = bytes->substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    entries_.push_back(::Utf8ToWide(line));
    at = end + 1;
  }
  return true;
}

bool RtmpHistory::Save() const {
  std::string text;
  for (const std::wstring& entry : entries_) text += ::W2U(entry) + "\r\n";
  return util::os::WriteFileAtomic(path_, text);
}

void RtmpHistory::Add(const std::wstring& address) {
  entries_.erase(std::remove(entries_.begin(), entries_.end(), address), entries_.end());
  entries_.insert(entries_.begin(), address);
  if (entries_.size() > kMaxEntries) entries_.resize(kMaxEntries);
}

}  // namespace live

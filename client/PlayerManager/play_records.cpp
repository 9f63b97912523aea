#include "play_records.h"

void PlayRecordTable::Put(const PlayPadRecord& record) {
  std::lock_guard<std::mutex> lock(lock_);
  records_[record.padCode] = record;
}

std::optional<PlayPadRecord> PlayRecordTable::Get(const std::string& padCode) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = records_.find(padCode);
  if (it == records_.end()) return std::nullopt;
  return it->second;
}

size_t PlayRecordTable::Count() {
  std::lock_guard<std::mutex> lock(lock_);
  return records_.size();
}

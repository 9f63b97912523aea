// A record of what arrived, kept within a byte budget: the oldest entries go first, so a service that
// runs for long or takes large uploads does not grow without end.
#pragma once

#include <cstddef>
#include <deque>
#include <utility>
#include <vector>

namespace zu::demo {

template <class T>
class BoundedLog {
 public:
  explicit BoundedLog(size_t bytesLimit, size_t countLimit = 10000)
      : bytesLimit_(bytesLimit), countLimit_(countLimit) {}

  // `bytes` is what the entry holds; an entry alone above the budget is kept until the next one.
  void Push(T item, size_t bytes) {
    items_.emplace_back(std::move(item), bytes);
    bytes_ += bytes;
    while (items_.size() > 1 && (bytes_ > bytesLimit_ || items_.size() > countLimit_)) {
      bytes_ -= items_.front().second;
      items_.pop_front();
    }
  }
  std::vector<T> Items() const {
    std::vector<T> out;
    out.reserve(items_.size());
    for (const auto& entry : items_) out.push_back(entry.first);
    return out;
  }
  template <class Fn>
  void ForEach(Fn&& fn) const {
    for (const auto& entry : items_) fn(entry.first);
  }
  void Clear() {
    items_.clear();
    bytes_ = 0;
  }
  size_t Bytes() const { return bytes_; }

 private:
  size_t bytesLimit_, countLimit_;
  size_t bytes_ = 0;
  std::deque<std::pair<T, size_t>> items_;
};

}  // namespace zu::demo

// The numbering rule of a batch rename: every pad is named front text +
// sequence number + back text, all within a byte limit of the UTF-8 name, and
// the names go to the service in batches of at most 500 pads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace deviceops::naming {

inline constexpr size_t kMaxNameBytes = 50;
inline constexpr size_t kBatchSize = 500;
inline constexpr int64_t kMaxSequence = 10000;

// The first start text for n pads: "1" padded with "0" to the digits of n (12 pads: "01").
std::string StartText(size_t pads);
// The number of row i: start + i padded with "0" to the start text's length; widened, the width
// grows to the digits of the last row's number (rows rows in all).
std::string SequenceNumber(const std::string& start, size_t i, size_t rows, bool widen);
// True when the text holds a character a name may not carry.
bool HasForbiddenChar(const std::wstring& text);
// Bytes left for one edit's text: the limit less the start text and the other edit's text, at least 0.
size_t Room(const std::string& start, const std::string& other);
// The longest beginning of a UTF-8 text within the bytes, cut at a character boundary.
std::string CutToBytes(const std::string& text, size_t bytes);

struct Batch {
  std::string padIds;    // joined by ","
  std::string padNames;  // joined by ",", in the same order
  size_t pads = 0;
};
// The names by pad id, 500 to a batch in the order of the ids.
std::vector<Batch> SplitBatches(const std::map<int64_t, std::string>& names);

// The answers of a rename's batches: the rename is done once every batch answered, and
// succeeded only when all did.
class BatchOutcome {
 public:
  explicit BatchOutcome(size_t batches) : expected_(batches) {}
  void Answer(size_t batch, bool ok, const std::string& message);
  bool Done() const { return answered_.size() >= expected_; }
  bool Succeeded() const { return Done() && failures_.empty(); }
  // "batch n: message" of each failed batch, in batch order.
  std::vector<std::string> Failures() const;

 private:
  size_t expected_;
  std::map<size_t, bool> answered_;
  std::map<size_t, std::string> failures_;
};

}  // namespace deviceops::naming

#include "DeviceOps/rename_rules.h"

#include <algorithm>

namespace deviceops::naming {

namespace {

std::string Digits(int64_t v) { return std::to_string(v); }

int64_t ValueOf(const std::string& text) {
  int64_t v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    v = v * 10 + (c - '0');
    if (v > kMaxSequence * 10) break;  // the checks only compare against the limit
  }
  return v;
}

std::string Padded(int64_t v, size_t width) {
  std::string s = Digits(v);
  if (s.size() < width) s.insert(0, width - s.size(), '0');
  return s;
}

constexpr std::wstring_view kForbidden =
    L" `.\u201c\u201d~!@#$%^&*()+=|{}':;,[]<>/?\uff01\uffe5\u2026\uff08\uff09\u2014\u3010\u3011\u2018\uff1b\uff1a"
    L"\u2019\u3002\uff0c\u3001\uff1f";

}  // namespace

std::string StartText(size_t pads) { return Padded(1, Digits(static_cast<int64_t>(std::max<size_t>(pads, 1))).size()); }

std::string SequenceNumber(const std::string& start, size_t i, size_t rows, bool widen) {
  const int64_t s = ValueOf(start);
  size_t width = start.size();
  if (widen && rows > 0) width = std::max(width, Digits(s + static_cast<int64_t>(rows) - 1).size());
  return Padded(s + static_cast<int64_t>(i), width);
}

bool HasForbiddenChar(const std::wstring& text) {
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return kForbidden.find(c) != std::wstring_view::npos; });
}

size_t Room(const std::string& start, const std::string& other) {
  const size_t used = start.size() + other.size();
  return used >= kMaxNameBytes ? 0 : kMaxNameBytes - used;
}

std::string CutToBytes(const std::string& text, size_t bytes) {
  if (text.size() <= bytes) return text;
  size_t end = bytes;
  // Back over continuation bytes to the start of the character that would be split.
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  return text.substr(0, end);
}

std::vector<Batch> SplitBatches(const std::map<int64_t, std::string>& names) {
  std::vector<Batch> batches;
  for (const auto& [id, name] : names) {
    if (batches.empty() || batches.back().pads == kBatchSize) batches.emplace_back();
    Batch& b = batches.back();
    if (b.pads) {
      b.padIds += ',';
      b.padNames += ',';
    }
    b.padIds += std::to_string(id);
    b.padNames += name;
    ++b.pads;
  }
  return batches;
}

void BatchOutcome::Answer(size_t batch, bool ok, const std::string& message) {
  answered_[batch] = ok;
  if (ok)
    failures_.erase(batch);
  else
    failures_[batch] = message;
}

std::vector<std::string> BatchOutcome::Failures() const {
  std::vector<std::string> out;
  for (const auto& [batch, message] : failures_) out.push_back(std::to_string(batch) + ": " + message);
  return out;
}

}  // namespace deviceops::naming

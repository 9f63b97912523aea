// The last five app searches, newest first, kept in the user's "AppSearchConfig" file as one JSON
// array of texts.
#pragma once

#include <string>
#include <vector>

namespace appchooser {

class SearchHistory {
 public:
  static constexpr size_t kLimit = 5;
  // A text already kept moves to the front; a new one goes in front, the oldest dropping beyond five.
  void Add(const std::string& text);
  void Clear() { entries_.clear(); }
  const std::vector<std::string>& Entries() const { return entries_; }
  // A missing, unreadable or malformed file leaves the history empty.
  void Load(const std::string& path);
  // An empty history writes nothing.
  void Save(const std::string& path) const;

 private:
  std::vector<std::string> entries_;
};

}  // namespace appchooser

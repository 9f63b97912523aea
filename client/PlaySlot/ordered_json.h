// One-line JSON objects whose members keep the order they were added in,
// ending with a line feed, as the channel's payloads and the launch text
// are written.
#pragma once

#include <json/json.h>

#include <string>
#include <utility>
#include <vector>

namespace play {

class OrderedJson {
 public:
  OrderedJson& Add(const char* key, Json::Value value) {
    members_.emplace_back(key, std::move(value));
    return *this;
  }
  std::string Text() const;

 private:
  std::vector<std::pair<std::string, Json::Value>> members_;
};

}  // namespace play

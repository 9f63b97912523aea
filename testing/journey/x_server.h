// A private X server (Xvfb, on a display number it picks itself) with openbox as its window
// manager, as a user's desktop has one. Both stop when the guard goes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "child_process.h"

namespace zu::journey {

class XServer {
 public:
  // nullptr (with the reason) when Xvfb or openbox is missing or does not come up.
  static std::unique_ptr<XServer> Start(const std::string& logDir, int width, int height, std::string* whyNot);
  ~XServer();
  const std::string& display() const { return display_; }

 private:
  XServer() = default;
  std::string display_;
  std::optional<ChildProcess> xvfb_;
  std::optional<ChildProcess> windowManager_;
};

}  // namespace zu::journey

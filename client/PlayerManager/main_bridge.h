// The main page's helpers that play management calls: the notice that a
// group-control window of a pad opened or closed, the clearing of the page's
// busy mark, and texts handed to the page. The main window registers them
// while it lives; every call does nothing while no page is registered or the
// page is not shown.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace play {

struct MainPageHelpers {
  std::function<bool()> shown;
  // pad id; 1 when it is the master's window that opened, else 0.
  std::function<void(std::int64_t padId, int master)> padWindowNotice;
  std::function<void()> clearBusyMark;
  std::function<void(int kind, const std::string& text)> text;
};

// Kinds of the texts handed to the main page.
inline constexpr int kMainTextTip = 2;  // a tip over the main window

class MainBridge {
 public:
  static MainBridge& Instance();
  // Empty helpers when the page goes.
  void SetPage(MainPageHelpers helpers);
  void PadWindowNotice(std::int64_t padId, int master);
  void ClearBusyMark();
  void HandText(int kind, const std::string& text);

 private:
  MainBridge() = default;
  // The helpers while the page is shown, else empty ones.
  MainPageHelpers Shown();
  std::mutex lock_;
  MainPageHelpers page_;
};

}  // namespace play

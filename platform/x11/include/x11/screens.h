// Monitors and work areas from RandR and the window manager's work area, DPI
// from the X resources. Kept current from the event thread; readers get a copy.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win/api.h"
#include "x11/connection.h"
#include "x11/types.h"

ZU_WIN_API_BEGIN

namespace zu::x11 {

struct Monitor {
  Rect rect;
  Rect work;
  bool primary = false;
  std::string name;
};

class Screens {
 public:
  explicit Screens(Connection& connection);
  ~Screens();
  Screens(const Screens&) = delete;
  Screens& operator=(const Screens&) = delete;

  // Never empty: at least the whole screen, primary first.
  std::vector<Monitor> Monitors() const;
  // Dots per inch for the UI (Xft.dpi; 96 when it is not set).
  int Dpi() const;
  // Called on the event thread after every change, and once at once.
  void SetOnChange(std::function<void()> onChange);

  // Parses the resource string the way the toolkit settings write it.
  static int DpiFromResources(const char* resources);

 private:
  class Watcher;
  std::shared_ptr<Watcher> watcher_;
};

}  // namespace zu::x11

ZU_WIN_API_END

/*
 * Keeps a snapshot of the monitors, their work areas and the font DPI, read from the X server. The
 * constructor puts a shared watcher on the root window through Connection::Call, and the
 * destructor takes it off again. RandR events and changes of certain root properties make the
 * watcher rebuild the snapshot in Refresh, swap it in under a mutex and then run the change
 * callback. Monitors and Dpi copy from the snapshot without asking the server.
 */
#include "x11/screens.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>
#include <X11/extensions/Xrandr.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace zu::x11 {

class Screens::Watcher : public EventTarget {
 public:
  explicit Watcher(Connection& c) : c_(c) {}
  Connection& connection() { return c_; }

  void Start() {
    int errorBase = 0;
    // Extension event numbers differ between servers, so OnEvent adds its offsets to the base
    // saved here.
    if (XRRQueryExtension(c_.display(), &eventBase_, &errorBase)) {
      hasRandr_ = true;
      XRRSelectInput(c_.display(), c_.root(),
                     RRScreenChangeNotifyMask | RRCrtcChangeNotifyMask | RROutputChangeNotifyMask);
    }
    Refresh();
  }

  void OnEvent(XEvent& e) override {
    if (hasRandr_ && (e.type == eventBase_ + RRScreenChangeNotify || e.type == eventBase_ + RRNotify)) {
      // Updates Xlib's cached screen size before Refresh, which may fall back to DisplayWidth and
      // DisplayHeight.
      XRRUpdateConfiguration(&e);
      Refresh();
    } else if (e.type == PropertyNotify &&
               (e.xproperty.atom == c_.atom("_NET_WORKAREA") || e.xproperty.atom == XA_RESOURCE_MANAGER ||
                e.xproperty.atom == c_.atom("_NET_CURRENT_DESKTOP"))) {
      Refresh();
    }
  }

  void SetOnChange(std::function<void()> fn) {
    onChange_ = std::move(fn);
    // Runs the new callback at once, so a listener set after the first Refresh still learns the
    // current state.
    if (onChange_) onChange_();
  }

  std::vector<Monitor> monitors() const {
    std::lock_guard lock(mutex_);
    return monitors_;
  }
  int dpi() const {
    std::lock_guard lock(mutex_);
    return dpi_;
  }

 private:
  std::vector<long> CardinalList(Atom property, long max) {
    std::vector<long> out;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(c_.display(), c_.root(), property, 0, max, False, XA_CARDINAL, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr && format == 32) {
      // Xlib hands out format-32 items as longs, even where a long has 64 bits.
      auto* values = reinterpret_cast<long*>(data);
      out.assign(values, values + count);
    }
    if (data != nullptr) XFree(data);
    return out;
  }

  void Refresh() {
    Display* d = c_.display();
    std::vector<Monitor> list;
    if (hasRandr_) {
      int n = 0;
      if (XRRMonitorInfo* info = XRRGetMonitors(d, c_.root(), True, &n)) {
        for (int i = 0; i < n; ++i) {
          Monitor m;
          m.rect = {info[i].x, info[i].y, info[i].width, info[i].height};
          m.primary = info[i].primary != 0;
          if (char* name = XGetAtomName(d, info[i].name)) {
            m.name = name;
            XFree(name);
          }
          list.push_back(m);
        }
        XRRFreeMonitors(info);
      }
    }
    if (list.empty()) {
      list.push_back(Monitor{{0, 0, DisplayWidth(d, c_.screen()), DisplayHeight(d, c_.screen())}, {}, true, "screen"});
    }
    std::stable_partition(list.begin(), list.end(), [](const Monitor& m) { return m.primary; });
    // The list has at least one entry here; without a primary from the server, the first monitor
    // takes the role.
    list.front().primary = true;
    // The window manager's work area spans all monitors; each gets its share.
    const std::vector<long> desktop = CardinalList(c_.atom("_NET_CURRENT_DESKTOP"), 1);
    const std::vector<long> areas = CardinalList(c_.atom("_NET_WORKAREA"), 4 * 64);
    const std::size_t index = desktop.empty() ? 0 : static_cast<std::size_t>(std::max(0L, desktop[0]));
    std::optional<Rect> work;
    // Four numbers per desktop: desktop 2 uses items 8 to 11, so at least 12 must be there. A
    // shorter list leaves work unset, and each monitor keeps its full rectangle.
    if (areas.size() >= 4 * (index + 1)) {
      const long* a = &areas[4 * index];
      work = Rect{static_cast<int>(a[0]), static_cast<int>(a[1]), static_cast<int>(a[2]), static_cast<int>(a[3])};
    }
    for (auto& m : list) {
      m.work = work ? m.rect.Intersect(*work) : m.rect;
      // A monitor the work area misses entirely gets its whole rectangle instead of an empty one.
      if (m.work.Empty()) m.work = m.rect;
    }
    int dpi = 96;
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(d, c_.root(), XA_RESOURCE_MANAGER, 0, 1 << 20, False, XA_STRING, &type, &format, &count,
                           &after, &data) == Success &&
        data != nullptr) {
      dpi = DpiFromResources(reinterpret_cast<const char*>(data));
    }
    if (data != nullptr) XFree(data);
    {
      std::lock_guard lock(mutex_);
      monitors_ = std::move(list);
      dpi_ = dpi;
    }
    // Called after the lock is released, so the callback can read monitors() and dpi() without
    // locking the mutex twice.
    if (onChange_) onChange_();
  }

  Connection& c_;
  bool hasRandr_ = false;
  int eventBase_ = 0;
  mutable std::mutex mutex_;
  std::vector<Monitor> monitors_;
  int dpi_ = 96;
  std::function<void()> onChange_;
};

int Screens::DpiFromResources(const char* resources) {
  if (resources == nullptr) return 96;
  static const bool initialised = (XrmInitialize(), true);
  (void)initialised;
  XrmDatabase db = XrmGetStringDatabase(resources);
  if (db == nullptr) return 96;
  int dpi = 96;
  char* type = nullptr;
  XrmValue value{};
  if (XrmGetResource(db, "Xft.dpi", "Xft.Dpi", &type, &value) && value.addr != nullptr) {
    const double parsed = std::strtod(value.addr, nullptr);
    // Text without a number parses as 0 and falls out of the range, leaving 96; 120.4 rounds to
    // 120.
    if (parsed >= 24 && parsed <= 960) dpi = static_cast<int>(std::lround(parsed));
  }
  XrmDestroyDatabase(db);
  return dpi;
}

Screens::Screens(Connection& connection) : watcher_(std::make_shared<Watcher>(connection)) {
  auto watcher = watcher_;
  connection.Call([watcher, &connection] {
    connection.AddRootTarget(watcher);
    watcher->Start();
  });
}

Screens::~Screens() {
  auto watcher = watcher_;
  Connection& c = watcher_->connection();
  c.Call([watcher, &c] { c.RemoveRootTarget(watcher); });
}

std::vector<Monitor> Screens::Monitors() const {
  auto list = watcher_->monitors();
  // Covers the time before the first Refresh, so callers can take the first entry without a check.
  if (list.empty()) list.push_back(Monitor{{0, 0, 1, 1}, {0, 0, 1, 1}, true, "screen"});
  return list;
}

int Screens::Dpi() const { return watcher_->dpi(); }

void Screens::SetOnChange(std::function<void()> onChange) {
  auto watcher = watcher_;
  // The parameter is captured by reference, so Call has to run the lambda before it returns.
  watcher_->connection().Call([watcher, &onChange] { watcher->SetOnChange(std::move(onChange)); });
}

}  // namespace zu::x11

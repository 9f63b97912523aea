/*
 * Turns hot key registrations into X key grabs on the root window and posts WM_HOTKEY to the
 * registering window when a grabbed key is pressed. The public methods hand their work to the
 * connection through Call or Post, and the grabs and tables are touched inside those calls. The
 * inner target keeps two maps, by window and id and by key and modifiers, which must change
 * together, plus the set of keys now held. It must be added as a root target before key events can
 * reach it, and it gives up its grabs before it is removed.
 */
#include "x11/hot_keys.h"

#include <X11/Xlib.h>

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "x11/keymap.h"

namespace zu::x11 {
namespace {

// Applied to an event's state before the lookup, so lock and pointer button bits do not matter:
// Ctrl with Caps Lock on is 4 | 2 = 6, and 6 & mask gives 4, the value stored at registration.
constexpr unsigned kModifierMask = ShiftMask | ControlMask | Mod1Mask | Mod4Mask;
// Caps Lock and Num Lock must not defeat a grab: each combination is grabbed with them too.
constexpr unsigned kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};

// MOD_NOREPEAT has no X modifier and is dropped here; OnEvent reads it from the entry's original
// flags.
unsigned XModifiers(UINT mods) {
  unsigned m = 0;
  if (mods & MOD_ALT) m |= Mod1Mask;
  if (mods & MOD_CONTROL) m |= ControlMask;
  if (mods & MOD_SHIFT) m |= ShiftMask;
  if (mods & MOD_WIN) m |= Mod4Mask;
  return m;
}

}  // namespace

class HotKeys::Grabber : public EventTarget {
 public:
  Grabber(Connection& c, Sink& sink) : c_(c), sink_(sink) {}

  DWORD Register(WindowKey window, int id, UINT modifiers, UINT vk) {
    const KeySym sym = KeysymFromVirtualKey(vk);
    const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(c_.display(), sym);
    // The key is either unknown to the keymap or absent from the current keyboard, so there is
    // nothing to grab.
    if (code == 0) return ERROR_INVALID_PARAMETER;
    const unsigned mods = XModifiers(modifiers);
    // Refuses a reused id as well as a taken combination. Two requests that differ just in
    // MOD_NOREPEAT give the same `mods` and so collide.
    if (byId_.count({window, id}) != 0 || byKey_.count({code, mods}) != 0) return ERROR_HOTKEY_ALREADY_REGISTERED;
    const int error = c_.Trapped([&] {
      for (unsigned lock : kLockVariants)
        XGrabKey(c_.display(), code, mods | lock, c_.root(), False, GrabModeAsync, GrabModeAsync);
    });
    if (error != 0) {
      // Another client holds it: drop whatever part was granted.
      c_.Trapped([&] {
        // XUngrabKey releases this client's grabs and leaves the other client's alone, so undoing
        // all four variants does no harm where some were refused.
        for (unsigned lock : kLockVariants) XUngrabKey(c_.display(), code, mods | lock, c_.root());
      });
      return ERROR_HOTKEY_ALREADY_REGISTERED;
    }
    Entry entry{window, id, modifiers, vk, code, mods};
    byId_[{window, id}] = entry;
    byKey_[{code, mods}] = entry;
    return ERROR_SUCCESS;
  }

  bool Unregister(WindowKey window, int id) {
    auto it = byId_.find({window, id});
    if (it == byId_.end()) return false;
    // A copy, because the code is still needed after the map entry is erased.
    const Entry e = it->second;
    c_.Trapped([&] {
      for (unsigned lock : kLockVariants) XUngrabKey(c_.display(), e.code, e.mods | lock, c_.root());
    });
    byKey_.erase({e.code, e.mods});
    byId_.erase(it);
    // Forgets the held state too, so the next registration of this key does not take its first
    // press for a repeat.
    down_.erase(e.code);
    return true;
  }

  void UnregisterAll(WindowKey window) {
    // Ids are collected first, since Unregister erases from byId_ and would invalidate the
    // iterator of a loop over it.
    std::vector<int> ids;
    for (const auto& [key, e] : byId_) {
      if (key.first == window) ids.push_back(key.second);
    }
    for (int id : ids) Unregister(window, id);
  }

  void UnregisterEverything() {
    std::vector<std::pair<WindowKey, int>> keys;
    for (const auto& [key, e] : byId_) keys.push_back(key);
    for (const auto& [window, id] : keys) Unregister(window, id);
  }

  void OnEvent(XEvent& e) override {
    if (e.type != KeyPress && e.type != KeyRelease) return;
    const auto code = static_cast<KeyCode>(e.xkey.keycode);
    if (e.type == KeyRelease) {
      // Matched by key code alone: the modifiers may have been let go before the key, so the state
      // at release need not fit an entry.
      down_.erase(code);
      return;
    }
    auto it = byKey_.find({code, e.xkey.state & kModifierMask});
    if (it == byKey_.end()) return;
    const Entry& entry = it->second;
    // insert() reports false when the code is already in the set, meaning a press with no release
    // seen in between.
    const bool repeat = !down_.insert(code).second;
    if (repeat && (entry.modifiers & MOD_NOREPEAT)) return;
    const UINT mods = entry.modifiers & (MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN);
    // Modifiers go in the low word and the virtual key in the high word: Ctrl+Alt+A gives
    // 0x00410003.
    sink_.Post(entry.window, WM_HOTKEY, static_cast<WPARAM>(entry.id), MAKELPARAM(mods, entry.vk));
  }

 private:
  struct Entry {
    WindowKey window = 0;
    int id = 0;
    UINT modifiers = 0;
    UINT vk = 0;
    KeyCode code = 0;
    unsigned mods = 0;
  };
  Connection& c_;
  Sink& sink_;
  std::map<std::pair<WindowKey, int>, Entry> byId_;
  std::map<std::pair<KeyCode, unsigned>, Entry> byKey_;
  std::set<KeyCode> down_;
};

HotKeys::HotKeys(Connection& connection, Sink& sink)
    : connection_(connection), grabber_(std::make_shared<Grabber>(connection, sink)) {
  // The lambda holds its own shared_ptr, so the target stays alive for as long as the call does.
  auto grabber = grabber_;
  connection_.Call([grabber, &connection] { connection.AddRootTarget(grabber); });
}

HotKeys::~HotKeys() {
  auto grabber = grabber_;
  Connection& c = connection_;
  c.Call([grabber, &c] {
    // Ungrabs while still a root target, so no grab is left on the server without an owner to
    // receive its events.
    grabber->UnregisterEverything();
    c.RemoveRootTarget(grabber);
  });
}

bool HotKeys::Register(WindowKey window, int id, UINT modifiers, UINT vk, DWORD* error) {
  // Stays the answer if the call returns without having run the lambda.
  DWORD result = ERROR_TIMEOUT;
  auto grabber = grabber_;
  connection_.Call([&] { result = grabber->Register(window, id, modifiers, vk); });
  if (error != nullptr) *error = result;
  return result == ERROR_SUCCESS;
}

bool HotKeys::Unregister(WindowKey window, int id) {
  bool ok = false;
  auto grabber = grabber_;
  connection_.Call([&] { ok = grabber->Unregister(window, id); });
  return ok;
}

void HotKeys::UnregisterAll(WindowKey window) {
  auto grabber = grabber_;
  // Nothing is returned to the caller, so the work is queued. The captures are by value because
  // this frame may be gone when it runs.
  connection_.Post([grabber, window] { grabber->UnregisterAll(window); });
}

}  // namespace zu::x11

// The four global hot keys: registration, key texts, per-user storage in the
// registry and the conflict text shown after sign-in.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "singleton.h"
#include "win/types.h"

namespace util {

// System registration of a hot key; answers 0 or the system error (1409 when
// another program owns the combination).
struct HotKeySystem {
  std::function<DWORD(HWND, int id, UINT modifiers, UINT key)> registerKey;
  std::function<void(HWND, int id)> unregisterKey;
  std::function<std::string(UINT key)> keyName;  // empty when the key has no name
};

class HotKeyManger : public tovk::singleton<HotKeyManger> {
 public:
  HotKeyManger();
  static std::string GetHotKeyName(int kind);
  static std::string GetHotKeyDisplayName(int kind);
  std::string FormatHotKey(UINT modifiers, UINT key);
  bool RegisterHotKey(HWND window, int kind, UINT modifiers, UINT key);
  void UnregisterHotKey(HWND window, int kind);
  void UnregisterAll(HWND window);
  bool SaveHotKey(int kind, UINT modifiers, UINT key);
  // Registry status of the first value (0 when it was read).
  long LoadHotKey(int kind);
  void LoadUserHotKeys();
  bool IsHotKeyRemindOn();
  bool IsConflictWarningOff(int kind);

  int GetId(int kind);
  int LastError(int kind);
  std::string GetKeyText(int kind);
  std::string GetConflictText();
  void SetMainWindow(HWND window) { mainWindow_ = window; }
  void SetSystem(HotKeySystem system);
  // Registration through the Windows layer (the default).
  static HotKeySystem LocalSystem();
  static std::string UserKey();

 private:
  struct Binding {
    int id = -1;
    int lastError = 0;
    std::string keyText;
  };
  int AtomBase();

  std::mutex lock_;
  std::map<int, Binding> bindings_;
  std::string conflict_;
  HWND mainWindow_ = nullptr;
  HotKeySystem system_;
};

}  // namespace util

#include "hot_key.h"

#include <cstdio>

#include "../Log/yx_log.h"
#include "os_seam.h"
#include "path.h"
#include "user_context.h"
#include "win/error.h"
#include "win/hotkey.h"

namespace util {
namespace {

HotKeySystem DefaultSystem() {
  HotKeySystem s;
  s.registerKey = [](HWND hwnd, int id, UINT mods, UINT key) -> DWORD {
    return ::RegisterHotKey(hwnd, id, mods, key) ? 0 : GetLastError();
  };
  s.unregisterKey = [](HWND hwnd, int id) { ::UnregisterHotKey(hwnd, id); };
  s.keyName = [](UINT key) -> std::string {
    char buf[256] = {0};
    const LONG scan = static_cast<LONG>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC) << 16);
    return GetKeyNameTextA(scan, buf, sizeof(buf)) > 0 ? std::string(buf) : std::string();
  };
  return s;
}

constexpr const char* kNames[] = {"", "hotkeyMain",           "", "HotKeyScreenshot",
                                  "", "HotKeySwitchDevFront", "", "HotKeySwitchDevNext"};
constexpr const char* kDisplay[] = {"", "老板键", "", "截图键", "", "上一台", "", "下一台"};

}  // namespace

HotKeySystem HotKeyManger::LocalSystem() { return DefaultSystem(); }

HotKeyManger::HotKeyManger() : system_(DefaultSystem()) {
  for (int k : {1, 3, 5, 7}) bindings_[k] = Binding{};
}

void HotKeyManger::SetSystem(HotKeySystem system) {
  std::lock_guard<std::mutex> lock(lock_);
  system_ = std::move(system);
}

std::string HotKeyManger::GetHotKeyName(int kind) { return kind >= 1 && kind <= 7 ? kNames[kind] : ""; }
std::string HotKeyManger::GetHotKeyDisplayName(int kind) { return kind >= 1 && kind <= 7 ? kDisplay[kind] : ""; }

std::string HotKeyManger::FormatHotKey(UINT modifiers, UINT key) {
  std::string text;
  if (modifiers & 2) text += "Ctrl+";
  if (modifiers & 1) text += "Alt+";
  if (modifiers & 4) text += "Shift+";
  if (modifiers & 8) text += "Win+";
  switch (key) {
    case 37: return text + "Left";
    case 38: return text + "Up";
    case 39: return text + "Right";
    case 40: return text + "Down";
    default: break;
  }
  std::string name = system_.keyName ? system_.keyName(key) : std::string();
  if (name.empty()) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "0x%02X", key);
    name = buf;
  }
  return text + name;
}

int HotKeyManger::AtomBase() { return GlobalAddAtomW(L"ZuCorvaneProGlobalHotKey"); }

bool HotKeyManger::RegisterHotKey(HWND window, int kind, UINT modifiers, UINT key) {
  if (modifiers == 0 && key == 0) return true;
  std::unique_lock<std::mutex> lock(lock_);
  Binding& b = bindings_[kind];
  if (b.id != -1) return true;
  b.id = AtomBase() - kind - 0xC000;
  const DWORD err = system_.registerKey ? system_.registerKey(window, b.id, modifiers, key) : 1;
  if (err == 0) {
    lock.unlock();
    std::string text = FormatHotKey(modifiers, key);
    lock.lock();
    bindings_[kind].keyText = text;
    return true;
  }
  b.id = -1;
  b.lastError = static_cast<int>(err);
  lock.unlock();
  const std::string display = GetHotKeyDisplayName(kind);
  if (err == ERROR_HOTKEY_ALREADY_REGISTERED && !IsConflictWarningOff(kind)) {
    const std::string line = display + "：" + FormatHotKey(modifiers, key);
    std::lock_guard<std::mutex> relock(lock_);
    conflict_ = conflict_.empty() ? line : conflict_ + "\n" + line;
  }
  YXLOG_E("%s RegisterHotKey FAILED:%d", display.c_str(), static_cast<int>(err));
  return false;
}

void HotKeyManger::UnregisterHotKey(HWND window, int kind) {
  std::lock_guard<std::mutex> lock(lock_);
  auto it = bindings_.find(kind);
  if (it == bindings_.end() || it->second.id == -1) return;
  if (system_.unregisterKey) system_.unregisterKey(window, it->second.id);
  it->second.id = -1;
}

void HotKeyManger::UnregisterAll(HWND window) {
  for (int k : {1, 3, 5, 7}) UnregisterHotKey(window, k);
  std::lock_guard<std::mutex> lock(lock_);
  conflict_.clear();
}

std::string HotKeyManger::UserKey() {
  return "software\\ZuCorvanePro\\UserHotKey\\" +
         std::to_string(static_cast<std::int32_t>(CurrentUser().userId & 0xFFFFFFFF));
}

bool HotKeyManger::SaveHotKey(int kind, UINT modifiers, UINT key) {
  const std::string k = UserKey();
  char a[32], b[32];
  std::snprintf(a, sizeof(a), "GlobalHotKey%d", kind);
  std::snprintf(b, sizeof(b), "GlobalHotKey%d", kind + 1);
  return os::RegSetDword(os::Hive::CurrentUser, k, a, modifiers) && os::RegSetDword(os::Hive::CurrentUser, k, b, key);
}

long HotKeyManger::LoadHotKey(int kind) {
  const std::string k = UserKey();
  char a[32], b[32];
  std::snprintf(a, sizeof(a), "GlobalHotKey%d", kind);
  std::snprintf(b, sizeof(b), "GlobalHotKey%d", kind + 1);
  auto mods = os::RegGetDword(os::Hive::CurrentUser, k, a);
  if (!mods) return ERROR_FILE_NOT_FOUND;
  auto key = os::RegGetDword(os::Hive::CurrentUser, k, b);
  if (key) RegisterHotKey(mainWindow_, kind, *mods, *key);
  return ERROR_SUCCESS;
}

void HotKeyManger::LoadUserHotKeys() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    conflict_.clear();
  }
  if (!os::RegKeyExists(os::Hive::CurrentUser, UserKey())) return;
  LoadHotKey(1);
  LoadHotKey(3);
  if (LoadHotKey(5) == ERROR_FILE_NOT_FOUND && SaveHotKey(5, 2, 38)) LoadHotKey(5);
  if (LoadHotKey(7) == ERROR_FILE_NOT_FOUND && SaveHotKey(7, 2, 40)) LoadHotKey(7);
}

bool HotKeyManger::IsHotKeyRemindOn() {
  const std::string ini = Path::Instance()->GetSystemIniPath();
  return ini.empty() || os::IniGetInt(ini, "System Settings", "HotKeyRemind", -1) != 0;
}

bool HotKeyManger::IsConflictWarningOff(int kind) {
  if (!IsHotKeyRemindOn()) return true;
  const std::string ini = Path::Instance()->GetSystemIniPath();
  return !ini.empty() && !os::IniGetString(ini, "HotKey", GetHotKeyName(kind), "").empty();
}

int HotKeyManger::GetId(int kind) {
  std::lock_guard<std::mutex> lock(lock_);
  return bindings_[kind].id;
}

int HotKeyManger::LastError(int kind) {
  std::lock_guard<std::mutex> lock(lock_);
  return bindings_[kind].lastError;
}

std::string HotKeyManger::GetKeyText(int kind) {
  std::lock_guard<std::mutex> lock(lock_);
  return bindings_[kind].keyText;
}

std::string HotKeyManger::GetConflictText() {
  std::lock_guard<std::mutex> lock(lock_);
  return conflict_;
}

}  // namespace util

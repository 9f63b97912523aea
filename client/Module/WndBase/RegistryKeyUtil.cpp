#include "Module/WndBase/RegistryKeyUtil.h"

#include "win/registry.h"

bool RegistryKeyUtil::CreateKey(const std::string& keyPath) {
  HKEY key = nullptr;
  LONG rc = RegCreateKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr);
  if (rc != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

bool RegistryKeyUtil::KeyExists(const std::string& keyPath) {
  HKEY key = nullptr;
  LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, keyPath.c_str(), 0, KEY_QUERY_VALUE, &key);
  if (rc == ERROR_SUCCESS) RegCloseKey(key);
  return rc != ERROR_FILE_NOT_FOUND;
}

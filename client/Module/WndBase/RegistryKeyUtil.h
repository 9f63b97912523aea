// Keys of the current user's registry that mark things done once.
#pragma once

#include <string>

#include "Util/singleton.h"

class RegistryKeyUtil : public tovk::singleton<RegistryKeyUtil> {
 public:
  static RegistryKeyUtil* Instance() { return tovk::singleton<RegistryKeyUtil>::Instance(); }
  // Creates the key (path under HKEY_CURRENT_USER) with write access; true on success.
  bool CreateKey(const std::string& keyPath);
  // False only when the key is missing.
  bool KeyExists(const std::string& keyPath);
};

// One pad chosen for a transfer, as the pad picker hands it on and as the transfer engine keeps it.
#pragma once

#include <cstdint>
#include <string>

struct SelectPadInfo {
  std::string padName;
  std::string padCode;
  int64_t padId = -1;
  std::string idcCode;
  std::string uploadServer;  // base address of the pad's upload server
  int itemState = 0;         // the last state the upload log gave this pad in a task

  // A compact JSON object {"padName", "padCode", "padId", "idcCode", "uploadServer"}.
  std::string ToJson() const;
  // False (out untouched) for text that is not such an object; missing members read as empty.
  static bool FromJson(const std::string& text, SelectPadInfo& out);
};

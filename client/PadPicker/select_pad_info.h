// One chosen pad as the pad picker and the device list's menus hand it on, and as a pad row of the
// picker carries it (a compact JSON object in the row's check box).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct PadInfo;

struct SelectPadInfo {
  std::string padName;
  std::string padCode;
  int64_t padId = 0;
  std::string idcCode;
  std::string uploadServer;

  // The pad record's fields; the upload server only when asked for (the picker leaves it empty).
  static SelectPadInfo FromPad(const PadInfo& pad, bool withUploadServer);
  std::string ToJson() const;
  // Nothing for a text that is no JSON object or carries no pad id.
  static std::optional<SelectPadInfo> FromJson(const std::string& text);
};

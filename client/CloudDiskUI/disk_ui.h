// What the cloud-disk pages share: their texts and the panel's two small interfaces.
#pragma once

#include <string>

#include "duilib/UIlib.h"

namespace clouddisk {

// Count kinds a list reports to the panel.
inline constexpr int kCountUploading = 100;
inline constexpr int kCountCompleted = 102;

class ICloudDiskListUI {
 public:
  virtual ~ICloudDiskListUI() = default;
  virtual void OnCountChanged(int kind, int count) = 0;
};

class ICloudDiskFilesUINotify {
 public:
  virtual ~ICloudDiskFilesUINotify() = default;
  virtual void OnFilesChanged() = 0;
  // A file left the disk: the uploads finished with these bytes (lower-case MD5) are forgotten.
  virtual void OnFileDeleted(const std::string& /*md5*/) {}
};

// The language table's text of an id; the id itself when the table has none.
std::wstring Txt(const char* id);
// The text of an id with one "%d" or "%s" filled in.
std::wstring TxtWith(const char* id, const std::wstring& value);

// A custom attribute's text; empty when the control or the attribute is missing.
inline std::wstring Attr(const DuiLib::CControlUI* control, const wchar_t* name) {
  const wchar_t* value = control != nullptr ? control->GetCustomAttribute(name) : nullptr;
  return value != nullptr ? value : L"";
}

// A control found by name inside `parent`.
template <class T = DuiLib::CControlUI>
T* Sub(DuiLib::CPaintManagerUI* pm, DuiLib::CControlUI* parent, const wchar_t* name) {
  if (pm == nullptr || parent == nullptr) return nullptr;
  return dynamic_cast<T*>(pm->FindSubControlByName(parent, name));
}

}  // namespace clouddisk

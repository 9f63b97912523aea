#include "controls/control_util.h"

#include <cwchar>

namespace control_ex {

DWORD ParseArgb(LPCTSTR value) {
  if (!value || !*value) return 0;
  if (*value == L'#') ++value;
  return static_cast<DWORD>(std::wcstoul(value, nullptr, 16));
}

void SendOwnNotify(DuiLib::CControlUI* control, LPCTSTR type) {
  if (!control || !control->GetManager()) return;
  control->GetManager()->SendNotify(control, type, 0, 0, false);
}

}  // namespace control_ex

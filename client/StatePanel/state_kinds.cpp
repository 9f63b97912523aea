#include "StatePanel/state_kinds.h"

#include <cwchar>

#include "NetCore/data_manager.h"

namespace statepanel {

int StateCount(int kind) {
  auto* data = CDataManager::Instance();
  switch (kind) {
    case 2: return data->GetFaultPadCount();
    case 4: return data->GetMaintainPadCount();
    case 1: return data->GetExpirePadCount();
    case 3: return data->GetForbidPadCount();
    case 6: return data->GetOnlinePadCount();
    case 8: return data->GetSpeedPadCount();
    default: return 0;
  }
}

const StateKind* FindStateKind(int kind) {
  for (const StateKind& k : kStateKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

const StateKind* FindStateButton(const wchar_t* name) {
  for (const StateKind& k : kStateKinds)
    if (std::wcscmp(k.button, name) == 0) return &k;
  return nullptr;
}

}  // namespace statepanel

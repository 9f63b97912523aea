#include "RequestRecord/operation_data.h"

#include "Util/window_messages.h"
#include "win/window.h"

OPERATION_DATA::OPERATION_DATA(HWND target) : hwnd(target) {}

OPERATION_DATA::~OPERATION_DATA() {
  if (releaseResult && !result.IsNull()) releaseResult(result);
}

bool OPERATION_DATA::AddParam(const std::string& key, const std::string& value) {
  if (paramCount + 2 > kMaxParams) return false;
  params[paramCount] = key;
  params[paramCount + 1] = value;
  paramCount += 2;
  return true;
}

std::string OPERATION_DATA::GetParam(const std::string& key) const {
  std::string found;
  for (int i = 0; i + 1 < paramCount; i += 2) {
    if (params[i] == key) found = params[i + 1];
  }
  return found;
}

void FreeQueuedResults(HWND hwnd) {
  if (!hwnd) return;
  MSG msg;
  while (PeekMessageW(&msg, hwnd, kMsgRequestResult, kMsgRequestResult, PM_REMOVE)) {
    if (msg.hwnd == hwnd) delete reinterpret_cast<OPERATION_DATA*>(msg.wParam);
  }
}

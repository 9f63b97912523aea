#include "Util/window_messages.h"

#include "win/window.h"

void AllowCrossProcessMessages() {
  for (UINT msg : kCrossProcessMessages) ChangeWindowMessageFilter(msg, MSGFLT_ADD);
}

int AllowWindowMessage(UINT, bool) {
  // No message filter exists on this system: the function is "not available".
  return 0;
}

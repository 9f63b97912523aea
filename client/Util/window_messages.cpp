#include "Util/window_messages.h"

#include "win/window.h"

void AllowCrossProcessMessages() {
  for (UINT msg : kCrossProcessMessages) ChangeWindowMessageFilter(msg, MSGFLT_ADD);
}

int AllowWindowMessage(UINT message, bool allow) {
  return ChangeWindowMessageFilter(message, allow ? MSGFLT_ADD : MSGFLT_REMOVE) ? 1 : 0;
}

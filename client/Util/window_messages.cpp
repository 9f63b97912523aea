#include "Util/window_messages.h"

#include "win/window.h"

void AllowCrossProcessMessages() {
  for (UINT msg : kCrossProcessMessages) ChangeWindowMessageFilter(msg, MSGFLT_ADD);
}

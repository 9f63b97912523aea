#include "guarded_run.h"

#include "../Log/yx_log.h"

namespace util {

void LogEscapedException(const char* where, const char* what) {
  YXLOG_E("%s: exception ended the task: %s", where ? where : "task", what ? what : "");
}

}  // namespace util

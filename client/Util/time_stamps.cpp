#include "time_stamps.h"

#include <cstdio>
#include <ctime>

#include "time_util.h"
#include "user_context.h"

namespace CommonUtil {

std::string FormatLocalTimeMs() {
  int ms = 0;
  std::tm tm = util::clock::LocalNow(&ms);
  char buf[80];
  std::snprintf(buf, sizeof(buf), "%04d-%02d-%02d %d:%d:%d.%d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  return buf;
}

std::string MakePanBatchNo() {
  char buf[96];
  std::snprintf(buf, sizeof(buf), "panbn_%lld_%lld", static_cast<long long>(util::time::Instance()->GetTimeMs()),
                static_cast<long long>(util::CurrentUser().userId));
  return buf;
}

}  // namespace CommonUtil

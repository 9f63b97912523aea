// Request builders shared by several windows.
#pragma once

#include <cstdint>
#include <string>

#include "win/types.h"

class RequestAdapter {
 public:
  // kReqDeleteGroup with "groupId"; the result is posted to window.
  static void ReqDeleteGroup(HWND window, int64_t groupId);
  // kReqPreviewUp for one pad; the flag travels in the first context integer.
  static void ReqPreviewUp(HWND window, const std::string& padCode, int flag);
  // kReqSysConfig; the retry count travels in the first context integer.
  static void ReqSysConfig(HWND window, int retryCount);
  // kReqExpirePadList: every kind of pad, on the secondary pool.
  static void ReqExpirePadList(HWND window);
  // kReqPadStatistic over every group, with the Android grades the client supports, on the secondary pool.
  static void MakePadListParams(HWND window, const std::string& padGrades);
};

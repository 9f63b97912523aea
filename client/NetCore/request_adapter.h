// Request builders shared by several windows (the main window, the device
// list, the location window): each fills one request record (type, target,
// body parameters in order, the context its reply handler reads back) and
// queues it; none waits for the answer, none shows a message.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "win/types.h"

struct OPERATION_DATA;

class RequestAdapter {
 public:
  // Where built records go: the request service by default (main or
  // secondary pool). Tests take them instead; the sink owns the record.
  using Sink = std::function<void(OPERATION_DATA* record, bool secondary)>;
  static void SetSink(Sink sink);
  // The pad grades sent as "supportPadGrades" (the device list registers its list).
  static void SetGradeSource(std::function<std::string()> source);

  // A fresh record of a type for a target, encrypted and posted; null when it cannot be made.
  static OPERATION_DATA* NewRecord(int type, HWND target);
  // Hands a record to the sink; -1 for no record.
  static int Queue(OPERATION_DATA* record, bool secondary = false);

  // 64: delete a group; context value 1 = the group id.
  static int ReqDeleteGroup(HWND window, int64_t groupId);
  // 90: a pad's preview details; the flag travels in context value 1.
  static int ReqPreviewUp(HWND window, const std::string& padCode, int flag);
  // 220: the system configuration; the retry count travels in context value 1.
  static int ReqSysConfig(HWND window, int retryCount);
  // 36: the expiring pads (secondary; sub-kind 4 in context value 1).
  static int ReqExpirePadList(HWND window);
  // 89: the pad statistics of all groups (secondary).
  static int MakePadListParams(HWND window);
  // 14: the pads that can be renewed.
  static int MakePadListParamsAll(HWND window);
  // 8: the signed-in user's details (secondary); the text comes back as context string 1.
  static int ReqUserInfo(HWND window, const std::string& text);
  // 9: the user's picture from its address; -1 without an address.
  static int ReqUserAvatar(HWND window);
  // 232: the grade icons (no window reads the answer; secondary).
  static int ReqGradeIcons();
  // 27: whether the user's pads support the desktop system; the text comes back as context string 1.
  static int ReqCheckSupportMac(HWND window, const std::string& text);
  // 117: the user's assets.
  static int ReqUserAssets(HWND window);
  // 210: a pad's phone model (secondary).
  static int ReqPadModelInfo(HWND window, int64_t padId);
  // 223: sign out.
  static int ReqLogout(HWND window);
  // 165: the cloud disk's configuration (context value 1 = 1).
  static int ReqPanConfig(HWND window);
};

// One cloud phone as the client keeps it, and the records kept beside it.
#pragma once

#include <cstdint>
#include <string>

struct PadInfo {
  int64_t groupId = 0;           // "groupId"
  std::string padCode;           // "padCode", the text key
  int64_t padId = 0;             // "padId", the numeric key
  int64_t expireTime = 0;        // "expireTime"
  int32_t faultStatus = 0;       // "faultStatus"
  int32_t maintStatus = 0;       // "maintStatus"
  std::string padGrade;          // "padGrade" ("1".."7")
  std::string padName;           // "padName"
  std::string idcCode;           // "idcCode"
  std::string uploadServer;      // "uploadServer"
  int32_t taskStatus = 0;        // "taskStatus"
  bool connectLoaded = false;    // connect information received
  bool previewLoaded = false;    // set by the preview loader
  int32_t previewState = 2;      // set by pad code by the device area
  std::string authStatus;        // "authStatus" as decimal text; "2" = granted to this user
  std::string authUser;          // "authUser"
  int64_t authExpireTime = 0;    // "authExpireTime", also from "grantEndTime"
  std::string authGrantControl;  // "authGrantControl"
  int32_t speedBindStatus = 0;
  std::string padType;
  std::string text21;
  std::string text22;
  std::string romVersion;  // "romVersion"
  std::string text24;
  std::string text25;
  std::string text26;
  std::string text27;
  int32_t nums28[9] = {0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::string text29;
  int32_t bindStatus = 0;
  std::string text31;
  std::string text32;
  std::string text33;
  std::string text34;
  std::string text35;
  int64_t remainingTime = 0;
  std::string text37;
  int64_t num38 = 0;
  std::string text39;
  int64_t num40 = 0;
  bool p2pSupport = false;
  int32_t padState = 1;  // decides status polling
  int32_t recoveryStatus = 0;
  int32_t rebootStatus = 0;  // "rebootStatus" of the reboot-status reply
  int32_t recoveryCount = 0;
  std::string bindStatusText;

  // Pad state 2, 3, 4, 7, 8 or 9, or a reboot under way.
  bool NeedsStatusRefresh() const;
  // The grant expiry for a pad granted by another account, else its own expiry.
  int64_t EffectiveExpireTime() const;
};

// Byte-wise comparison of UTF-8 names (unsigned bytes, shorter prefix first).
bool PadNameLess(const std::string& a, const std::string& b);
// The pad orders of the store and the views: 0 name descending, 1 name ascending,
// 2 effective expiry ascending, 3 effective expiry descending, 5 and 6 the system ascending and
// descending; any other kind keeps the order.
bool PadSortLess(int sortKind, const PadInfo& a, const PadInfo& b);

// What a status answer tells of one pad; a pad state of 0 leaves the held one.
struct PadStatus {
  int32_t faultStatus = 0;
  int32_t maintStatus = 0;
  int32_t taskStatus = 0;
  int32_t padState = 0;
};

struct PadGroupInfo {
  int64_t groupId = 0;    // "groupId"
  std::string groupName;  // "groupName"
  int32_t padCount = 0;   // "padCount"
};

struct PadCopyMark {
  int32_t state = 0;
  int32_t taskNumber = 0;
  std::string text;
};

// One pad template as the template list reply gives it.
struct PadTemplateInfo {
  int32_t id = -1;
  int64_t size = 0;
  int32_t status = 0;
  int32_t userPadId = 0;
  int32_t mountTemplatePadCount = 0;
  int64_t createTime = 0;
  std::string romVersion;
  std::string name;
  std::string failReason;
  std::string padType;
  int32_t padGrade = 0;
};

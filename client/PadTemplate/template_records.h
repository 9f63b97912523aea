// The records the template workers hand the windows (by posted messages; the receiver owns them), and
// what one progress row of a template being made comes to.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "PadStore/pad_info.h"

namespace Json {
class Value;
}

// One progress row of a template being made (message kMsgTemplateProgress).
struct TemplateProgressRecord {
  int id = 0;
  int state = 0;
  int64_t totalFilesByte = 0;
  int64_t transferredFilesByte = 0;
  int64_t speedByteSecond = 0;
  bool cancellable = false;
  int64_t userPadId = 0;
  int seq = 0;
  int padSnapshotId = -1;
  int progress = 0;
  std::string failReason;
  PadInfo pad;  // empty, for the receiver's use
};

// A template-copy task started or found (message kMsgCopyTaskFound).
struct CopyTaskRecord {
  int taskId = -1;
  std::vector<int> userPadIds;
  std::string templateName;
};

// Progress of a template-copy task (message kMsgCopyProgress).
struct CopyProgressNotice {
  int taskId = -1;
  int progress = 0;
  bool finished = false;
  bool fullySuccessful = false;
  bool taskStop = false;  // as the progress entry says
};

namespace padtemplate {

// Reads one row of the progress reply; false for a row that is no object or has no positive userPadId.
bool ReadProgressRow(const Json::Value& row, TemplateProgressRecord& out);

// Settles a row: progress clamped to 0..100 (100 once done), a failure text when the service gave
// none. True when the making ended (done or failed), so its pad is no longer watched.
bool SettleProgress(TemplateProgressRecord& record);

// Non-negative ids joined by "," with no trailing separator.
std::string JoinIds(const std::vector<int64_t>& ids);

}  // namespace padtemplate

#include "devicelist/store/pad_info.h"

bool PadInfo::NeedsStatusRefresh() const {
  switch (padState) {
    case 2: case 3: case 4: case 7: case 8: case 9:
      return true;
    default:
      return rebootStatus == 1;
  }
}

int64_t PadInfo::EffectiveExpireTime() const { return authStatus == "2" ? authExpireTime : expireTime; }

#include "PadStore/pad_info.h"

#include <algorithm>

bool PadInfo::NeedsStatusRefresh() const {
  switch (padState) {
    case 2:
    case 3:
    case 4:
    case 7:
    case 8:
    case 9: return true;
    default: return rebootStatus == 1;
  }
}

int64_t PadInfo::EffectiveExpireTime() const { return authStatus == "2" ? authExpireTime : expireTime; }

bool PadNameLess(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
  });
}

bool PadSortLess(int sortKind, const PadInfo& a, const PadInfo& b) {
  switch (sortKind) {
    case 0: return PadNameLess(b.padName, a.padName);
    case 1: return PadNameLess(a.padName, b.padName);
    case 2: return a.EffectiveExpireTime() < b.EffectiveExpireTime();
    case 3: return a.EffectiveExpireTime() > b.EffectiveExpireTime();
    case 5: return PadNameLess(a.romVersion, b.romVersion);
    case 6: return PadNameLess(b.romVersion, a.romVersion);
    default: return false;
  }
}

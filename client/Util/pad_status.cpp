#include "pad_status.h"

#include <set>

bool NeedsStatusRefresh(int state, int secondStatusFlag) {
  static const std::set<int> kStates = {2, 3, 4, 7, 8, 9};
  return kStates.count(state) > 0 || secondStatusFlag == 1;
}

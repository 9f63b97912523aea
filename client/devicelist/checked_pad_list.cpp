/*
 * Passes the calls on to the CheckedPads set and joins its ids with the pad store's records when
 * whole pads are wanted.
 */
#include "devicelist/checked_pad_list.h"

#include "PadStore/pad_data_manager.h"
#include "devicelist/pad_selection.h"

namespace devlist {

bool AddCheckedPad(const PadInfo& pad) { return CheckedPads::Instance().Check(pad.padId, pad.groupId); }

void RemoveCheckedPad(int64_t padId) { CheckedPads::Instance().Uncheck(padId); }

bool IsPadChecked(int64_t padId) { return CheckedPads::Instance().IsChecked(padId); }

void ClearCheckedPads() { CheckedPads::Instance().Clear(); }

std::vector<PadInfo> GetCheckedPads() {
  std::vector<PadInfo> pads;
  for (int64_t id : CheckedPads::Instance().InCheckingOrder()) {
    PadInfo pad;
    // A result of 0 means the pad was found; otherwise the id is left out here but stays checked.
    if (PadDataManager::Instance()->GetPadById(pad, id) == 0) pads.push_back(pad);
  }
  return pads;
}

std::wstring GetCheckLimitText() { return CheckLimitText(); }

}  // namespace devlist

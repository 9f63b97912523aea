/*
 * Carries pad state messages into the views. A message names one pad; its record is read from the
 * store, copied into the shown list, and then handed to the list row, the group bar and the tiles.
 */
#include "devicelist/pad_state_polling.h"

#include <cstdlib>
#include <memory>

#include "devicelist/device_area_host.h"
#include "devicelist/group_bar.h"
#include "devicelist/pad_center_messages.h"
#include "devicelist/pad_list_view.h"
#include "devicelist/pad_refresh_thread.h"
#include "devicelist/pad_row.h"
#include "devicelist/pad_tile_view.h"
#include "PadStore/pad_data_manager.h"

void PadStatePolling::Start(HWND window) {
  target_ = window;
  PadRefreshThread::Instance().Attach(target_);
}

void PadStatePolling::Stop() { PadRefreshThread::Instance().Detach(target_); }

void PadStatePolling::OnPadStateChanged(LPARAM padIdParam) {
  // The status poller hands the pad id as a text; a play window of another process can hand only its number.
  std::string text;
  // The text form is tried first. Text without leading digits becomes 0 and is dropped by the
  // range check below.
  const int64_t padId = TakeOwnMessageText(static_cast<WPARAM>(padIdParam), &text)
                            ? std::strtoll(text.c_str(), nullptr, 10)
                            : static_cast<int64_t>(padIdParam);
  PadInfo pad;
  if (host_.Closing() || padId <= 0 || PadDataManager::Instance()->GetPadById(pad, padId) != 0) return;
  // Assigns into the existing record instead of replacing the pointer, so whoever holds the same
  // record sees the new state.
  for (auto& shown : host_.Shown())
    if (shown->padId == padId) *shown = pad;
  const int64_t now = devlist::ServerTimeMs();
  if (CListContainerElementExUI* row = list_.RowOfPad(padId))
    row->Fill(std::make_shared<PadInfo>(pad), row->GetIndex(), now);
  groups_.RefillPad(pad, now);
  tiles_.ShowPadAgain(pad);
}

void PadStatePolling::OnPadOnline(const std::string& padCode) {
  list_.MarkOnline(padCode);
  groups_.MarkOnline(padCode);
}

// The treasure-chest gift box: its offer asked of the service, opened for its coupons when the offer
// says so, and handed to the asking window as one result message (3702).
#pragma once

#include "NetCore/result_records.h"
#include "win/types.h"

struct OPERATION_DATA;

namespace purchase {

inline constexpr UINT kMsgGiftBoxResult = 3702;  // wParam the gift box (the receiver frees it) or 0; lParam 1 for none

void RequestTreasureChest(HWND target);
// Takes the gift box; frees it when no request can be made.
void RequestUnpackGiftBox(BuyBoxActivityData* data, HWND target);
// The replies of the two requests (also for a missing record).
void OnGiftBoxInfoReply(OPERATION_DATA* record, HWND target);
void OnUnpackGiftBoxReply(OPERATION_DATA* record, HWND target);
// Posts the result: the gift box when shown, else none (and the gift box is freed). 0 without a window.
LRESULT PostGiftBoxResult(BuyBoxActivityData* data, bool show, HWND target);

}  // namespace purchase

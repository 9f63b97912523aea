/*
 * Asks the service for a chest offer, unpacks it if it holds no coupons yet, and posts the outcome
 * to a window. RequestTreasureChest leads to OnGiftBoxInfoReply, which either ends the chain or
 * passes the same box to RequestUnpackGiftBox, whose reply goes to OnUnpackGiftBoxReply. One
 * heap-allocated box travels the whole way, and whoever holds the pointer must pass it on or
 * delete it.
 */
#include "Purchase/gift_box.h"

#include <json/json.h>

#include "NetCore/request_manager.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/json_text.h"
#include "Util/report.h"
#include "win/window.h"

namespace purchase {
namespace {

// Moves the box out of the record: the caller owns it afterwards, and the emptied result no longer
// refers to it.
BuyBoxActivityData* TakeGiftBox(OPERATION_DATA* record) {
  if (!record || record->result.IsNull()) return nullptr;
  BuyBoxActivityData* data = record->result.AnyCast<BuyBoxActivityData*>();
  record->result = Any();
  return data;
}

void ReportFailure(const char* step, OPERATION_DATA* record) {
  Json::Value v(Json::objectValue);
  v["key"] = step;
  v["errorCode"] = record ? record->resultCode : 0;
  util::Report::Instance()->ReportStatInfo("getgiftboxconffail_report", util::CompactJson(v));
}

}  // namespace

LRESULT PostGiftBoxResult(BuyBoxActivityData* data, bool show, HWND target) {
  if (!show && data) {
    delete data;
    data = nullptr;
  }
  if (!target) {
    delete data;
    return 0;
  }
  // A shown box travels in wParam with lParam 0; otherwise wParam is 0 and lParam 1. After a
  // successful post the box must not be touched here.
  if (!PostMessageW(target, kMsgGiftBoxResult, reinterpret_cast<WPARAM>(show ? data : nullptr), show ? 0 : 1)) {
    delete data;  // nobody receives it
    return 0;
  }
  return 1;
}

void RequestTreasureChest(HWND target) {
  if (!target || !IsWindow(target)) return;
  auto* record = new OPERATION_DATA(target);
  record->requestType = kReqTreasureActivityInfo;
  record->encrypt = true;
  record->post = true;
  record->AddParam("activityCode", "open_treasure_chest");
  HoldOwnedResult(record, new BuyBoxActivityData());
  record->callback = [target](OPERATION_DATA* done) {
    // The handler takes the box out of the record, so it has to run before ReleaseRecord.
    OnGiftBoxInfoReply(done, target);
    ReleaseRecord(done);
  };
  RequestManager::Instance()->AddRequest(record);
}

void OnGiftBoxInfoReply(OPERATION_DATA* record, HWND target) {
  BuyBoxActivityData* data = TakeGiftBox(record);
  if (!record || record->resultCode != 0) {
    ReportFailure("giftboxinfo", record);
    PostGiftBoxResult(data, false, target);
    return;
  }
  if (!data) {
    PostGiftBoxResult(nullptr, false, target);
  } else if (data->popped) {
    PostGiftBoxResult(data, false, target);
  } else if (data->config.openTreasureWay == 1) {
    // No coupons and activity 57 means a second request; two coupons, or activity 0 with nothing
    // to unpack, are shown as they are.
    if (data->coupons.empty() && data->config.activityId > 0) {
      RequestUnpackGiftBox(data, target);
    } else {
      data->config.openedTreasureTitle = "还有优惠券忘记使用";
      PostGiftBoxResult(data, true, target);
    }
  } else {
    delete data;  // an offer of another kind: nothing to show
  }
}

void RequestUnpackGiftBox(BuyBoxActivityData* data, HWND target) {
  if (!data) return;
  if (!target || !IsWindow(target)) {
    delete data;
    return;
  }
  auto* record = new OPERATION_DATA(target);
  record->requestType = kReqOpenTreasure;
  record->encrypt = true;
  record->post = true;
  record->AddParam("activityId", std::to_string(data->config.activityId));
  HoldOwnedResult(record, data);
  record->callback = [target](OPERATION_DATA* done) {
    OnUnpackGiftBoxReply(done, target);
    ReleaseRecord(done);
  };
  RequestManager::Instance()->AddRequest(record);
}

void OnUnpackGiftBoxReply(OPERATION_DATA* record, HWND target) {
  BuyBoxActivityData* data = TakeGiftBox(record);
  if (!record || record->resultCode != 0) ReportFailure("unpackgiftboxdialog", record);
  // The box is tested before its coupons, as the record may be missing or empty.
  PostGiftBoxResult(data, data && !data->coupons.empty(), target);
}

}  // namespace purchase

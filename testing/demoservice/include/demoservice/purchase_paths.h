// Paths of the purchase, order, promotion and notice endpoints and of the service's purchase pages.
#pragma once

namespace zu::demo {

inline constexpr const char* kPathAd = "/qtx/resource/post/ad";                                         // type 28
inline constexpr const char* kPathTreasureInfo = "/qtx/activity/post/treasureActivityInfo";             // type 159
inline constexpr const char* kPathTreasureBroadcast = "/qtx/activity/get/treasureAwardBroadcast";       // type 160
inline constexpr const char* kPathOpenTreasure = "/qtx/activity/post/openTreasure";                     // type 161
inline constexpr const char* kPathFreeSpeedUp = "/qtx/resource/post/findFreeAccelerator";               // type 179
inline constexpr const char* kPathTakeFreeSpeedUp = "/qtx/resource/post/receiveFreeAcceleratorNotify";  // type 180
inline constexpr const char* kPathPopRecord = "/qtx/information/post/popRecord";                        // type 162
inline constexpr const char* kPathExpiringSoon = "/qtx/pad/post/listExpiringSoonPadInfo";               // type 207
inline constexpr const char* kPathSimplePads = "/qtx/pad/post/findSimplePadList";                       // type 208
inline constexpr const char* kPathFindOrders = "/qtx/order/post/findOrders";                            // type 177
inline constexpr const char* kPathDeleteOrders = "/qtx/order/post/deleteOrders";                        // type 26
inline constexpr const char* kPathUpdateNotice = "/qtx/information/post/updateNoticeMsg";               // type 31
inline constexpr const char* kPathNoticePage = "/qtx/resource/post/findUserNoticePage";                 // type 32
inline constexpr const char* kPathInformationList = "/qtx/resource/post/getInformationList";            // type 33
inline constexpr const char* kPathMessageList = "/qtx/information/post/messageList";                    // type 35

// The pages (below the public web host the client builds their addresses from).
inline constexpr const char* kPagesPrefix = "/saas/h5/";
inline constexpr const char* kPageBuy = "/saas/h5/checkstand";
inline constexpr const char* kPageOrder = "/saas/h5/order";
inline constexpr const char* kPageProxy = "/saas/h5/proxy";
inline constexpr const char* kPageCashier = "/saas/h5/cashier";
inline constexpr const char* kPageCashierPay = "/saas/h5/cashier/pay";  // POST, JSON {session, padCode, days}
inline constexpr const char* kPagePicture = "/saas/h5/picture/";        // + name + ".png"

}  // namespace zu::demo

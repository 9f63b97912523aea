// Result records that parse functions fill key by key and hand to windows.
#pragma once

#include <cstdint>
#include <list>
#include <string>
#include <vector>

#include "NetCore/api_models.h"

namespace net {

struct NodeAddress {
  std::string ip;
  int port = 0;
};
struct ControlNode {
  NodeAddress address;
};
// One remote node with a separate address per transport; one that the reply leaves out keeps an
// empty ip and port 0.
struct RemoteNode {
  NodeAddress tcp;
  NodeAddress ws;
  NodeAddress udp;
};
struct ScreenNode {
  NodeAddress address;
  int16_t fps = 0;
  int16_t gop = 0;
  std::string bitrate;
  std::string resolution;
};
// Connection information of one pad (kReqConnectInfo, kReqRefreshToken).
struct ConnectNode {
  // padCode tells which pad the three lists belong to; any of them may be empty, so a window must
  // look before taking the first entry.
  std::string padCode;
  std::string sessionId;
  std::string priority;
  std::list<RemoteNode> remoteNodes;
  std::list<ControlNode> controlNodes;
  std::list<ScreenNode> screenNodes;
};

}  // namespace net

// userPadId starts at -1, unlike the 0 in ExpirePadEntry and SimplePadInfo, so a test for an
// unfilled one differs here.
struct PadCopyCheckData {
  std::string padCode;
  std::string padType;
  std::string mountPadTemplateName;
  std::string padName;
  std::string padGrade;
  int64_t expireTime = 0;
  int64_t userPadId = -1;
  std::string errorMsg;
  int code = 0;
};

struct ExpirePadEntry {
  int64_t padId = 0;
  int64_t userPadId = 0;
  std::string padCode;
  std::string padName;
  std::string padGrade;
  int64_t expireTime = 0;
};
struct PadExpireData {
  int surplusHours = 0;
  int padNum = 0;
  std::vector<ExpirePadEntry> expirePadInfos;
  std::vector<ExpirePadEntry> iosExpirePadInfos;
};

// padGrade is a number here and a text in ExpirePadEntry and PadCopyCheckData, so the values need
// converting before they are compared.
struct SimplePadInfo {
  int idcId = 0;
  int padGrade = 0;
  int padId = 0;
  int isFree = 0;
  int64_t userPadId = 0;
  std::string padCode;
  std::string padName;
  std::string padType;
  std::string romVersion;
  std::vector<std::string> areaNameSet;
};

struct PadCopyItem {
  int padId = 0;
  int copyStatus = 0;  // 2 succeeded, 3 failed, others still copying
  int userPadId = 0;
  std::string padCode;
  std::string padName;
  std::string failReason;
  int64_t expireTime = 0;
  int padGrade = 0;
  std::string padType;
};
// Progress per pad lives in copyList: count the items with copyStatus 2 and 3 to get the finished
// ones, since the record has no total for them. padTemplateId starts at -1, taskId at 0.
struct PadCopyProgressData {
  int taskId = 0;
  bool taskStop = false;
  int padTemplateId = -1;
  int64_t totalFilesByte = 0;
  std::string padTemplateName;
  std::string romVersion;
  std::vector<PadCopyItem> copyList;
};

// The adapter's ReqPadModelInfo presets this type as its record's result holder, and a holder is
// recognised by its type, so the builder, the parser and the reader must agree on it. A lon and
// lat of 0 can't be told from a place at 0, 0.
struct PadDevicePhoneInfo {
  std::string androidid, imei, manufacturer, serialno, wifimac, brand, model;
  int64_t padId = 0;
  int rootStatus = 0;
  double lon = 0;
  double lat = 0;
};

struct LanguageInfo {
  std::string country, countryLan, explain, language;
};
struct ZoneInfo {
  std::string city, description, descriptionZn, gmt, timeZone;
};
struct MobileBrand {
  std::string brand;
  std::vector<std::string> modelList;
};
struct MobileModeInfo {
  std::string manufacturer;
  std::vector<MobileBrand> brandList;
};
// Both lists can be filled at once, so an empty fail list, not a filled success list, shows that
// no pad failed.
struct RebootInfo {
  std::vector<int64_t> success;
  std::vector<int64_t> fail;
};
struct SShInfo {
  std::string sshCommand;
  std::string sshPwd;
};
// One pad of 211's many-pad form (the ADB window): the pad and its SSH details.
struct ADBSocketInfo {
  int64_t padId = 0;
  std::string padCode;
  std::string sshCommand;
  std::string sshPwd;
};
struct PadStatusInfo {
  int faultStatus = 0;
  int maintStatus = 0;
  int taskStatus = 0;
  int padState = 0;  // "padStatus"; 0 when the reply has none
  std::string padCode;
  int64_t padId = 0;
};
struct PayCodeData {
  std::string qcToken;
  int durationTime = 0;
};
struct HeaderImage {
  int id = 0;
  std::string avatar1, avatar2, avatar3, avatar4;
};
struct SpeedUploadInfo {
  int64_t uploadId = 0;
  int uploadCode = 0;
  std::string msg;
};
struct UploadLogRsp {
  std::string fileName;
  int64_t finishTime = 0;
  int64_t padId = 0;
  int64_t uploadId = 0;
  int64_t fileSize = 0;
  std::string uploadStatus;
  std::string padFullPath;
};
struct RenewalGoodsAction {
  std::string message;
  bool needSignup = false;
  std::string signupInfo;
};
// padId is a text here and an int64_t in records such as PadStatusInfo. The price is held as a
// number and as a text, and nothing in the record keeps the two in step.
struct RenewalGoodsInfo {
  std::string code, id, goodsName, nextRenewalPriceString, nextRenewalTime, payMode, padId, padName, padGrade, leftTime,
      padCode, padType, contractPadCode, contractNum;
  int payType = 0, nextRenewalPrice = 0, status = 0, discountAmount = 0, firstChargeGoodsFlag = 0;
  int64_t padExpireTime = 0;
};
using RenewalGoodsInfoList = std::vector<RenewalGoodsInfo>;

struct NewPadRootInfo {
  std::vector<PadTaskItem> success;
  std::vector<int64_t> fail;
};
struct BatchRenameInfo {
  int64_t padId = -1;
  std::string newPadName;
};
struct BuyBoxActivityData {
  int64_t lastOpenDate = 0;
  bool popped = false;
  std::string strategys;
  std::string couponListText;
  std::vector<TreasureCouponItem> coupons;
  TreasureActivityInfo config;
};

struct CloudDiskIdc {
  std::string uploadServer;
  std::string idcCode;
  int64_t idcId = 0;
};
// present separates a block that was filled from one left at its defaults, whose zeros would
// otherwise read as an expiry time of 0.
struct CloudDiskExpire {
  bool present = false;
  bool showNotice = false;
  int64_t id = 0;
  std::string cloudSpaceCode;
  int64_t cloudSpace = 0;
  int64_t expireTime = 0;
  // The disk's closing for too few pads: the least pad count it needs and the day it closes (a text).
  int padNum = 0;
  std::string remainDays;
};
// willExpirePan is a plain member, so it exists even when no disk is closing; its present flag
// tells. state starts at 0, which is none of the three values named below.
struct CloudDiskEntrance {
  bool panSwitch = false;
  int64_t totalSpace = 0;
  int64_t usedSpace = 0;
  int64_t initSpace = 0;
  std::string idcCode;
  CloudDiskExpire willExpirePan;
  std::vector<CloudDiskIdc> idcList;
  int state = 0;  // 2 expiring within 7 days, 1 switched on, 3 off
};
// fileName and filePath are wide strings while the other texts are byte strings, so a name that
// arrives as bytes has to be converted on its way in.
struct CloudDiskFileInfo {
  int64_t id = 0;
  std::wstring fileName;
  int64_t finishTime = 0;
  std::string idcCode, packageName, sha, md5;
  int fileStatus = 0;
  std::string fileExtensionName;
  int64_t fileSize = 0;
  int64_t createTime = 0;
  std::string iconUrl, downloadServer;
  std::wstring filePath;
  std::string version;
  bool selected = false;
};
struct CloudDiskFileListData {
  int64_t pageSize = 0, pageNum = 0, totalCount = 0, totalPage = 0, pageType = 0;
  std::vector<CloudDiskFileInfo> fileList;
};
struct CloudDiskFilesItem {
  int kind = 0;
  bool success = false;
  std::vector<std::wstring> names;
};
struct CloudDiskTransmissionItem {
  int64_t uploadId = 0, padId = 0, fileSize = 0, finishTime = 0, createTime = 0;
  std::string fileName, padCode, md5;
  int uploadStatus = 0;
};
struct CloudDiskTransmissionLog {
  int64_t totalPage = 0, pageSize = 0, totalCount = 0;
  std::string batchNo;
  std::vector<CloudDiskTransmissionItem> pageData;
};

struct OrderItemInfo {
  int orderStatus = 0;
  std::string acceleratorName, orderStatusName, padCode, padName;
};
// Two sets side by side: goodsSum, orderId and orderItems, and the same three ending in Acc.
// Price, status and time exist once for the record.
struct OrderInfo {
  int goodsSum = 0;
  std::string orderId;
  int orderPrice = 0;
  int orderStatus = 0;
  std::string orderStatusName, goodsName;
  int64_t orderTime = 0;
  int goodsSumAcc = 0;
  std::string orderIdAcc;
  std::vector<OrderItemInfo> orderItems;
  std::vector<OrderItemInfo> orderItemsAcc;
};
// nextCursor starts at 0, so hasNext and not the cursor's value says whether a further page can be
// asked for.
struct OrderListInfo {
  bool hasNext = false;
  int64_t nextCursor = 0;  // the service's cursor of the next page
  std::vector<OrderInfo> orders;
};

struct SpeedNamedUrl {
  std::string name, url;
};
struct SpeedGoods {
  std::string goodsName, goodIcon;
  int goodsId = 0, goodsPrice = 0, goodsPriceShow = 0, onlineTime = 0;
};
struct SpeedGoodInfo {
  bool acceleratorEnable = false;
  int maxBuyLimit = 0;
  std::string acceleratorEnableMsg;
  std::vector<SpeedNamedUrl> privileges;
  std::vector<SpeedNamedUrl> games;
  std::vector<SpeedGoods> goods;
};
struct SpeedFreePackageInfo {
  int acceleratorTime = 0;
  bool receiveStatus = false;
};

using SystemNoticeInfo = UserNoticeItem;
using SystemActivityInfo = InformationItem;
using SystemMessageInfo = MessageItem;
using GiftActivationInfo = GiftActivationItem;
using GiftCoupInfo = GiftCouponItem;

struct UserProtocolEntry {
  ProtocolNoticeInfo notice;
  std::vector<UserProtocolItem> protocols;
};
using UserProtocolList = std::vector<UserProtocolEntry>;

// One promotion picture or advert of a module (kept by the data manager).
struct ActivityPictureInfo {
  // AdvertRecord and ActivityModule below are other names for this same type, so neither an
  // overload nor a type check can tell them apart.
  int32_t reorder = 0;
  int32_t playTime = 0;
  std::string sevenPictureUrl;
  std::string sixSixPictureUrl;
  int32_t pictureId = 0;
  std::string linkType;
  std::string pictureName;
  std::string moduleCode;
  int32_t extra = 0;
  std::string webLink;
  int32_t buyBtnStatus = 0;
  std::string localPicturePath;
  std::string responseText;
  std::string userLabel;
  // linkType, extra, webLink, localPicturePath, responseText and userLabel are not in this list,
  // so their values have to be carried by other code. A new field that should travel as JSON has
  // to be added by name.
  ZU_JSON_FIELDS(reorder, playTime, sevenPictureUrl, sixSixPictureUrl, pictureId, pictureName, moduleCode, buyBtnStatus)
};
using AdvertRecord = ActivityPictureInfo;
using ActivityModule = ActivityPictureInfo;

// Plain records that replies of the service are decoded into; members in
// the order of their JSON keys. Absent or null keys keep the defaults.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "NetCore/json_binding.h"

// nested only
struct AppVersionItem {
  int64_t appVersionId = 0;
  int64_t fileSize = 0;
  std::string versionName;
  ZU_JSON_FIELDS(appVersionId, fileSize, versionName)
};

// kReqMarketAppList
struct MarketAppItem {
  int64_t appId = 0;
  std::string appIcon;
  std::string appName;
  std::string appPackage;
  int32_t preInstallFlag = 0;
  int32_t preInstallRootStatus = 0;
  std::vector<AppVersionItem> versionList;
  ZU_JSON_FIELDS(appId, appIcon, appName, appPackage, preInstallFlag, preInstallRootStatus, versionList)
};

// nested only
struct AreaIdcItem {
  int32_t areaIdcId = 0;
  std::string area;
  std::string idcIds;
  std::vector<int32_t> supportRenewalSysRomConfigIdList;
  ZU_JSON_FIELDS(areaIdcId, area, idcIds, supportRenewalSysRomConfigIdList)
};

// kReqLoginKey
struct UserKeyInfo {
  int64_t userId = 0;
  std::string rsaPubKey;
  ZU_JSON_FIELDS(userId, rsaPubKey)
};

// kReqBatchGrantAuthorization, kReqExtendAuthorizationTime
struct BatchGrantResult {
  int32_t failNum = 0;
  std::string failReason;
  int32_t successNum = 0;
  ZU_JSON_FIELDS(failNum, failReason, successNum)
};

// nested only
struct SupportGoodsItem {
  int32_t goodsId = 0;
  std::string goodsType;
  std::string padType;
  ZU_JSON_FIELDS(goodsId, goodsType, padType)
};

// kReqTreasureActivityInfo, kReqOpenTreasure
struct TreasureCouponItem {
  int32_t couponId = 0;
  int32_t typeId = 0;
  int32_t couponStatus = 0;
  int32_t bindStatus = 0;
  int64_t couponStartTime = 0;
  int64_t couponEndTime = 0;
  int32_t mosFavorableMoney = 0;
  std::string couponCode;
  std::string couponName;
  std::string couponMoney;
  std::string couponCondition;
  std::string couponType;
  std::vector<SupportGoodsItem> supportGoods;
  int32_t usageScene = 0;
  std::string romVersions;
  ZU_JSON_FIELDS(couponId, typeId, couponStatus, bindStatus, couponStartTime, couponEndTime, mosFavorableMoney,
                 couponCode, couponName, couponMoney, couponCondition, couponType, supportGoods, usageScene,
                 romVersions)
};

// kReqTreasureActivityInfo
struct TreasureActivityInfo {
  int32_t activityId = 0;
  int32_t checkDeskFloatTreasureStatus = 0;
  int32_t checkDeskPopStatus = 0;
  int32_t fingerBottomDistance = 0;
  int32_t fingerRightDistance = 0;
  int32_t fingerSwitch = 0;
  int32_t homePageFloatTreasureStatus = 0;
  int32_t homePagePopStatus = 0;
  int32_t intervalTime = 0;
  int32_t treasureType = 0;
  int32_t scene = 0;
  int32_t openTreasureWay = 0;
  std::string treasureSubTitle;
  std::string unopenedTreasureTitle;
  std::string treasureTitlePicture;
  std::string treasureTitlePicturePc;
  std::string openedTreasureTitle;
  std::string checkDeskFloatTreasureTitle;
  ZU_JSON_FIELDS(activityId, checkDeskFloatTreasureStatus, checkDeskPopStatus, fingerBottomDistance,
                 fingerRightDistance, fingerSwitch, homePageFloatTreasureStatus, homePagePopStatus, intervalTime,
                 treasureType, scene, openTreasureWay, treasureSubTitle, unopenedTreasureTitle, treasureTitlePicture,
                 treasureTitlePicturePc, openedTreasureTitle, checkDeskFloatTreasureTitle)
};

// kReqRenewPadList
struct RenewPadItem {
  std::string padCode;
  std::string userPadName;
  std::string padStatus;
  int32_t padId = 0;
  int64_t expireTime = 0;
  ZU_JSON_FIELDS(padCode, userPadName, padStatus, padId, expireTime)
};

// kReqScreenshotList
struct PadScreenItem {
  int32_t screenFrequency = 0;
  std::string padCode;
  std::string screenshotImgUrl;
  ZU_JSON_FIELDS(screenFrequency, padCode, screenshotImgUrl)
};

// kReqBindPhoneRemind
struct BindPhoneRemind {
  bool remindFlag = false;
  bool doneFlag = false;
  bool isNewUser = false;
  ZU_JSON_FIELDS(remindFlag, doneFlag, isNewUser)
};

// kReqCheckIosPadBuy
struct IosBuyCheck {
  int16_t buyStatus = 0;
  std::string title;
  ZU_JSON_FIELDS(buyStatus, title)
};

// kReqGoodsList
struct CheckStandInfo {
  std::string endTime;
  std::string limitedOfferText;
  std::string mainTitle;
  int32_t showCountdown = 0;
  std::string startTime;
  std::string subtitle;
  ZU_JSON_FIELDS(endTime, limitedOfferText, mainTitle, showCountdown, startTime, subtitle)
};

// nested only
struct CombinedPaymentItem {
  int32_t greaterOrEqual = 0;
  int32_t lessThant = 0;
  int32_t goodsPrice = 0;
  ZU_JSON_FIELDS(greaterOrEqual, lessThant, goodsPrice)
};

// nested only
struct UsableCouponItem {
  std::string couponName;
  std::string couponMoney;
  int32_t goodsDiscountMoney = 0;
  int32_t couponType = 0;
  std::string couponCode;
  std::string couponCondition;
  int64_t couponStartTime = 0;
  int64_t couponEndTime = 0;
  int32_t isUsable = 0;
  ZU_JSON_FIELDS(couponName, couponMoney, goodsDiscountMoney, couponType, couponCode, couponCondition, couponStartTime,
                 couponEndTime, isUsable)
};

// kReqGroupList
struct PadGroupItem {
  int64_t groupId = 0;
  std::string groupName;
  int32_t padCount = 0;
  ZU_JSON_FIELDS(groupId, groupName, padCount)
};

// kReqSigninTask
struct SigninTaskItem {
  std::string taskName;
  std::string taskModule;
  std::string taskType;
  std::string taskCode;
  int32_t taskThreshold = 0;
  std::string conditionType;
  int32_t finishCount = 0;
  int32_t awardCount = 0;
  std::string awardDesc;
  int32_t scoreAward = 0;
  int32_t rbcAward = 0;
  ZU_JSON_FIELDS(taskName, taskModule, taskType, taskCode, taskThreshold, conditionType, finishCount, awardCount,
                 awardDesc, scoreAward, rbcAward)
};

// kReqFinishTaskAward
struct TaskAwardInfo {
  int32_t rbcAward = 0;
  int32_t scoreAward = 0;
  int32_t taskId = 0;
  int32_t timesAward = 0;
  ZU_JSON_FIELDS(rbcAward, scoreAward, taskId, timesAward)
};

// kReqGameAppList
struct GameAppItem {
  std::string gameAppName;
  std::string packageName;
  std::string gameImage;
  int32_t appType = 0;  // 0 game, 1 software: set by the app chooser, not in the reply
  ZU_JSON_FIELDS(gameAppName, packageName, gameImage)
};

// kReqExpirePadList
struct ExpirePadItem {
  int32_t padId = 0;
  std::string padCode;
  int64_t expireTime = 0;
  std::string padName;
  int32_t padGrade = 0;
  std::string padType;
  int32_t userPadId = 0;
  ZU_JSON_FIELDS(padId, padCode, expireTime, padName, padGrade, padType, userPadId)
};

// kReqGifts
struct GiftActivationItem {
  std::string activationCode;
  std::string activationName;
  int32_t activationStatus = 0;
  int64_t endTime = 0;
  int64_t startTime = 0;
  ZU_JSON_FIELDS(activationCode, activationName, activationStatus, endTime, startTime)
};

// kReqGifts
struct GiftCouponItem {
  std::string couponCode;
  std::string couponCondition;
  std::string couponMoney;
  std::string couponName;
  int32_t couponStatus = 0;
  int32_t couponType = 0;
  int64_t endTime = 0;
  int64_t startTime = 0;
  ZU_JSON_FIELDS(couponCode, couponCondition, couponMoney, couponName, couponStatus, couponType, endTime, startTime)
};

// kReqGoodsList
struct GoodsItem {
  int32_t goodsId = 0;
  int32_t goodsRealPrice = 0;
  int32_t goodsType = 0;
  int32_t goodsOrgPrice = 0;
  int32_t lowestPrice = 0;
  std::string goodsIcon;
  bool hasActivity = false;
  std::string goodsDesc;
  std::string goodsDetail;
  std::string goodsName;
  std::string goodsCode;
  int32_t goodsTime = 0;
  bool displayAreaGoods = false;
  int32_t actGoodsId = 0;
  std::vector<UsableCouponItem> usableCouponList;
  std::vector<CombinedPaymentItem> combinedPayments;
  ZU_JSON_FIELDS(goodsId, goodsRealPrice, goodsType, goodsOrgPrice, lowestPrice, goodsIcon, hasActivity, goodsDesc,
                 goodsDetail, goodsName, goodsCode, goodsTime, displayAreaGoods, actGoodsId, usableCouponList,
                 combinedPayments)
};

// nested only
struct PrivilegeItem {
  std::string privilegeIcon;
  std::string privilegeName;
  ZU_JSON_FIELDS(privilegeIcon, privilegeName)
};

// kReqGoodsList
struct GoodsTypeItem {
  CheckStandInfo checkStandInfo;
  int32_t goodsTypeId = 0;
  int32_t goodsTypeIndex = 0;
  std::string goodsTypeName;
  std::string goodsTypeDesc;
  std::string privilegeDesc;
  std::string goodsTypeIconUrl;
  std::vector<PrivilegeItem> privilegeInfos;
  std::string strategys;
  ZU_JSON_FIELDS(checkStandInfo, goodsTypeId, goodsTypeIndex, goodsTypeName, goodsTypeDesc, privilegeDesc,
                 goodsTypeIconUrl, privilegeInfos, strategys)
};

// kReqFindLbsCollect
struct LbsCollectItem {
  int32_t userId = 0;
  int32_t collectId = 0;
  float longitude = 0;
  float latitude = 0;
  std::string alias;
  ZU_JSON_FIELDS(userId, collectId, longitude, latitude, alias)
};

// kReqPadGradeCount
struct PadGradeCount {
  int32_t vipCount = 0;
  int32_t svipCount = 0;
  int32_t gvipCount = 0;
  int32_t kvipCount = 0;
  ZU_JSON_FIELDS(vipCount, svipCount, gvipCount, kvipCount)
};

// nested only
struct GrantCodeInfo {
  int32_t usingState = 0;
  int32_t grantCodeStatus = 0;
  std::string code;
  int64_t expireTime = 0;
  ZU_JSON_FIELDS(usingState, grantCodeStatus, code, expireTime)
};

// nested only
struct GrantInfo {
  std::string account;
  int64_t expireTime = 0;
  int32_t grantPadType = 0;
  ZU_JSON_FIELDS(account, expireTime, grantPadType)
};

// nested only
struct GrantDetail {
  int32_t grantOperate = 0;
  int32_t grantMode = 0;
  int32_t grantRelationType = 0;
  GrantInfo grantInfo;
  GrantCodeInfo grantCode;
  ZU_JSON_FIELDS(grantOperate, grantMode, grantRelationType, grantInfo, grantCode)
};

// kReqGrantListByPadIds
struct GrantPadItem {
  std::string padCode;
  int32_t userPadId = 0;
  std::string userPadName;
  int64_t expireTime = 0;
  GrantDetail grant;
  ZU_JSON_FIELDS(padCode, userPadId, userPadName, expireTime, grant)
};

// kReqGrantList
struct GrantList {
  std::vector<GrantPadItem> grantList;
  ZU_JSON_FIELDS(grantList)
};

// kReqHotSearchList
struct HotSearchItem {
  int32_t id = 0;
  std::string searchName;
  ZU_JSON_FIELDS(id, searchName)
};

// kReqInstalledApps
struct InstalledAppItem {
  std::string appName;
  std::string appPackage;
  std::string appVersionName;
  ZU_JSON_FIELDS(appName, appPackage, appVersionName)
};

// kReqMyAppList
struct MyAppItem {
  int64_t id = 0;
  std::string fileName;
  int64_t fileTime = 0;
  std::string idcCode;
  std::string packageName;
  std::string sha;
  std::string md5;
  std::string fileExtensionName;
  int64_t fileSize = 0;
  int64_t createTime = 0;
  std::string iconUrl;
  std::string downloadServer;
  std::string filePath;
  std::string version;
  std::string versionName;
  int32_t preInstallFlag = 0;
  int32_t preInstallRootStatus = 0;
  ZU_JSON_FIELDS(id, fileName, fileTime, idcCode, packageName, sha, md5, fileExtensionName, fileSize, createTime,
                 iconUrl, downloadServer, filePath, version, versionName, preInstallFlag, preInstallRootStatus)
};

// kReqNewPadReboot, kReqBatchUpdatePadInfo
struct PadTaskItem {
  std::string appOp;
  std::string brand;
  int64_t padId = 0;
  int64_t taskId = 0;
  ZU_JSON_FIELDS(appOp, brand, padId, taskId)
};

// kReqOrderQuery
struct OrderQueryItem {
  int64_t createTime = 0;
  std::string orderBizType;
  int16_t orderPayStatus = 0;
  int16_t totalFee = 0;
  ZU_JSON_FIELDS(createTime, orderBizType, orderPayStatus, totalFee)
};

// kReqPadCount
struct RenewPadCount {
  int32_t count = 0;
  int32_t canRenewPadCount = 0;
  ZU_JSON_FIELDS(count, canRenewPadCount)
};

// kReqPanLogAppList
struct UploadLogItem {
  std::string fileName;
  std::string iconUrl;
  std::string packageName;
  std::string versionName;
  int64_t id = 0;
  int64_t fileSize = 0;
  std::string version;
  int64_t finishTime = 0;
  std::string downloadServer;
  std::string filePath;
  ZU_JSON_FIELDS(fileName, iconUrl, packageName, versionName, id, fileSize, version, finishTime, downloadServer,
                 filePath)
};

// kReqPermissionList
struct PermissionItem {
  std::string permissionType;
  std::string permissionName;
  std::string permissionCode;
  bool checked = false;
  ZU_JSON_FIELDS(permissionType, permissionName, permissionCode, checked)
};

// kReqPreviewUp
struct PreviewUpItem {
  int64_t expendTime = 0;
  std::string leftTime;
  int32_t betweenPrice = 0;
  int32_t iconIndex = 0;
  std::string strategys;
  ZU_JSON_FIELDS(expendTime, leftTime, betweenPrice, iconIndex, strategys)
};

// kReqCheckUserProtocol
struct UserProtocolItem {
  std::string protocolName;
  std::string protocolUrl;
  ZU_JSON_FIELDS(protocolName, protocolUrl)
};

// kReqRbcRecords
struct RbcRecordItem {
  int32_t recordId = 0;
  int32_t type = 0;
  std::string typeName;
  int64_t amount = 0;
  int64_t createTime = 0;
  ZU_JSON_FIELDS(recordId, type, typeName, amount, createTime)
};

// kReqUserRbcInfo
struct UserRbcInfo {
  int64_t rbcAmount = 0;
  std::string rbcFeatureRule;
  int64_t expireRbcAmount = 0;
  int64_t expireTime = 0;
  ZU_JSON_FIELDS(rbcAmount, rbcFeatureRule, expireRbcAmount, expireTime)
};

// nested only
struct RenewalRomItem {
  int32_t renewalSysRomConfigId = 0;
  std::string padGrade;
  std::string romVersion;
  std::string padTypeName;
  std::vector<int32_t> supportAreaIdcIdList;
  ZU_JSON_FIELDS(renewalSysRomConfigId, padGrade, romVersion, padTypeName, supportAreaIdcIdList)
};

// kReqRenewalConditionalOptions
struct RenewalOptions {
  std::vector<RenewalRomItem> romList;
  std::vector<AreaIdcItem> areaIdcList;
  bool losslessAvailable = false;
  ZU_JSON_FIELDS(romList, areaIdcList, losslessAvailable)
};

// kReqRenewal
struct RenewalResultItem {
  std::string padCode;
  std::string newPadCode;
  std::string reason;
  bool result = false;
  int32_t newPadId = 0;
  int32_t padId = 0;
  int32_t idcId = 0;
  std::string padClassify;
  std::string romVersion;
  std::string padGrade;
  std::string grade;
  int32_t newIdcId = 0;
  std::string newPadClassify;
  std::string newRomVersion;
  std::string newPadGrade;
  std::string newGrade;
  std::string newPackageNames;
  ZU_JSON_FIELDS(padCode, newPadCode, reason, result, newPadId, padId, idcId, padClassify, romVersion, padGrade, grade,
                 newIdcId, newPadClassify, newRomVersion, newPadGrade, newGrade, newPackageNames)
};

// kReqScreenshotToken
struct ScreenshotTokenItem {
  int64_t padId = 0;
  std::string screenshotToken;
  std::string screenshotUrl;
  ZU_JSON_FIELDS(padId, screenshotToken, screenshotUrl)
};

// kReqSigninTask
struct SigninDayItem {
  int32_t finishDay = 0;
  int64_t finishTime = 0;
  ZU_JSON_FIELDS(finishDay, finishTime)
};

// kReqSigninTask
struct SigninStageItem {
  std::string remark;
  std::string taskName;
  int32_t scoreAward = 0;
  int32_t rbcAward = 0;
  int32_t conditionValueEnd = 0;
  int32_t conditionValueStart = 0;
  std::string conditionType;
  ZU_JSON_FIELDS(remark, taskName, scoreAward, rbcAward, conditionValueEnd, conditionValueStart, conditionType)
};

// kReqInformationList
struct InformationItem {
  int16_t informationId = 0;
  std::string informationType;
  std::string informationTitle;
  std::string informationBigPicture;
  std::string informationSmallPicture;
  std::string informationContent;
  std::string informationDetailUrl;
  int16_t isRead = 0;
  std::string informationDate;
  int16_t isTotalWords = 0;
  ZU_JSON_FIELDS(informationId, informationType, informationTitle, informationBigPicture, informationSmallPicture,
                 informationContent, informationDetailUrl, isRead, informationDate, isTotalWords)
};

// kReqMessageList
struct MessageItem {
  int32_t userId = 0;
  int32_t id = 0;
  std::string content;
  std::string title;
  int32_t notifyType = 0;
  std::string msgType;
  int64_t createTime = 0;
  int32_t isRead = 0;
  int32_t userPadId = 0;
  std::string padCode;
  ZU_JSON_FIELDS(userId, id, content, title, notifyType, msgType, createTime, isRead, userPadId, padCode)
};

// kReqUserNoticePage
struct UserNoticeItem {
  int64_t createTime = 0;
  int32_t noticeId = 0;
  int32_t userNoticeId = 0;
  std::string noticeTitle;
  std::string noticeContent;
  std::string popStatus;
  int32_t userNoticeStatus = 0;
  ZU_JSON_FIELDS(createTime, noticeId, userNoticeId, noticeTitle, noticeContent, popStatus, userNoticeStatus)
};

// kReqUpGradePadList
struct UpgradePadItem {
  int32_t padId = 0;
  std::string padCode;
  int64_t leftTime = 0;
  std::string padGrade;
  std::string userPadName;
  int32_t userPadId = 0;
  bool autoRenewal = false;
  ZU_JSON_FIELDS(padId, padCode, leftTime, padGrade, userPadName, userPadId, autoRenewal)
};

// kReqUserAssets
struct UserAssetsInfo {
  int32_t currentScoreAmount = 0;
  int32_t freeRate = 0;
  int32_t gvipRate = 0;
  std::string nextFirstRbc;
  int32_t nextScoreAmount = 0;
  int32_t rbcAmount = 0;
  int32_t scoreAmount = 0;
  int32_t scoreGrade = 0;
  int32_t userId = 0;
  int32_t vipRate = 0;
  int32_t walletAmount = 0;
  ZU_JSON_FIELDS(currentScoreAmount, freeRate, gvipRate, nextFirstRbc, nextScoreAmount, rbcAmount, scoreAmount,
                 scoreGrade, userId, vipRate, walletAmount)
};

// kReqLogin, kReqSessionUserInfo
struct UserLoginsResp {
  int64_t userId = 0;
  std::string externalId;
  std::string session;
  std::string isRegister;
  std::string imageUrl;
  std::string userName;
  std::string email;
  std::string mobileRegion;
  std::string mobile;
  std::string accessToken;  // web pages of the service are opened with it
  ZU_JSON_FIELDS(userId, externalId, session, isRegister, imageUrl, userName, email, mobileRegion, mobile, accessToken)
};

// kReqCheckUserProtocol
struct ProtocolNoticeInfo {
  std::string title;
  std::string content;
  int32_t messageId = 0;
  int32_t isNeedConfirm = 0;
  ZU_JSON_FIELDS(title, content, messageId, isNeedConfirm)
};

// kReqUserScoreInfo
struct UserScoreItem {
  int32_t score = 0;
  int64_t createTime = 0;
  std::string taskName;
  ZU_JSON_FIELDS(score, createTime, taskName)
};

// kReqCheckNewVersion
struct ClientVersionInfo {
  int16_t isNewClient = 0;
  int16_t updateMust = 0;
  std::string updateUrl;
  std::string uuid;
  std::string versionCode;
  std::string versionDesc;
  std::string simulatorFullPackageUrl;
  ZU_JSON_FIELDS(isNewClient, updateMust, updateUrl, uuid, versionCode, versionDesc, simulatorFullPackageUrl)
};

// kReqRbcWaitReceiveList
struct RbcWaitReceiveItem {
  int64_t giveTime = 0;
  std::string reasons;
  int64_t rbcNum = 0;
  int32_t recordId = 0;
  ZU_JSON_FIELDS(giveTime, reasons, rbcNum, recordId)
};

// kReqPayGateway, kReqPayGatewayRenew
struct WxPayOrderInfo {
  std::string nonce_str;
  std::string code_url;
  std::string appid;
  std::string sign;
  std::string trade_type;
  std::string result_code;
  std::string return_msg;
  std::string mch_id;
  std::string return_code;
  std::string prepay_id;
  ZU_JSON_FIELDS(nonce_str, code_url, appid, sign, trade_type, result_code, return_msg, mch_id, return_code, prepay_id)
};

// settings window
struct LoginMachineInfo {
  std::string machineName;
  std::string machineUnique;
  int64_t modifyTime = 0;
  int32_t lastLoginType = 0;
  ZU_JSON_FIELDS(machineName, machineUnique, modifyTime, lastLoginType)
};
// Names under which the windows and the parse table know these records.
namespace LoginRespParam {
using UserLoginsResp = ::UserLoginsResp;
using AutoCodeInfo = ::UserKeyInfo;
}  // namespace LoginRespParam
using VersionInfo = ClientVersionInfo;
using GradeCountInfo = PadGradeCount;
using BatchGrantAuthorizationInfo = BatchGrantResult;
using CheckIosIsBuyInfo = IosBuyCheck;
using OrderQueryInfo = OrderQueryItem;
using FinishTaskAwardInfo = TaskAwardInfo;
using GameInfo = GameAppItem;
using GameInfoList = std::vector<GameAppItem>;
using HotSeartList = std::vector<HotSearchItem>;
using GrantListInfo = GrantList;
using FindGrantListByPadIdsInfo = std::vector<GrantPadItem>;
using RenewalCdlOptInfo = RenewalOptions;
using RbcInfo = RbcRecordItem;
using WaitReceivesInfo = RbcWaitReceiveItem;
using UserScoreInfo = UserScoreItem;
using UpGradePadListInfo = UpgradePadItem;
using RenewalInfo = RenewalResultItem;
using InstallAppInfo = InstalledAppItem;
using AppDetailInfo = MarketAppItem;
using AppVersionInfo = AppVersionItem;
using MarketMyAppList = MyAppItem;
using PermissionListRsp = PermissionItem;
using PanLogAppList = UploadLogItem;
using RbcUserInfo = UserRbcInfo;

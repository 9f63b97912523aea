#include "NetCore/interface.h"

#include <cstring>
#include <utility>

#include "NetCore/net_env.h"
#include "Util/deployment.h"
#include "Util/sys_info.h"
#include "RequestRecord/request_types.h"

namespace util {
namespace {

struct PathEntry {
  int type;
  const char* prefix;
  const char* path;
};

// Gateway table: base g_mainUrl + prefix + path.
const PathEntry kGatewayPaths[] = {
    {kReqLogin, "", "/api/v1/auth/user/logins"},
    {kReqLoginKey, "", "/api/v1/auth/user/getKey"},
    {kReqThirdTokenLogin, "", "/api/v1/auth/user/logins"},
    {kReqUserInfo, "", "/api/v1/auth/user/get-info"},
    {kReqPadList, "", "/api/v1/device/pad/detail-info-list"},
    {kReqGroupList, "", "/api/v1/device/pad/get-groups"},
    {kReqRegister, "", "/api/v1/auth/user/logins"},
    {kReqImageCode, "", "/api/v1/auth/code/getCode"},
    {kReqSendSmsCode, "", "/api/v1/auth/valid/code/send"},
    {kReqInstalledApps, "", "/api/v1/app/pad/installed"},
    {kReqSetRoot, "", "/api/v1/device/task/set-root"},
    {kReqResetPad, "", "/api/v1/device/task/reset"},
    {kReqRebootPad, "", "/api/v1/device/task/reboot"},
    {kReqNewPadReboot, "", "/api/v1/device/task/new-pad-reboot"},
    {kReqMobileBrandList, "", "/api/v1/device/task/mobile-brand-list"},
    {kReqUpdatePadName, "", "/api/v1/device/pad/update-name"},
    {kReqMoveToGroup, "", "/api/v1/device/pad/move-to-group"},
    {kReqCreateGroup, "", "/api/v1/device/pad/create-group"},
    {kReqUpdateGroup, "", "/api/v1/device/pad/update-group"},
    {kReqDeleteGroup, "", "/api/v1/device/pad/delete-group"},
    {kReqModifyUserInfo, "", "/api/v1/auth/user/mod-info"},
    {kReqForgetPassword, "", "/api/v1/auth/user/forget-pwd"},
    {kReqPadAuth, "", "/api/v1/device/pad/auth"},
    {kReqPadAuthCancel, "", "/api/v1/device/pad/auth-cancel"},
    {kReqBatchRename, "", "/api/v1/device/pad/batch-update-name"},
    {kReqPanConfig, "", "/api/v1/pan/config"},
    {kReqPanFileList, "", "/api/v1/pan/file/list"},
    {kReqPanFileDelete, "", "/api/v1/pan/file/del"},
    {kReqCheckPanUpload, "", "/api/v1/pan/checkPanUpload"},
    {kReqPanUploadLogDelete, "", "/api/v1/pan/upload-log-del"},
    {kReqPanUploadLogList, "", "/api/v1/pan/upload-log-list"},
    {kReqPadTransmission, "", "/api/v1/pan/pad-transmission"},
    {kReqPadTransmissionLog, "", "/api/v1/pan/pad-transmission-log"},
    {kReqScreenshotToken, "", "/api/v1/device/task/screenshot-token"},
    {kReqGroupReorder, "", "/api/v1/device/pad/group-reorder"},
    {kReqPadStatus, "", "/api/v1/device/pad/status"},
    {kReqPadModelInfo, "", "/api/v1/device/pad/model-info"},
    {kReqPadSshInfo, "", "/api/v1/device/pad/ssh-info"},
    {kReqSysConfig, "", "/api/v1/auth/sys/getConfig"},
    {kReqGoogleCode, "", "/api/v1/auth/user/google-code"},
    {kReqUserLanguage, "", "/api/v1/auth/user/lang"},
    {kReqLogout, "", "/api/v1/auth/user/login-out"},
    {kReqLoginLog, "", "/api/v1/auth/user/login-log"},
    {kReqConnectInfo, "", "/api/v1/device/pad/connect-info"},
    {kReqPadLanguages, "", "/api/v1/device/task/language"},
    {kReqPadTimezones, "", "/api/v1/device/task/timezone"},
    {kReqSetLanguageTimezone, "", "/api/v1/device/task/set-language-timezone"},
    {kReqSpeedUpload, "", "/api/v1/upload/speed-upload"},
    {kReqUploadLogList, "", "/api/v1/upload/log"},
    {kReqPadGradeIcon, "", "/api/v1/device/pad/grade-icon"},
    {kReqSetLocation, "", "/api/v1/device/task/set-location"},
    {kReqSessionUserInfo, "", "/api/v1/auth/user/get-info"},
    {kReqGoogleStatus, "", "/api/v1/auth/user/google-stu"},
    {kReqPlayScreenshotToken, "", "/api/v1/device/task/screenshot-token"},
    {kReqPanLogAppList, "", "/api/v1/pan/upload-log-list"},
    {kReqPanLogAppDelete, "", "/api/v1/pan/upload-log-del"},
    {kReqMarketAppList, "", "/api/v1/app/market/app-list"},
    {kReqMarketInstall, "", "/api/v1/app/market/install"},
    {kReqStartApp, "", "/api/v1/app/pad/startApp"},
    {kReqStopApp, "", "/api/v1/app/pad/stopApp"},
    {kReqUninstallApp, "", "/api/v1/app/pad/uninstallApp"},
    {kReqPadSearch, "", "/api/v1/device/pad/detail-info-list"},
    {kReqPreInstallAdd, "", "/api/v1/app/market/pre-install-add"},
    {kReqPreInstallRemove, "", "/api/v1/app/market/pre-install-remove"},
    {kReqMyAppDelete, "", "/api/v1/pan/file/del"},
    {kReqPreInstallSetRoot, "", "/api/v1/app/market/pre-install-set-root"},
    {kReqPreInstallSetUnroot, "", "/api/v1/app/market/pre-install-set-unroot"},
    {kReqPanSpeedUpload, "", "/api/v1/pan/speed-upload"},
    {kReqPadTransmissionDelete, "", "/api/v1/pan/pad-transmission-del"},
    {kReqInstallMyApp, "", "/api/v1/pan/pad-transmission"},
    {kReqPermissionList, "", "/api/v1/app/market/permission-list"},
    {kReqPermissionSave, "", "/api/v1/app/market/permission-save"},
    {kReqPanGoods, "", "/api/v1/goods/pan/goods"},
    {kReqMyAppList, "", "/api/v1/app/market/my-list"},
    {kReqAvWrite, "", "/api/v1/device/task/av-write"},
    {kReqAvClose, "", "/api/v1/device/task/av-close"},
    {kReqAuthEncryptKey, "/qtx", "/oauth/get/authEncryptKey"},
    {kReqCheckNewVersion, "/qtx", "/market/post/checkNewVersion"},
    {kReqPcThirdUrl, "/qtx", "/oauth/get/pcThirdUrl"},
    {kReqAllPadList, "/qtx", "/pad/post/allPadList"},
    {kReqPadCount, "/qtx", "/pad/post/padCount"},
    {kReqRenewPadList, "/qtx", "/pad/post/renewPadList"},
    {kReqCustomerAuthCode, "/qtx", "/oauth/post/customerAuthCode"},
    {kReqBatchOperation, "/qtx", "/pad/post/batchOperation"},
    {kReqOperationResult, "/qtx", "/pad/post/operationResult"},
    {kReqDeleteOrders, "/qtx", "/order/post/deleteOrders"},
    {kReqCheckSupportMac, "/qtx", "/resource/post/checkSupportMac"},
    {kReqAd, "/qtx", "/resource/post/ad"},
    {kReqUpdateNoticeMsg, "/qtx", "/information/post/updateNoticeMsg"},
    {kReqUserNoticePage, "/qtx", "/resource/post/findUserNoticePage"},
    {kReqInformationList, "/qtx", "/resource/post/getInformationList"},
    {kReqMessageList, "/qtx", "/information/post/messageList"},
    {kReqExpirePadList, "/qtx", "/pad/post/expirePadList"},
    {kReqUpdateNoticeMsgRead, "/qtx", "/information/post/updateNoticeMsg"},
    {kReqConfigValue, "/qtx", "/config/get/configValue"},
    {kReqGoodsList, "/qtx", "/resource/post/goodsList"},
    {kReqActivatePad, "/qtx", "/assets/post/activatePad"},
    {kReqGoodsListRemind, "/qtx", "/resource/post/goodsListRemind"},
    {kReqLoginImage, "/qtx", "/resource/get/loginImage"},
    {kReqCheckIosPadBuy, "/qtx", "/pad/post/checkIosPadBuy"},
    {kReqCustomerVersion, "/qtx", "/market/get/getCustomerVer"},
    {kReqActivatePadCode, "/qtx", "/assets/post/activatePad"},
    {kReqPadGradeCount, "/qtx", "/pad/post/padGradeCount"},
    {kReqCheckUserProtocol, "/qtx", "/information/post/checkUserProtocol"},
    {kReqUpdateMsgStatus, "/qtx", "/information/post/updateMsgStatus"},
    {kReqFindPadInfo, "/qtx", "/pad/post/findPadInfo"},
    {kReqSaveLbsCollect, "/qtx", "/resource/post/saveLbsCollect"},
    {kReqUpdateLbsCollect, "/qtx", "/resource/post/updateLbsCollect"},
    {kReqDelLbsCollect, "/qtx", "/resource/post/delLbsCollect"},
    {kReqFindLbsCollect, "/qtx", "/resource/post/findLbsCollect"},
    {kReqBatchUpdatePadInfo, "/qtx", "/pad/post/batchUpdatePadInfo"},
    {kReqAddFaultTag, "/qtx", "/pad/post/addFaultTag"},
    {kReqPadStatistic, "/qtx", "/pad/post/findPadStatisticInfoNew"},
    {kReqPreviewUp, "/qtx", "/resource/post/previewUp"},
    {kReqSupplementPassword, "/qtx", "/user/post/supplementPassword"},
    {kReqVerifyCodeStyle, "/qtx", "/oauth/get/verifyCodeStyle"},
    {kReqBindMobilePhone, "/qtx", "/user/post/bindMobilePhone"},
    {kReqLoginMachines, "/qtx", "/user/post/loginMachine"},
    {kReqDelLoginMachine, "/qtx", "/user/post/delLoginMachine"},
    {kReqResourceImageCode, "/qtx", "/resource/get/imageCode"},
    {kReqUpGradePadList, "/qtx", "/pad/post/upGradePadList"},
    {kReqRebootStatus, "/qtx", "/pad/post/rebootStatus"},
    {kReqGifts, "/qtx", "/resource/post/gifts"},
    {kReqRbcRecords, "/qtx", "/assets/post/rbcRecords"},
    {kReqRbcWaitReceiveList, "/qtx", "/information/post/rbcWaitReceiveList"},
    {kReqReceiveRbc, "/qtx", "/assets/post/receiveRbc"},
    {kReqRebindMobilePhone, "/qtx", "/oauth/post/rebindMobilePhone"},
    {kReqCheckRebindPhone, "/qtx", "/oauth/get/checkRebindPhone"},
    {kReqExchangePadTimeRate, "/qtx", "/pad/get/exchangePadTimeRate"},
    {kReqRbcExchange, "/qtx", "/assets/post/rbcExChange"},
    {kReqUserRbcInfo, "/qtx", "/assets/post/findUserRbcInfo"},
    {kReqUserAssets, "/qtx", "/assets/post/findUserAssets"},
    {kReqPadExpireTime, "/qtx", "/pad/post/findPadInfo"},
    {kReqGenerateAuthCode, "/qtx", "/pad/post/generateAuthCode"},
    {kReqFindGrantInfo, "/qtx", "/pad/post/findGrantInfo"},
    {kReqGrantList, "/qtx", "/pad/post/findGrantList"},
    {kReqGrantListByPadIds, "/qtx", "/pad/post/findGrantListByUserPadIds"},
    {kReqBindPhoneRemind, "/qtx", "/user/post/checkBindMobilePhoneRemind"},
    {kReqChangePersonalInfo, "/qtx", "/user/post/changePersonalInfo"},
    {kReqUserScoreInfo, "/qtx", "/user/post/userScoreInfo"},
    {kReqSystemTime, "/qtx", "/resource/get/systemTime"},
    {kReqSigninTask, "/qtx", "/activity/post/findSigninTask"},
    {kReqFinishTaskAward, "/qtx", "/activity/post/finishTaskAward"},
    {kReqCheckGradeRemind, "/qtx", "/user/post/checkGradeRemind"},
    {kReqBatchGrantAuthorization, "/qtx", "/pad/post/batchGrantAuthorization"},
    {kReqBatchCancelPadGrant, "/qtx", "/pad/post/batchCancelPadGrant"},
    {kReqExtendAuthorizationTime, "/qtx", "/pad/post/extendAuthorizationTime"},
    {kReqCheckBatchAuthorization, "/qtx", "/pad/post/checkBatchAuthorization"},
    {kReqRenewal, "/qtx", "/pad/post/renewal"},
    {kReqRenewalConditionalOptions, "/qtx", "/pad/post/getRenewalConditionalOptions"},
    {kReqLosslessRenewalProgress, "/qtx", "/pad/post/losslessRenewalProgress"},
    {kReqLosslessRenewalCancel, "/qtx", "/pad/post/losslessRenewalCancel"},
    {kReqLosslessRenewalRetry, "/qtx", "/pad/post/losslessRenewalRetry"},
    {kReqGameAppList, "/qtx", "/market/post/gameAppList"},
    {kReqHotSearchList, "/qtx", "/market/post/hotSearchList"},
    {kReqOrderBroadcast, "/qtx", "/resource/get/getOrderBroadcast"},
    {kReqWalletRecords, "/qtx", "/assets/post/walletRecords"},
    {kReqWalletGoods, "/qtx", "/resource/post/walletGoods"},
    {kReqContractPads, "/qtx", "/order/post/contractPads"},
    {kReqContractPadOperation, "/qtx", "/order/post/contractPadOperation"},
    {kReqTreasureActivityInfo, "/qtx", "/activity/post/treasureActivityInfo"},
    {kReqTreasureAwardBroadcast, "/qtx", "/activity/get/treasureAwardBroadcast"},
    {kReqOpenTreasure, "/qtx", "/activity/post/openTreasure"},
    {kReqPopRecord, "/qtx", "/information/post/popRecord"},
    {kReqGoodsPadInfo, "/qtx", "/resource/post/goodsPadInfo"},
    {kReqAbtestIdMatch, "/qtx", "/abtest/post/abtestIdMatch"},
    {kReqPanSyncSwitch, "/qtx", "/resource/post/getPanSyncSwitch"},
    {kReqUpdatePanSignTime, "/qtx", "/resource/post/updatePanSignTime"},
    {kReqPanUploadServer, "/qtx", "/resource/post/getPanUploadServer"},
    {kReqFindOrders, "/qtx", "/order/post/findOrders"},
    {kReqAcceleratorList, "/qtx", "/resource/post/acceleratorList"},
    {kReqFindFreeAccelerator, "/qtx", "/resource/post/findFreeAccelerator"},
    {kReqReceiveFreeAcceleratorNotify, "/qtx", "/resource/post/receiveFreeAcceleratorNotify"},
    {kReqAppSpeedStatus, "/qtx", "/pad/post/findYbbAppSpeedStatus"},
    {kReqRefreshToken, "/qtx", "/api/v1/device/pad/refresh-token"},
    {kReqOrderBroadcastAcc, "/qtx", "/resource/get/getOrderBroadcastAcc"},
    {kReqListKeyMapping, "/qtx", "/pad/post/listKeyMapping"},
    {kReqSwitchKeyMapping, "/qtx", "/pad/post/switchKeyMapping"},
    {kReqSaveKeyMapping, "/qtx", "/pad/post/saveKeyMapping"},
    {kReqCustomerServiceAddress, "/qtx", "/resource/post/getCustomerServiceAddress"},
    {kReqHitClientRule, "/qtx", "/config/get/hitClientRule"},
    {kReqCheckMakePadTemplate, "/qtx", "/pad/post/checkMakePadTemplate"},
    {kReqPadTemplateList, "/qtx", "/pad/post/padTemplateList"},
    {kReqMakePadTemplate, "/qtx", "/pad/post/makePadTemplate"},
    {kReqStopMakePadTemplate, "/qtx", "/pad/post/stopMakePadTemplate"},
    {kReqUpdatePadTemplate, "/qtx", "/pad/post/updatePadTemplate"},
    {kReqCheckCopyPadTemplate, "/qtx", "/pad/post/checkCopyPadTemplate"},
    {kReqCopyPadTemplateEntrance, "/qtx", "/pad/post/copyPadTemplateEntrance"},
    {kReqCopyPadTemplate, "/qtx", "/pad/post/copyPadTemplate"},
    {kReqRetryCopyPadTemplate, "/qtx", "/pad/post/retryCopyPadTemplate"},
    {kReqCopyPadProgress, "/qtx", "/pad/post/copyPadProgress"},
    {kReqReadLosslessRenewalTask, "/qtx", "/pad/post/readLosslessRenewalTask"},
    {kReqPadCopyRule, "/qtx", "/pad/post/padCopyRule"},
    {kReqExpiringSoonPadInfo, "/qtx", "/pad/post/listExpiringSoonPadInfo"},
    {kReqSimplePadList, "/qtx", "/pad/post/findSimplePadList"},
    {kReqCloudDomainRule, "/qtx", "/config/get/cloudDomainRule"},
    {kReqPictureQualityStrategy, "/qtx", "/pad/post/getPictureQualityStrategy"},
    {kReqStsToken, "/qtx", "/config/post/stsToken"},
    {kReqCheckDepthRestart, "/qtx", "/pad/post/checkDepthRestart"},
    {kReqPadReboot, "/qtx", "/pad/post/padReboot"},
    {kReqDefaultAvatars, "/qtx", "/user/post/getDefaultAvatar"},
    {kReqSaveAvatar, "/qtx", "/user/post/saveAvatar"},
    {kReqStartPadMonitor, "/qtx", "/pad/post/startPadMonitor"},
    {kReqMonitorReportClientInfo, "/qtx", "/pad/post/monitorReportClientInfo"},
    {kReqRenewalPadPage, "/vanelogin", "/pad/renewalPad.html"},
    {kReqSetUpInformationPage, "/vaneauth", "/information/setUpInformationPC.html"},
    {kReqCheckEmailValidCode, "/vaneauth", "/email/checkEmailValidCode.html"},
    {kReqSendUnbindEmailCode, "/vaneauth", "/email/sendUnBundEmailVaildCode.html"},
    {kReqUnbindEmail, "/vaneauth", "/email/unBundEmail.html"},
    {kReqUpdateUserData, "/vaneauth", "/user/updateUserData.html"},
    {kReqAdList, "/vaneauth", "/ad/getAd.html"},
    {kReqRenewalPad, "/vanelogin", "/pad/renewalPad.html"},
    {kReqIdcList, "/vaneauth", "/idc/getIdc.html"},
    {kReqCheckEmailValidCodeForBind, "/vaneauth", "/email/checkEmailValidCode.html"},
    {kReqCheckValidCodeResult, "/vaneauth", "/email/checkVaildCodeRs.html"},
    {kReqUnbindEmailForBind, "/vaneauth", "/email/unBundEmail.html"},
    {kReqSendUnbindEmailCodeForBind, "/vaneauth", "/email/sendUnBundEmailVaildCode.html"},
};

const PathEntry kPayPaths[] = {
    {kReqPayGateway, "/qtx", "/pay/post/gateway"},      {kReqCreatePayQrcode, "/qtx", "/pay/post/createPayQrcode"},
    {kReqOrderQuery, "/qtx", "/pay/post/orderQuery"},   {kReqExpendTimeUp, "/qtx", "/pay/post/expendTimeUp"},
    {kReqPayGatewayRenew, "/qtx", "/pay/post/gateway"}, {kReqOrderPayByCache, "/qtx", "/pay/post/getOrderPayByCache"},
    {kReqPayModes, "/qtx", "/pay/post/payModes"},
};

// Never destroyed: request threads may still look paths up while the process exits.
const std::map<int, const PathEntry*>& GatewayIndex() {
  static const auto& index = *[] {
    auto* m = new std::map<int, const PathEntry*>();
    for (const auto& e : kGatewayPaths) (*m)[e.type] = &e;
    return m;
  }();
  return index;
}

const char* const kKeyNames[] = {"g_mainUrl",   "g_payUrl", "g_kefuUrl",  "g_kefuNewUrl", "g_screenUrl",
                                 "g_reportUrl", "g_gpsUrl", "g_proxyUrl", "g_buyUrl",     "g_orderUrl"};

}  // namespace

Interface::Interface()
    : version_("1.00.004"), versionCode_("1000004"), programName_("ZuCorvanePro"), displayName_("Corvane PRO") {
  // Deployment hosts; the settings store replaces them (SetDeploymentHosts).
  hosts_[1] = {"https://gw.corvane.example", "https://kefu.corvane.example", "https://act.corvane.example",
               "https://www.corvane.example", "http://127.0.0.1:8000"};
  hosts_[0] = {"https://gw-test.corvane.example", "https://kefu-sandbox.corvane.example", "https://act.corvane.example",
               "https://www.corvane.example", "http://127.0.0.1:8000"};
  hosts_[2] = hosts_[0];
  for (int env = 0; env < 3; ++env) net::OverrideHosts(env, hosts_[env]);
  environment_ = 1;
  InitEnvUrls(1);
  util::deployment::SetServerEnvironmentProvider([] { return Interface::Instance()->GetEnvironment(); });
}

int Interface::KeyIndex(const char* key) {
  if (!key || !*key) return -1;
  for (int i = 0; i < kKeyCount; ++i) {
    if (std::strcmp(kKeyNames[i], key) == 0) return i;
  }
  return -1;
}

int Interface::GetEnvironment() {
  std::lock_guard<std::mutex> g(lock_);
  return environment_;
}

bool Interface::GetBaseUrlByKey(std::string& out, const char* key) {
  out.clear();
  int i = KeyIndex(key);
  if (i < 0) return false;
  std::lock_guard<std::mutex> g(lock_);  // keeps the read from racing a switch
  out = fields_[i];
  return !out.empty();
}

bool Interface::GetBaseUrl(std::string& out, const char* key) {
  if (GetBaseUrlByKey(out, key)) return true;
  return GetNamedUrl(out, key);
}

bool Interface::GetNamedUrl(std::string& out, const char* key) {
  out.clear();
  if (!key) return false;
  std::lock_guard<std::mutex> g(lock_);
  auto it = named_.find(key);
  if (it != named_.end()) out = it->second;
  return !out.empty();
}

bool Interface::GetUrl(std::string& out, int type, bool namedOnly) {
  out.clear();
  std::string base;
  if (namedOnly)
    GetNamedUrl(base, "g_mainUrl");
  else
    GetBaseUrl(base, "g_mainUrl");
  if (base.empty()) return false;
  if (type == kReqResumeUpload) {
    out = "/api/v1/idc/upload/resume-upload";
    return true;
  }
  auto it = GatewayIndex().find(type);
  if (it == GatewayIndex().end()) return false;
  out = base + it->second->prefix + it->second->path;
  return true;
}

bool Interface::GetPayUrl(std::string& out, int type) {
  out.clear();
  for (const auto& e : kPayPaths) {
    if (e.type != type) continue;
    std::string base;
    if (!GetBaseUrl(base, "g_payUrl")) return false;
    out = base + e.prefix + e.path;
    return true;
  }
  return false;
}

bool Interface::GetExtraUrl(std::string& out, int type) {
  out.clear();
  std::string base;
  switch (type) {
    case kReqScreenshotList:
      if (GetNamedUrl(base, "g_screenUrl")) out = base + "/api/v1/device/task/screenshot-token";
      break;
    case kReqMultipleUploadStatus: out = "/upload/getMultipleUploadStatus.html"; break;
    case kReqKefuNote:
      if (GetNamedUrl(base, "g_kefuUrl")) out = base + "/qtx/csqueue/post/note";
      break;
    case kReqKefuApply:
      if (GetNamedUrl(base, "g_kefuUrl")) out = base + "/qtx/csqueue/post/apply";
      break;
    case kReqKefuIsLimitNow:
      if (GetNamedUrl(base, "g_kefuNewUrl")) out = base + "/kefuLimit/isLimitNow";
      break;
    case kReqGpsPage: GetNamedUrl(out, "g_gpsUrl"); break;
    case kReqReport: GetNamedUrl(out, "g_reportUrl"); break;
    default: return false;
  }
  return !out.empty();
}

bool Interface::GetFullUrl(std::string& out, int type, bool namedOnly) {
  if (GetExtraUrl(out, type)) return true;
  if (GetPayUrl(out, type)) return true;
  return GetUrl(out, type, namedOnly);
}

bool Interface::GetEndpointPath(std::string& out, int type) {
  out.clear();
  if (type == kReqResumeUpload)
    out = "/api/v1/idc/upload/resume-upload";
  else if (type == kReqMultipleUploadStatus)
    out = "/upload/getMultipleUploadStatus.html";
  auto it = GatewayIndex().find(type);
  if (it != GatewayIndex().end()) out = std::string(it->second->prefix) + it->second->path;
  for (const auto& e : kPayPaths) {
    if (e.type == type) out = std::string(e.prefix) + e.path;
  }
  return !out.empty();
}

bool Interface::MakeClientQuery(std::string& out) {
  out = "clientType=win&versionName=" + version_ + "&versionNo=" + versionCode_ +
        "&cuid=" + util::CSysInfo::Instance()->GetMachineId() + "&channelCode=googleplay&userSource=origin";
  return true;
}

void Interface::SetKefuNewUrlFromPage(const char* pageUrl) {
  if (!pageUrl || !*pageUrl) return;
  std::string text(pageUrl);
  if (text.rfind("kefu.html") != std::string::npos && text.size() > 10) text.resize(text.size() - 10);
  std::lock_guard<std::mutex> g(lock_);
  fields_[kKefuNew] = text;
}

void Interface::InitEnvUrls(int env) {
  if (env < 0 || env > 2) return;
  std::lock_guard<std::mutex> g(lock_);
  const DeploymentHosts& h = hosts_[env];
  std::string v[kKeyCount];
  v[kMain] = h.gateway;
  v[kPay] = h.gateway;
  v[kKefu] = h.gateway;
  v[kKefuNew] = h.kefuHost;
  v[kScreen] = h.gateway;
  v[kReport] = h.gateway + "/bd-collector/deme/collect.html";
  v[kGps] = h.activity + "/gpsweb/gpsindex.html";
  if (env == 1) {
    v[kProxy] = h.publicWeb + "/saas/h5/proxy";
    v[kBuy] = h.publicWeb + "/saas/h5/checkstand";
    v[kOrder] = h.publicWeb + "/saas/h5/order";
  } else if (env == 0) {
    v[kProxy] = h.localPages + "/marketing-console-web/h5/proxy";
    v[kBuy] = h.localPages + "/marketing-console-web/h5/checkstand";
    v[kOrder] = h.localPages + "/marketing-console-web/h5/order";
  } else {
    v[kProxy] = h.gateway + "/saas/h5/proxy";
    v[kBuy] = h.gateway + "/saas/h5/checkstand";
    v[kOrder] = h.gateway + "/saas/h5/order";
  }
  environment_ = env;
  named_.clear();
  for (int i = 0; i < kKeyCount; ++i) named_[kKeyNames[i]] = v[i];
  for (int i = 0; i < kKeyCount; ++i) fields_[i] = v[i];
}

void Interface::SetDeploymentHosts(int env, const DeploymentHosts& hosts) {
  if (env < 0 || env > 2) return;
  int current;
  {
    std::lock_guard<std::mutex> g(lock_);
    hosts_[env] = hosts;
    current = environment_;
  }
  if (current == env) InitEnvUrls(env);
}

DeploymentHosts Interface::GetDeploymentHosts(int env) {
  std::lock_guard<std::mutex> g(lock_);
  return hosts_[env < 0 || env > 2 ? 1 : env];
}

}  // namespace util

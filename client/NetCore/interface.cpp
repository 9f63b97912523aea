#include "NetCore/interface.h"

#include <cstring>
#include <utility>

#include "NetCore/net_env.h"
#include "Util/deployment.h"
#include "Util/sys_info.h"

namespace util {
namespace {

struct PathEntry {
  int type;
  const char* prefix;
  const char* path;
};

// Gateway table: base g_mainUrl + prefix + path.
const PathEntry kGatewayPaths[] = {
    {3, "", "/api/v1/auth/user/logins"},
    {4, "", "/api/v1/auth/user/getKey"},
    {6, "", "/api/v1/auth/user/logins"},
    {8, "", "/api/v1/auth/user/get-info"},
    {10, "", "/api/v1/device/pad/detail-info-list"},
    {12, "", "/api/v1/device/pad/get-groups"},
    {16, "", "/api/v1/auth/user/logins"},
    {17, "", "/api/v1/auth/code/getCode"},
    {18, "", "/api/v1/auth/valid/code/send"},
    {22, "", "/api/v1/app/pad/installed"},
    {24, "", "/api/v1/device/task/set-root"},
    {44, "", "/api/v1/device/task/reset"},
    {45, "", "/api/v1/device/task/reboot"},
    {48, "", "/api/v1/device/task/new-pad-reboot"},
    {49, "", "/api/v1/device/task/mobile-brand-list"},
    {59, "", "/api/v1/device/pad/update-name"},
    {60, "", "/api/v1/device/pad/move-to-group"},
    {61, "", "/api/v1/device/pad/create-group"},
    {63, "", "/api/v1/device/pad/update-group"},
    {64, "", "/api/v1/device/pad/delete-group"},
    {93, "", "/api/v1/auth/user/mod-info"},
    {101, "", "/api/v1/auth/user/forget-pwd"},
    {119, "", "/api/v1/device/pad/auth"},
    {122, "", "/api/v1/device/pad/auth-cancel"},
    {156, "", "/api/v1/device/pad/batch-update-name"},
    {165, "", "/api/v1/pan/config"},
    {167, "", "/api/v1/pan/file/list"},
    {168, "", "/api/v1/pan/file/del"},
    {172, "", "/api/v1/pan/checkPanUpload"},
    {173, "", "/api/v1/pan/upload-log-del"},
    {174, "", "/api/v1/pan/upload-log-list"},
    {175, "", "/api/v1/pan/pad-transmission"},
    {176, "", "/api/v1/pan/pad-transmission-log"},
    {185, "", "/api/v1/device/task/screenshot-token"},
    {191, "", "/api/v1/device/pad/group-reorder"},
    {194, "", "/api/v1/device/pad/status"},
    {210, "", "/api/v1/device/pad/model-info"},
    {211, "", "/api/v1/device/pad/ssh-info"},
    {220, "", "/api/v1/auth/sys/getConfig"},
    {221, "", "/api/v1/auth/user/google-code"},
    {222, "", "/api/v1/auth/user/lang"},
    {223, "", "/api/v1/auth/user/login-out"},
    {224, "", "/api/v1/auth/user/login-log"},
    {225, "", "/api/v1/device/pad/connect-info"},
    {226, "", "/api/v1/device/task/language"},
    {227, "", "/api/v1/device/task/timezone"},
    {228, "", "/api/v1/device/task/set-language-timezone"},
    {229, "", "/api/v1/upload/speed-upload"},
    {231, "", "/api/v1/upload/log"},
    {232, "", "/api/v1/device/pad/grade-icon"},
    {233, "", "/api/v1/device/task/set-location"},
    {234, "", "/api/v1/auth/user/get-info"},
    {235, "", "/api/v1/auth/user/google-stu"},
    {236, "", "/api/v1/device/task/screenshot-token"},
    {237, "", "/api/v1/pan/upload-log-list"},
    {238, "", "/api/v1/pan/upload-log-del"},
    {239, "", "/api/v1/app/market/app-list"},
    {240, "", "/api/v1/app/market/install"},
    {241, "", "/api/v1/app/pad/startApp"},
    {242, "", "/api/v1/app/pad/stopApp"},
    {243, "", "/api/v1/app/pad/uninstallApp"},
    {255, "", "/api/v1/device/pad/detail-info-list"},
    {256, "", "/api/v1/app/market/pre-install-add"},
    {257, "", "/api/v1/app/market/pre-install-remove"},
    {258, "", "/api/v1/pan/file/del"},
    {259, "", "/api/v1/app/market/pre-install-set-root"},
    {260, "", "/api/v1/app/market/pre-install-set-unroot"},
    {261, "", "/api/v1/pan/speed-upload"},
    {262, "", "/api/v1/pan/pad-transmission-del"},
    {263, "", "/api/v1/pan/pad-transmission"},
    {264, "", "/api/v1/app/market/permission-list"},
    {265, "", "/api/v1/app/market/permission-save"},
    {266, "", "/api/v1/goods/pan/goods"},
    {267, "", "/api/v1/app/market/my-list"},
    {268, "", "/api/v1/device/task/av-write"},
    {269, "", "/api/v1/device/task/av-close"},
    {1, "/qtx", "/oauth/get/authEncryptKey"},
    {2, "/qtx", "/market/post/checkNewVersion"},
    {5, "/qtx", "/oauth/get/pcThirdUrl"},
    {11, "/qtx", "/pad/post/allPadList"},
    {13, "/qtx", "/pad/post/padCount"},
    {14, "/qtx", "/pad/post/renewPadList"},
    {19, "/qtx", "/oauth/post/customerAuthCode"},
    {23, "/qtx", "/pad/post/batchOperation"},
    {25, "/qtx", "/pad/post/operationResult"},
    {26, "/qtx", "/order/post/deleteOrders"},
    {27, "/qtx", "/resource/post/checkSupportMac"},
    {28, "/qtx", "/resource/post/ad"},
    {31, "/qtx", "/information/post/updateNoticeMsg"},
    {32, "/qtx", "/resource/post/findUserNoticePage"},
    {33, "/qtx", "/resource/post/getInformationList"},
    {35, "/qtx", "/information/post/messageList"},
    {36, "/qtx", "/pad/post/expirePadList"},
    {37, "/qtx", "/information/post/updateNoticeMsg"},
    {40, "/qtx", "/config/get/configValue"},
    {41, "/qtx", "/resource/post/goodsList"},
    {47, "/qtx", "/assets/post/activatePad"},
    {50, "/qtx", "/resource/post/goodsListRemind"},
    {51, "/qtx", "/resource/get/loginImage"},
    {62, "/qtx", "/pad/post/checkIosPadBuy"},
    {70, "/qtx", "/market/get/getCustomerVer"},
    {72, "/qtx", "/assets/post/activatePad"},
    {73, "/qtx", "/pad/post/padGradeCount"},
    {74, "/qtx", "/information/post/checkUserProtocol"},
    {75, "/qtx", "/information/post/updateMsgStatus"},
    {77, "/qtx", "/pad/post/findPadInfo"},
    {78, "/qtx", "/resource/post/saveLbsCollect"},
    {79, "/qtx", "/resource/post/updateLbsCollect"},
    {80, "/qtx", "/resource/post/delLbsCollect"},
    {81, "/qtx", "/resource/post/findLbsCollect"},
    {85, "/qtx", "/pad/post/batchUpdatePadInfo"},
    {86, "/qtx", "/pad/post/addFaultTag"},
    {89, "/qtx", "/pad/post/findPadStatisticInfoNew"},
    {90, "/qtx", "/resource/post/previewUp"},
    {94, "/qtx", "/user/post/supplementPassword"},
    {99, "/qtx", "/oauth/get/verifyCodeStyle"},
    {100, "/qtx", "/user/post/bindMobilePhone"},
    {103, "/qtx", "/user/post/loginMachine"},
    {104, "/qtx", "/user/post/delLoginMachine"},
    {105, "/qtx", "/resource/get/imageCode"},
    {106, "/qtx", "/pad/post/upGradePadList"},
    {107, "/qtx", "/pad/post/rebootStatus"},
    {108, "/qtx", "/resource/post/gifts"},
    {109, "/qtx", "/assets/post/rbcRecords"},
    {110, "/qtx", "/information/post/rbcWaitReceiveList"},
    {111, "/qtx", "/assets/post/receiveRbc"},
    {112, "/qtx", "/oauth/post/rebindMobilePhone"},
    {113, "/qtx", "/oauth/get/checkRebindPhone"},
    {114, "/qtx", "/pad/get/exchangePadTimeRate"},
    {115, "/qtx", "/assets/post/rbcExChange"},
    {116, "/qtx", "/assets/post/findUserRbcInfo"},
    {117, "/qtx", "/assets/post/findUserAssets"},
    {118, "/qtx", "/pad/post/findPadInfo"},
    {120, "/qtx", "/pad/post/generateAuthCode"},
    {121, "/qtx", "/pad/post/findGrantInfo"},
    {123, "/qtx", "/pad/post/findGrantList"},
    {124, "/qtx", "/pad/post/findGrantListByUserPadIds"},
    {125, "/qtx", "/user/post/checkBindMobilePhoneRemind"},
    {126, "/qtx", "/user/post/changePersonalInfo"},
    {127, "/qtx", "/user/post/userScoreInfo"},
    {128, "/qtx", "/resource/get/systemTime"},
    {129, "/qtx", "/activity/post/findSigninTask"},
    {130, "/qtx", "/activity/post/finishTaskAward"},
    {131, "/qtx", "/user/post/checkGradeRemind"},
    {139, "/qtx", "/pad/post/batchGrantAuthorization"},
    {140, "/qtx", "/pad/post/batchCancelPadGrant"},
    {141, "/qtx", "/pad/post/extendAuthorizationTime"},
    {142, "/qtx", "/pad/post/checkBatchAuthorization"},
    {143, "/qtx", "/pad/post/renewal"},
    {144, "/qtx", "/pad/post/getRenewalConditionalOptions"},
    {145, "/qtx", "/pad/post/losslessRenewalProgress"},
    {146, "/qtx", "/pad/post/losslessRenewalCancel"},
    {147, "/qtx", "/pad/post/losslessRenewalRetry"},
    {148, "/qtx", "/market/post/gameAppList"},
    {149, "/qtx", "/market/post/hotSearchList"},
    {150, "/qtx", "/resource/get/getOrderBroadcast"},
    {154, "/qtx", "/assets/post/walletRecords"},
    {155, "/qtx", "/resource/post/walletGoods"},
    {157, "/qtx", "/order/post/contractPads"},
    {158, "/qtx", "/order/post/contractPadOperation"},
    {159, "/qtx", "/activity/post/treasureActivityInfo"},
    {160, "/qtx", "/activity/get/treasureAwardBroadcast"},
    {161, "/qtx", "/activity/post/openTreasure"},
    {162, "/qtx", "/information/post/popRecord"},
    {163, "/qtx", "/resource/post/goodsPadInfo"},
    {164, "/qtx", "/abtest/post/abtestIdMatch"},
    {169, "/qtx", "/resource/post/getPanSyncSwitch"},
    {170, "/qtx", "/resource/post/updatePanSignTime"},
    {171, "/qtx", "/resource/post/getPanUploadServer"},
    {177, "/qtx", "/order/post/findOrders"},
    {178, "/qtx", "/resource/post/acceleratorList"},
    {179, "/qtx", "/resource/post/findFreeAccelerator"},
    {180, "/qtx", "/resource/post/receiveFreeAcceleratorNotify"},
    {181, "/qtx", "/pad/post/findYbbAppSpeedStatus"},
    {183, "/qtx", "/api/v1/device/pad/refresh-token"},
    {184, "/qtx", "/resource/get/getOrderBroadcastAcc"},
    {186, "/qtx", "/pad/post/listKeyMapping"},
    {187, "/qtx", "/pad/post/switchKeyMapping"},
    {188, "/qtx", "/pad/post/saveKeyMapping"},
    {190, "/qtx", "/resource/post/getCustomerServiceAddress"},
    {193, "/qtx", "/config/get/hitClientRule"},
    {195, "/qtx", "/pad/post/checkMakePadTemplate"},
    {196, "/qtx", "/pad/post/padTemplateList"},
    {197, "/qtx", "/pad/post/makePadTemplate"},
    {198, "/qtx", "/pad/post/stopMakePadTemplate"},
    {199, "/qtx", "/pad/post/updatePadTemplate"},
    {200, "/qtx", "/pad/post/checkCopyPadTemplate"},
    {201, "/qtx", "/pad/post/copyPadTemplateEntrance"},
    {202, "/qtx", "/pad/post/copyPadTemplate"},
    {203, "/qtx", "/pad/post/retryCopyPadTemplate"},
    {204, "/qtx", "/pad/post/copyPadProgress"},
    {205, "/qtx", "/pad/post/readLosslessRenewalTask"},
    {206, "/qtx", "/pad/post/padCopyRule"},
    {207, "/qtx", "/pad/post/listExpiringSoonPadInfo"},
    {208, "/qtx", "/pad/post/findSimplePadList"},
    {209, "/qtx", "/config/get/cloudDomainRule"},
    {212, "/qtx", "/pad/post/getPictureQualityStrategy"},
    {213, "/qtx", "/config/post/stsToken"},
    {214, "/qtx", "/pad/post/checkDepthRestart"},
    {215, "/qtx", "/pad/post/padReboot"},
    {216, "/qtx", "/user/post/getDefaultAvatar"},
    {217, "/qtx", "/user/post/saveAvatar"},
    {218, "/qtx", "/pad/post/startPadMonitor"},
    {219, "/qtx", "/pad/post/monitorReportClientInfo"},
    {15, "/vanelogin", "/pad/renewalPad.html"},
    {34, "/vaneauth", "/information/setUpInformationPC.html"},
    {52, "/vaneauth", "/email/checkEmailValidCode.html"},
    {53, "/vaneauth", "/email/sendUnBundEmailVaildCode.html"},
    {54, "/vaneauth", "/email/unBundEmail.html"},
    {55, "/vaneauth", "/user/updateUserData.html"},
    {58, "/vaneauth", "/ad/getAd.html"},
    {67, "/vanelogin", "/pad/renewalPad.html"},
    {76, "/vaneauth", "/idc/getIdc.html"},
    {95, "/vaneauth", "/email/checkEmailValidCode.html"},
    {96, "/vaneauth", "/email/checkVaildCodeRs.html"},
    {97, "/vaneauth", "/email/unBundEmail.html"},
    {98, "/vaneauth", "/email/sendUnBundEmailVaildCode.html"},
};

const PathEntry kPayPaths[] = {
    {42, "/qtx", "/pay/post/gateway"},           {43, "/qtx", "/pay/post/createPayQrcode"},
    {65, "/qtx", "/pay/post/orderQuery"},        {91, "/qtx", "/pay/post/expendTimeUp"},
    {92, "/qtx", "/pay/post/gateway"},           {151, "/qtx", "/pay/post/getOrderPayByCache"},
    {152, "/qtx", "/pay/post/payModes"},
};

const std::map<int, const PathEntry*>& GatewayIndex() {
  static const std::map<int, const PathEntry*> index = [] {
    std::map<int, const PathEntry*> m;
    for (const auto& e : kGatewayPaths) m[e.type] = &e;
    return m;
  }();
  return index;
}

const char* const kKeyNames[] = {"g_mainUrl",  "g_payUrl",    "g_kefuUrl", "g_kefuNewUrl", "g_screenUrl",
                                 "g_reportUrl", "g_gpsUrl",   "g_proxyUrl", "g_buyUrl",     "g_orderUrl"};

}  // namespace

Interface::Interface()
    : version_("1.00.004"), versionCode_("1000004"), programName_("ZuCorvanePro"), displayName_("Corvane PRO") {
  // Deployment hosts; the settings store replaces them (SetDeploymentHosts).
  hosts_[1] = {"https://gw.corvane.example", "https://kefu.corvane.example", "https://act.corvane.example",
               "https://www.corvane.example", "http://127.0.0.1:8000"};
  hosts_[0] = {"https://gw-test.corvane.example", "https://kefu-sandbox.corvane.example",
               "https://act.corvane.example", "https://www.corvane.example", "http://127.0.0.1:8000"};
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
  if (namedOnly) GetNamedUrl(base, "g_mainUrl");
  else GetBaseUrl(base, "g_mainUrl");
  if (base.empty()) return false;
  if (type == 230) {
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
    case 20:
      if (GetNamedUrl(base, "g_screenUrl")) out = base + "/api/v1/device/task/screenshot-token";
      break;
    case 57:
      out = "/upload/getMultipleUploadStatus.html";
      break;
    case 68:
      if (GetNamedUrl(base, "g_kefuUrl")) out = base + "/qtx/csqueue/post/note";
      break;
    case 69:
      if (GetNamedUrl(base, "g_kefuUrl")) out = base + "/qtx/csqueue/post/apply";
      break;
    case 71:
      if (GetNamedUrl(base, "g_kefuNewUrl")) out = base + "/kefuLimit/isLimitNow";
      break;
    case 82:
      GetNamedUrl(out, "g_gpsUrl");
      break;
    case 87:
      GetNamedUrl(out, "g_reportUrl");
      break;
    default:
      return false;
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
  if (type == 230) out = "/api/v1/idc/upload/resume-upload";
  else if (type == 57) out = "/upload/getMultipleUploadStatus.html";
  auto it = GatewayIndex().find(type);
  if (it != GatewayIndex().end()) out = std::string(it->second->prefix) + it->second->path;
  for (const auto& e : kPayPaths) {
    if (e.type == type) out = std::string(e.prefix) + e.path;
  }
  return !out.empty();
}

bool Interface::MakeClientQuery(std::string& out) {
  out = "clientType=win&versionName=" + version_ + "&versionNo=" + versionCode_ + "&cuid=" + util::CSysInfo::Instance()->GetMachineId() +
        "&channelCode=googleplay&userSource=origin";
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

// Endpoints of the app market: the market's and the user's own app lists, installs of a market version or
// of uploaded packages on pads, pre-install with its root switch, and the apps' permissions. Installs go
// to the caller's running pads only; every other pad is named in the reply's "fail" and its refusal text.
#include <httplib.h>

#include <algorithm>
#include <sstream>

#include "request_params.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

// Turns the market's requests into reads and changes of state.market, with the uploaded packages
// taken from state.cloudDisk. A "type" of "my-market" decides two things at once: whether an app
// id means a cloud-disk file or a market app, and which of the caller's two sets of choices is
// used. Both ways of installing end in InstallOnPads, which judges each pad by itself.
// Pre-install, root and permissions share one AppChoice per app, so their handlers read it, alter
// their part and write the whole back.
constexpr int kCodeNoSuchApp = 1106301;
// Sent as soon as one pad is refused, even when the other pads got the app.
constexpr int kCodeInstallRefused = 1106302;
constexpr int kCodeNotPreInstalled = 1106303;
constexpr int kCodeBadPermission = 1106304;
// Largest page a list request may ask for; more is refused, not cut down.
constexpr int kMaxRows = 500;
// Serves both as a key of the table below and as the key looked up in PadUploadEndpoints(), so the
// two tables must agree on it.
constexpr const char* kPathPadTransmission = "/api/v1/pan/pad-transmission";

// The "id" put in here is the one ServeMarketIcon reads back from the query.
std::string IconUrl(const ServiceState& state, int64_t appId) {
  return state.imageBaseUrl + kPathMarketIcon + "?id=" + std::to_string(appId);
}

// The page and rows of a list request; nullopt for numbers out of range.
std::optional<std::pair<int, int>> Paging(const std::string& pageText, const std::string& rowsText) {
  // Empty text means the default, page 1 with 20 rows, while a given "0" is refused. The upper
  // limits make the casts to int lossless and keep page times rows at 50000000 at most, which
  // still fits an int.
  const auto page = Number(pageText.empty() ? "1" : pageText);
  const auto rows = Number(rowsText.empty() ? "20" : rowsText);
  if (!page || !rows || *page < 1 || *page > 100000 || *rows < 1 || *rows > kMaxRows) return std::nullopt;
  return std::make_pair(static_cast<int>(*page), static_cast<int>(*rows));
}

// Rounds up: 41 entries at 20 rows give (41 + 19) / 20 = 3 pages. An empty list still counts as
// one page. Rows must be at least 1, which Paging has made sure of.
int TotalPages(size_t count, int rows) { return std::max(1, static_cast<int>((count + rows - 1) / rows)); }

// A missing "type", or one with another value, means the market's own apps.
bool IsUploadedType(const CallContext& ctx) { return ctx.Param("type") == "my-market"; }

// The comparison is case-sensitive, and a name that is just ".apk" does not count because
// something must stand before the ending.
bool IsAppPackageName(const std::string& name) {
  return name.size() > 4 && name.compare(name.size() - 4, 4, ".apk") == 0;
}

// The caller's uploaded app packages (cloud-disk files that carry a package name or an app package's
// file name), oldest first.
std::vector<CloudFile> UploadedApps(ServiceState& state, int64_t userId) {
  std::vector<CloudFile> apps;
  // Either sign is enough: a file with a package name is listed whatever it is called, and "x.apk"
  // is listed even without one.
  for (CloudFile& f : state.cloudDisk.Files(userId))
    if (!f.packageName.empty() || IsAppPackageName(f.fileName)) apps.push_back(std::move(f));
  return apps;
}

// Searches the caller's app packages alone, so another user's file, or a file of the caller's that
// is no app, is as absent as an unknown id.
std::optional<CloudFile> UploadedApp(ServiceState& state, int64_t userId, int64_t fileId) {
  for (CloudFile& f : UploadedApps(state, userId))
    if (f.id == fileId) return f;
  return std::nullopt;
}

// Whether the app of the request exists for the caller: a market app, or one of the caller's uploads.
bool KnownApp(ServiceState& state, const CallContext& ctx, int64_t appId) {
  // For an upload, appId is the id of the cloud-disk file.
  if (IsUploadedType(ctx)) return UploadedApp(state, ctx.session->userId, appId).has_value();
  return state.market.App(appId).has_value();
}

EndpointReply MarketList(ServiceState& state, const CallContext& ctx) {
  const auto paging = Paging(ctx.Param("page"), ctx.Param("rows"));
  if (!paging) return Fail(kCodeBadParameter, "bad page or rows");
  const auto [page, rows] = *paging;
  // The name filter runs before the paging, so the totals below count the matching apps and not
  // the whole market.
  const std::vector<MarketApp> apps = state.market.Apps(ctx.Param("appName"));
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["pageData"] = Json::Value(Json::arrayValue);
  // The loop does no bounds check of its own and relies on the slice staying within the given
  // count.
  const PageSlice slice = SliceOfPage(page, rows, apps.size());
  for (size_t i = slice.begin; i < slice.end; ++i) {
    const MarketApp& app = apps[i];
    // The false picks the choices made for market apps; MyList passes true. An upload with the
    // same number as a market app therefore has its own flags.
    const AppChoice choice = state.market.Choice(ctx.session->userId, false, app.appId);
    Json::Value item(Json::objectValue);
    item["appId"] = Json::Int64(app.appId);
    item["appIcon"] = IconUrl(state, app.appId);
    item["appName"] = app.name;
    item["appPackage"] = app.package;
    item["preInstallFlag"] = choice.preInstalled;
    item["preInstallRootStatus"] = choice.rootStatus;
    item["versionList"] = Json::Value(Json::arrayValue);
    for (const MarketVersion& v : app.versions) {
      Json::Value version(Json::objectValue);
      version["appVersionId"] = Json::Int64(v.versionId);
      version["fileSize"] = Json::Int64(v.fileSize);
      version["versionName"] = v.versionName;
      item["versionList"].append(version);
    }
    reply.data["pageData"].append(item);
  }
  // Counts the matches on all pages, not the rows of this one.
  reply.data["totalCount"] = static_cast<Json::UInt64>(apps.size());
  reply.data["totalPage"] = TotalPages(apps.size(), rows);
  return reply;
}

EndpointReply MyList(ServiceState& state, const CallContext& ctx) {
  const auto paging = Paging(ctx.Param("pageNo"), ctx.Param("pageSize"));
  if (!paging) return Fail(kCodeBadParameter, "bad pageNo or pageSize");
  const std::string user = ctx.Param("userId");
  // "userId" may be left out, but when sent it must be the signed-in user. The list itself is
  // taken from the session either way.
  if (!user.empty() && user != std::to_string(ctx.session->userId)) return Fail(kCodeBadParameter, "bad userId");
  const auto [page, rows] = *paging;
  const std::vector<CloudFile> apps = UploadedApps(state, ctx.session->userId);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["fileList"] = Json::Value(Json::arrayValue);
  const PageSlice slice = SliceOfPage(page, rows, apps.size());
  for (size_t i = slice.begin; i < slice.end; ++i) {
    const CloudFile& f = apps[i];
    const AppChoice choice = state.market.Choice(ctx.session->userId, true, f.id);
    Json::Value item(Json::objectValue);
    item["id"] = Json::Int64(f.id);
    item["fileName"] = f.fileName;
    item["fileTime"] = Json::Int64(f.finishTime);
    item["idcCode"] = "DEMO1";
    item["packageName"] = f.packageName;
    item["sha"] = f.sha;
    item["md5"] = f.md5;
    const size_t dot = f.fileName.rfind('.');
    // Takes what follows the last dot: "a.tar.gz" gives "gz", and a name without a dot gives "".
    item["fileExtensionName"] = dot == std::string::npos ? "" : f.fileName.substr(dot + 1);
    item["fileSize"] = Json::Int64(f.fileSize);
    item["createTime"] = Json::Int64(f.createTime);
    item["iconUrl"] = "";
    item["downloadServer"] = "";
    item["filePath"] = "";
    item["version"] = "1";
    // The same fixed version name that InstallUploaded gives the installed app.
    item["versionName"] = "1.0";
    item["preInstallFlag"] = choice.preInstalled;
    item["preInstallRootStatus"] = choice.rootStatus;
    reply.data["fileList"].append(item);
  }
  reply.data["totalPage"] = TotalPages(apps.size(), rows);
  return reply;
}

// Installs on each pad of "padIds" that is the caller's and running; the others are refused by name.
EndpointReply InstallOnPads(ServiceState& state, const CallContext& ctx, const std::vector<InstalledApp>& apps) {
  // An unreadable list is refused as a whole, before the first install.
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) return Fail(kCodeBadParameter, "bad padIds");
  Json::Value success(Json::arrayValue), fail(Json::arrayValue);
  std::string refused;
  for (int64_t id : *ids) {
    const auto pad = state.model.FindPad(id);
    // A pad takes installs when it exists, belongs to the caller, has padStatus 1 and has
    // maintStatus 0. Failing one of these skips this pad and goes on with the next.
    if (!pad || pad->userId != ctx.session->userId || pad->padStatus != 1 || pad->maintStatus != 0) {
      fail.append(Json::Int64(id));
      // The caller's own pad is named by its code. For another pad just the id from the request is
      // repeated, so the reply does not give away another user's pad code.
      refused += (refused.empty() ? "" : "、") +
                 (pad && pad->userId == ctx.session->userId ? pad->padCode : std::to_string(id));
      continue;
    }
    for (const InstalledApp& app : apps) state.market.Install(pad->padId, pad->padCode, app);
    success.append(Json::Int64(id));
  }
  EndpointReply reply;
  if (!refused.empty())
    reply = Fail(kCodeInstallRefused, "云手机" + refused + "无法安装应用（未运行或不属于当前账号）");
  // The data is filled in after Fail, because Fail replaces the whole reply. With pads 1 and 2
  // running and pad 3 not, the reply carries the refusal code together with "success" [1, 2] and
  // "fail" [3].
  reply.data = Json::Value(Json::objectValue);
  reply.data["success"] = success;
  reply.data["fail"] = fail;
  return reply;
}

EndpointReply InstallVersion(ServiceState& state, const CallContext& ctx) {
  const auto versionId = Number(ctx.Param("appVersionId"));
  // An id that cannot be read and one that names no version end in the same refusal.
  const auto found = versionId ? state.market.Version(*versionId) : std::nullopt;
  if (!found) return Fail(kCodeNoSuchApp, "应用版本不存在");
  // Both names refer into found, which has to outlive their use in the call below.
  const auto& [app, version] = *found;
  return InstallOnPads(state, ctx, {{app.package, app.name, version.versionName, false}});
}

// "idList": the caller's uploaded packages to install on "padIds" ("autoInstall" "1").
EndpointReply InstallUploaded(ServiceState& state, const CallContext& ctx) {
  const std::string user = ctx.Param("userId");
  if (!user.empty() && user != std::to_string(ctx.session->userId)) return Fail(kCodeBadParameter, "bad userId");
  if (ctx.Param("autoInstall") != "1") return Fail(kCodeBadParameter, "bad autoInstall");
  const auto fileIds = Ids(ctx.Param("idList"));
  if (!fileIds) return Fail(kCodeBadParameter, "bad idList");
  std::vector<InstalledApp> apps;
  // All files are looked up before anything is installed, so one unknown id means that no pad gets
  // any of the packages.
  for (int64_t id : *fileIds) {
    const auto file = UploadedApp(state, ctx.session->userId, id);
    if (!file) return Fail(kCodeNoSuchApp, "文件不存在");
    std::string name = file->fileName;
    // The app is shown under its file name without the ending: "Tool Kit.apk" becomes "Tool Kit".
    // The test for a dot past the first character keeps a name such as ".apk" from becoming empty.
    if (const size_t dot = name.rfind('.'); dot != std::string::npos && dot > 0) name.resize(dot);
    apps.push_back({file->packageName, name, "1.0", false});
  }
  return InstallOnPads(state, ctx, apps);
}

// The path serves two requests: the transfer of cloud files to pads, which names the pads' folder
// ("padPath"), and the store's install of uploaded packages, which does not.
EndpointReply CloudFilesToPads(ServiceState& state, const CallContext& ctx) {
  // The presence of "padPath" decides, not its value, so an empty one still means a transfer. Just
  // the handler is borrowed from the other table; at() throws if the path is not listed there.
  if (ctx.params.count("padPath")) return PadUploadEndpoints().at(kPathPadTransmission).handler(state, ctx);
  return InstallUploaded(state, ctx);
}

// Pre-install ("pre-install-add" with "rootStatus", "-remove") and its root switch ("-set-root", "-set-unroot").
EndpointReply PreInstall(ServiceState& state, const CallContext& ctx, bool add) {
  const auto appId = Number(ctx.Param("appId"));
  if (!appId || !KnownApp(state, ctx, *appId)) return Fail(kCodeNoSuchApp, "应用不存在");
  const std::string root = ctx.Param("rootStatus");
  // "rootStatus" matters when adding and is ignored when removing. This check also guards the
  // std::stoi below, which then sees nothing but "0" or "1".
  if (add && root != "0" && root != "1") return Fail(kCodeBadParameter, "bad rootStatus");
  // Starts from the stored choice so that the granted permissions survive the write below.
  AppChoice choice = state.market.Choice(ctx.session->userId, IsUploadedType(ctx), *appId);
  choice.preInstalled = add ? 1 : 0;
  // Removing the pre-install clears root too, which keeps the rule that SetRoot enforces: no root
  // without pre-install.
  choice.rootStatus = add ? std::stoi(root) : 0;
  state.market.SetChoice(ctx.session->userId, IsUploadedType(ctx), *appId, choice);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

EndpointReply SetRoot(ServiceState& state, const CallContext& ctx, bool on) {
  const auto appId = Number(ctx.Param("appId"));
  if (!appId || !KnownApp(state, ctx, *appId)) return Fail(kCodeNoSuchApp, "应用不存在");
  AppChoice choice = state.market.Choice(ctx.session->userId, IsUploadedType(ctx), *appId);
  // Applies to switching root off as well as on.
  if (!choice.preInstalled) return Fail(kCodeNotPreInstalled, "应用未预装，无法设置root");
  choice.rootStatus = on ? 1 : 0;
  state.market.SetChoice(ctx.session->userId, IsUploadedType(ctx), *appId, choice);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

// A market app asks its own permissions; an uploaded package the market's common ones.
std::vector<MarketPermission> PermissionsOf(ServiceState& state, const CallContext& ctx, int64_t appId) {
  // Needs an appId that exists: the callers run KnownApp first, and so App() holds a value here.
  if (!IsUploadedType(ctx)) return state.market.App(appId)->permissions;
  // Merges the permissions of all market apps, one entry per code. If one app asks A and B and the
  // next B and C, the result is A, B, C, with B's type and name taken from the first app.
  std::vector<MarketPermission> all;
  for (const MarketApp& app : state.market.Apps())
    for (const MarketPermission& p : app.permissions)
      if (std::none_of(all.begin(), all.end(), [&](const MarketPermission& q) { return q.code == p.code; }))
        all.push_back(p);
  return all;
}

EndpointReply PermissionList(ServiceState& state, const CallContext& ctx) {
  const auto appId = Number(ctx.Param("appId"));
  if (!appId || !KnownApp(state, ctx, *appId)) return Fail(kCodeNoSuchApp, "应用不存在");
  const AppChoice choice = state.market.Choice(ctx.session->userId, IsUploadedType(ctx), *appId);
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const MarketPermission& p : PermissionsOf(state, ctx, *appId)) {
    Json::Value item(Json::objectValue);
    item["permissionType"] = p.type;
    item["permissionName"] = p.name;
    item["permissionCode"] = p.code;
    // Ticked when the caller has granted this code for this app; the grants are kept apart from
    // the list of what the app asks.
    item["checked"] = choice.granted.count(p.code) > 0;
    reply.data.append(item);
  }
  return reply;
}

// "permissionCodes": the granted codes joined by ","; empty grants none. A code the app does not ask is refused.
EndpointReply PermissionSave(ServiceState& state, const CallContext& ctx) {
  const auto appId = Number(ctx.Param("appId"));
  if (!appId || !KnownApp(state, ctx, *appId)) return Fail(kCodeNoSuchApp, "应用不存在");
  const std::vector<MarketPermission> asked = PermissionsOf(state, ctx, *appId);
  std::set<std::string> granted;
  // Empty text yields no codes at all, which leaves the set empty and so withdraws every grant. A
  // code sent twice is stored once, and a comma at the very end adds nothing.
  std::stringstream in(ctx.Param("permissionCodes"));
  for (std::string code; std::getline(in, code, ',');) {
    // A refusal returns before SetChoice, so one unknown code leaves the earlier grants as they
    // were.
    if (std::none_of(asked.begin(), asked.end(), [&](const MarketPermission& p) { return p.code == code; }))
      return Fail(kCodeBadPermission, "权限不存在");
    granted.insert(code);
  }
  AppChoice choice = state.market.Choice(ctx.session->userId, IsUploadedType(ctx), *appId);
  // Replaces the former grants instead of adding to them; the pre-install and root flags of the
  // choice stay.
  choice.granted = granted;
  state.market.SetChoice(ctx.session->userId, IsUploadedType(ctx), *appId, choice);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

}  // namespace

// Works on the raw HTTP request with no CallContext, so it knows no caller and gives everyone the
// same picture. An id that cannot be read or names no app gives 404 without a body.
void ServeMarketIcon(ServiceState& state, const httplib::Request& req, httplib::Response& res, RecordedRequest& rec) {
  rec.query = {{"id", req.get_param_value("id")}};
  const auto id = Number(req.get_param_value("id"));
  const auto app = id ? state.market.App(*id) : std::nullopt;
  // The recorded request and the response get the same status.
  rec.httpStatus = app ? 200 : 404;
  res.status = rec.httpStatus;
  if (app) res.set_content(SolidPng(64, 64, app->iconColour), "image/png");
}

// The pre-install and root paths share two handlers; small lambdas supply the flag that tells the
// directions apart, since a handler takes just the state and the call.
const std::map<std::string, Endpoint>& MarketEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/api/v1/app/market/app-list", {MarketList, true, true}},
      {"/api/v1/app/market/my-list", {MyList, true, true}},
      {"/api/v1/app/market/install", {InstallVersion, true, true}},
      {kPathPadTransmission, {CloudFilesToPads, true, true}},
      {"/api/v1/app/market/pre-install-add",
       {[](ServiceState& s, const CallContext& c) { return PreInstall(s, c, true); }, true, true}},
      {"/api/v1/app/market/pre-install-remove",
       {[](ServiceState& s, const CallContext& c) { return PreInstall(s, c, false); }, true, true}},
      {"/api/v1/app/market/pre-install-set-root",
       {[](ServiceState& s, const CallContext& c) { return SetRoot(s, c, true); }, true, true}},
      {"/api/v1/app/market/pre-install-set-unroot",
       {[](ServiceState& s, const CallContext& c) { return SetRoot(s, c, false); }, true, true}},
      {"/api/v1/app/market/permission-list", {PermissionList, true, true}},
      {"/api/v1/app/market/permission-save", {PermissionSave, true, true}},
  };
  return table;
}

}  // namespace zu::demo

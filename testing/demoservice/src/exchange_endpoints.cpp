// Endpoints of pad exchange and data transfer: the exchange options and the exchange itself (custom,
// and lossless with its check), the progress of templates being made and of data transfers, the bind
// status after a transfer, and the app catalogue, hot searches and installed apps the exchange window
// offers to keep.
#include <algorithm>
#include <sstream>

#include "demoservice/task_desk.h"
#include "request_params.h"
#include "state.h"

namespace zu::demo {
namespace {

constexpr int64_t kTransferBytes = 8LL * 1024 * 1024 * 1024;

EndpointReply Data(Json::Value data) {
  EndpointReply reply;
  reply.data = std::move(data);
  return reply;
}

EndpointReply Options(ServiceState&, const CallContext&) {
  Json::Value data(Json::objectValue);
  Json::Value roms(Json::arrayValue), areas(Json::arrayValue);
  const struct {
    int id;
    const char* rom;
    const char* name;
    std::vector<int> areas;
  } romTable[] = {
      {11, "android10", "安卓10", {1, 2}}, {12, "android12", "安卓12", {1, 2, 3}}, {13, "android14", "安卓14", {3}}};
  for (const auto& r : romTable) {
    Json::Value e(Json::objectValue);
    e["renewalSysRomConfigId"] = r.id;
    e["padGrade"] = "1";
    e["romVersion"] = r.rom;
    e["padTypeName"] = r.name;
    e["supportAreaIdcIdList"] = Json::Value(Json::arrayValue);
    for (int a : r.areas) e["supportAreaIdcIdList"].append(a);
    roms.append(e);
  }
  const struct {
    int id;
    const char* area;
    std::vector<int> roms;
  } areaTable[] = {{1, "华东", {11, 12}}, {2, "华南", {11, 12}}, {3, "华北", {12, 13}}};
  for (const auto& a : areaTable) {
    Json::Value e(Json::objectValue);
    e["areaIdcId"] = a.id;
    e["area"] = a.area;
    e["idcIds"] = std::to_string(a.id);
    e["supportRenewalSysRomConfigIdList"] = Json::Value(Json::arrayValue);
    for (int r : a.roms) e["supportRenewalSysRomConfigIdList"].append(r);
    areas.append(e);
  }
  data["romList"] = roms;
  data["areaIdcList"] = areas;
  data["losslessAvailable"] = true;
  return Data(data);
}

// "renewalType" 2 (custom) or 3 (lossless; "losslessConfirm" false is the check), "padCodes". Each pad
// gets a result: pads of other accounts and pads the test marked fail with a reason. A confirmed
// lossless exchange starts the pad's data transfer.
EndpointReply Renewal(ServiceState& state, const CallContext& ctx) {
  const std::string type = ctx.Param("renewalType");
  std::vector<std::string> codes;
  std::stringstream in(ctx.Param("padCodes"));
  for (std::string code; std::getline(in, code, ',');)
    if (!code.empty()) codes.push_back(code);
  if ((type != "2" && type != "3") || codes.empty()) return Fail(kCodeBadParameter, "bad renewalType or padCodes");
  const bool check = type == "3" && ctx.Param("losslessConfirm") != "true";
  const std::vector<Pad> pads = state.model.Pads(ctx.session->userId);
  TaskDesk& desk = state.tasks;
  std::lock_guard lock(desk.mutex);
  if (check && desk.losslessCheckCode != 0) return Fail(desk.losslessCheckCode, desk.losslessCheckMessage);
  Json::Value results(Json::arrayValue);
  for (const std::string& code : codes) {
    auto pad = std::find_if(pads.begin(), pads.end(), [&](const Pad& p) { return p.padCode == code; });
    Json::Value e(Json::objectValue);
    e["padCode"] = code;
    e["result"] = false;
    e["reason"] = "云手机不存在";
    if (pad != pads.end()) {
      e["padId"] = Json::Int64(pad->padId);
      e["newPadId"] = Json::Int64(pad->padId);
      e["newPadCode"] = code;
      e["romVersion"] = pad->romVersion;
      e["newRomVersion"] = pad->romVersion;
      e["padGrade"] = pad->padGrade;
      e["newPadGrade"] = pad->padGrade;
      auto f = desk.failExchange.find(code);
      e["result"] = f == desk.failExchange.end();
      e["reason"] = f == desk.failExchange.end() ? "" : f->second;
      if (f == desk.failExchange.end() && type == "3" && !check) {
        TaskDesk::Transfer t;
        t.id = desk.nextTransferId++;
        t.userPadId = pad->padId;
        t.startMs = desk.NowMs();
        if (auto ft = desk.failTransfer.find(pad->padId); ft != desk.failTransfer.end()) t.failState = ft->second;
        desk.transfers[pad->padId] = t;
      }
    }
    results.append(e);
  }
  Json::Value data(Json::objectValue);
  data["resultPadInfos"] = results;
  return Data(data);
}

Json::Value ProgressRow(int id, int64_t userPadId, int percent, int failState, int seq) {
  Json::Value row(Json::objectValue);
  row["id"] = id;
  row["userPadId"] = Json::Int64(userPadId);
  row["seq"] = seq;
  row["progress"] = percent;
  // Under way 10; the failure state at half way; 100 at the end.
  row["state"] = failState && percent >= 50 ? failState : (percent >= 100 ? 100 : 10);
  row["totalFilesByte"] = Json::Int64(kTransferBytes);
  row["transferredFilesByte"] = Json::Int64(percent >= 100 ? kTransferBytes : kTransferBytes / 100 * percent);
  row["speedByteSecond"] = Json::Int64(percent >= 100 ? 0 : kTransferBytes / 20);
  row["cancellable"] = percent < 50;
  row["failReason"] = "";
  return row;
}

// "userPadIdsStr": a row for each pad with a data transfer or a template being made (its newest).
EndpointReply TransferProgress(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("userPadIdsStr"));
  if (!ids) return Fail(kCodeBadParameter, "bad userPadIdsStr");
  TaskDesk& desk = state.tasks;
  std::lock_guard lock(desk.mutex);
  const int64_t now = desk.NowMs();
  Json::Value rows(Json::arrayValue);
  for (int64_t id : *ids) {
    if (auto t = desk.transfers.find(id); t != desk.transfers.end()) {
      rows.append(ProgressRow(t->second.id, id, TaskDesk::Percent(t->second.startMs, TaskDesk::kTransferMs, now),
                              t->second.failState, ++t->second.seq));
      continue;
    }
    const TaskDesk::Template* newest = nullptr;
    for (const auto& [tid, t] : desk.templates)
      if (t.userId == ctx.session->userId && t.userPadId == id && t.startMs > 0) newest = &t;
    if (!newest) continue;
    Json::Value row =
        ProgressRow(newest->id, id, TaskDesk::Percent(newest->startMs, TaskDesk::kMakeMs, now), newest->failState, 0);
    row["padSnapshotId"] = newest->id;
    rows.append(row);
  }
  Json::Value data(Json::objectValue);
  data["rows"] = rows;
  return Data(data);
}

// "padIdList": the bind status of the caller's pads.
EndpointReply BindStatus(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("padIdList"));
  if (!ids) return Fail(kCodeBadParameter, "bad padIdList");
  Json::Value list(Json::arrayValue);
  for (int64_t id : *ids) {
    auto pad = state.model.FindPad(id);
    if (!pad || pad->userId != ctx.session->userId) continue;
    Json::Value e(Json::objectValue);
    e["padId"] = Json::Int64(id);
    e["bindStatus"] = 1;
    e["bindStatusText"] = "已绑定";
    list.append(e);
  }
  Json::Value data(Json::objectValue);
  data["padList"] = list;
  return Data(data);
}

struct CatalogueApp {
  const char* name;
  const char* package;
  bool game;
};
constexpr CatalogueApp kCatalogue[] = {
    {"星际远征", "com.demo.starfleet", true}, {"王城守卫", "com.demo.citywatch", true},
    {"极速赛车", "com.demo.racing", true},    {"消消乐园", "com.demo.match3", true},
    {"航海物语", "com.demo.voyage", true},    {"星际农场", "com.demo.starfarm", true},
    {"云端笔记", "com.demo.notes", false},    {"随手记账", "com.demo.ledger", false},
    {"星空相机", "com.demo.starcam", false},  {"轻听音乐", "com.demo.music", false},
};

// "gameAppName" (part of the name; empty: all), "softType" game or soft, "pageNum", "pageSize".
EndpointReply GameApps(ServiceState&, const CallContext& ctx) {
  const auto page = Number(ctx.Param("pageNum"));
  const auto size = Number(ctx.Param("pageSize"));
  if (!page || !size || *page < 1 || *size < 1 || *size > 500)
    return Fail(kCodeBadParameter, "bad pageNum or pageSize");
  const bool games = ctx.Param("softType") != "soft";
  const std::string name = ctx.Param("gameAppName");
  std::vector<const CatalogueApp*> found;
  for (const auto& app : kCatalogue)
    if (app.game == games && std::string(app.name).find(name) != std::string::npos) found.push_back(&app);
  Json::Value list(Json::arrayValue);
  const PageSlice slice = SliceOfPage(*page, *size, found.size());
  for (size_t i = slice.begin; i < slice.end; ++i) {
    Json::Value e(Json::objectValue);
    e["gameAppName"] = found[i]->name;
    e["packageName"] = found[i]->package;
    e["gameImage"] = "";
    list.append(e);
  }
  return Data(list);
}

EndpointReply HotSearches(ServiceState&, const CallContext&) {
  Json::Value list(Json::arrayValue);
  int id = 1;
  for (const char* text : {"星际", "赛车", "笔记"}) {
    Json::Value e(Json::objectValue);
    e["id"] = id++;
    e["searchName"] = text;
    list.append(e);
  }
  return Data(list);
}

// "padIds": the apps installed on the caller's pads (the same few on each).
EndpointReply InstalledApps(ServiceState& state, const CallContext& ctx) {
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) return Fail(kCodeBadParameter, "bad padIds");
  Json::Value list(Json::arrayValue);
  const bool any = std::any_of(ids->begin(), ids->end(), [&](int64_t id) {
    auto pad = state.model.FindPad(id);
    return pad && pad->userId == ctx.session->userId;
  });
  if (any)
    for (size_t i = 0; i < 3; ++i) {
      Json::Value e(Json::objectValue);
      e["appName"] = kCatalogue[i].name;
      e["appPackage"] = kCatalogue[i].package;
      e["appVersionName"] = "1.0." + std::to_string(i);
      list.append(e);
    }
  return Data(list);
}

}  // namespace

const std::map<std::string, Endpoint>& ExchangeEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/qtx/pad/post/renewal", {Renewal, true, true}},
      {"/qtx/pad/post/getRenewalConditionalOptions", {Options, true, true}},
      {"/qtx/pad/post/losslessRenewalProgress", {TransferProgress, true, true}},
      {"/qtx/pad/post/findYbbAppSpeedStatus", {BindStatus, true, true}},
      {"/qtx/market/post/gameAppList", {GameApps, true, true}},
      {"/qtx/market/post/hotSearchList", {HotSearches, true, true}},
      {"/api/v1/app/pad/installed", {InstalledApps, true, true}},
  };
  return table;
}

}  // namespace zu::demo

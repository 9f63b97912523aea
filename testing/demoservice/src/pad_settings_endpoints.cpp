// Endpoints of the pad settings, sharing and app tasks: the brands and a new phone identity, location, root
// permission, time zone and language, and shares of pads with another account. Each change is kept on
// the caller's pads; a pad of another account is named in "fail" and left alone.
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "request_params.h"
#include "wire.h"
#include "state.h"

namespace zu::demo {
namespace {

constexpr int kCodeNoPads = 1106019;
constexpr int kCodeNoAccount = 1106140;
constexpr int64_t kHourMs = 3600000;

struct Brand {
  const char* manufacturer;
  const char* brand;
  std::vector<const char*> models;
};
const std::vector<Brand>& Brands() {
  static const std::vector<Brand> brands = {
      {"Lumen", "Lumen", {"L10", "L10 Pro"}},
      {"Lumen", "Lumen Lite", {"LL5"}},
      {"Orchard", "Orchard", {"O7", "O8"}},
  };
  return brands;
}

struct Zone {
  const char* id;
  const char* description;
  const char* descriptionZn;
  const char* city;
  const char* gmt;
};
const std::vector<Zone>& Zones() {
  static const std::vector<Zone> zones = {
      {"Asia/Shanghai", "China Standard Time", "中国标准时间", "Shanghai", "GMT+08:00"},
      {"Asia/Tokyo", "Japan Standard Time", "日本标准时间", "Tokyo", "GMT+09:00"},
      {"Europe/London", "Greenwich Mean Time", "格林尼治标准时间", "London", "GMT+00:00"},
  };
  return zones;
}

struct Language {
  const char* language;
  const char* country;
  const char* countryLan;
  const char* explain;
};
const std::vector<Language>& Languages() {
  static const std::vector<Language> languages = {
      {"zh", "CN", "简体中文", "Chinese (China)"},
      {"en", "US", "English (US)", "English (United States)"},
      {"ja", "JP", "日本語", "Japanese (Japan)"},
  };
  return languages;
}

// Applies the change to each of the caller's pads among "padIds"; the reply lists which took it.
EndpointReply ForEachOwnPad(ServiceState& state, const CallContext& ctx, const std::function<void(Pad&)>& change,
                            bool idsOnly = false) {
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) return Fail(kCodeBadParameter, "bad padIds");
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["success"] = Json::Value(Json::arrayValue);
  reply.data["fail"] = Json::Value(Json::arrayValue);
  size_t changed = 0;
  for (int64_t id : *ids) {
    auto pad = state.model.FindPad(id);
    Json::Value entry(Json::objectValue);
    entry["padId"] = Json::Int64(id);
    if (!pad || pad->userId != ctx.session->userId) {
      reply.data["fail"].append(idsOnly ? Json::Value(Json::Int64(id)) : entry);
      continue;
    }
    change(*pad);
    state.model.UpdatePad(*pad);
    if (idsOnly) {
      entry["padCode"] = pad->padCode;
      entry["brand"] = pad->brand;
      entry["taskId"] = Json::Int64(9000 + pad->newIdentities);
    }
    reply.data["success"].append(entry);
    ++changed;
  }
  if (changed == 0) return Fail(kCodeNoPads, "none of the pads can be changed");
  return reply;
}

EndpointReply BrandList(ServiceState&, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  std::map<std::string, Json::Value> byMaker;
  std::vector<std::string> order;
  for (const Brand& b : Brands()) {
    if (!byMaker.count(b.manufacturer)) {
      order.push_back(b.manufacturer);
      byMaker[b.manufacturer]["manufacturer"] = b.manufacturer;
      byMaker[b.manufacturer]["brandList"] = Json::Value(Json::arrayValue);
    }
    Json::Value e(Json::objectValue);
    e["brand"] = b.brand;
    e["modelList"] = Json::Value(Json::arrayValue);
    for (const char* m : b.models) e["modelList"].append(m);
    byMaker[b.manufacturer]["brandList"].append(e);
  }
  for (const std::string& m : order) reply.data.append(byMaker[m]);
  return reply;
}

// "padIds", "brand" (one of the list; none: the pad keeps its brand) and "appOp" ("clear", "uninstall" or none).
EndpointReply NewIdentity(ServiceState& state, const CallContext& ctx) {
  const std::string brand = ctx.Param("brand");
  const std::string appOp = ctx.Param("appOp");
  if (!brand.empty() &&
      std::none_of(Brands().begin(), Brands().end(), [&](const Brand& b) { return brand == b.brand; }))
    return Fail(kCodeBadParameter, "unknown brand");
  if (!appOp.empty() && appOp != "clear" && appOp != "uninstall") return Fail(kCodeBadParameter, "bad appOp");
  return ForEachOwnPad(
      state, ctx,
      [&](Pad& pad) {
        if (!brand.empty()) pad.brand = brand;
        ++pad.newIdentities;
        pad.padStatus = 2;
        pad.statusAnswersToSettle = 2;
      },
      true);
}

// A decimal number as typed, within the bound.
std::optional<double> Coordinate(const std::string& text, double bound) {
  if (text.empty() || text.size() > 32) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (*end != '\0' || !std::isfinite(v) || std::fabs(v) > bound) return std::nullopt;
  return v;
}

EndpointReply SetLocation(ServiceState& state, const CallContext& ctx) {
  const auto lat = Coordinate(ctx.Param("lat"), 90);
  const auto lon = Coordinate(ctx.Param("lon"), 180);
  if (!lat || !lon) return Fail(kCodeBadParameter, "bad lat or lon");
  return ForEachOwnPad(state, ctx, [&](Pad& pad) {
    pad.lat = *lat;
    pad.lon = *lon;
  });
}

EndpointReply SetRoot(ServiceState& state, const CallContext& ctx) {
  const std::string permission = ctx.Param("rootPermission");
  if (permission != "ROOT" && permission != "UNROOT") return Fail(kCodeBadParameter, "bad rootPermission");
  return ForEachOwnPad(state, ctx, [&](Pad& pad) { pad.rootStatus = permission == "ROOT" ? 1 : 0; });
}

EndpointReply ZoneList(ServiceState&, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const Zone& z : Zones()) {
    Json::Value e(Json::objectValue);
    e["timeZone"] = z.id;
    e["description"] = z.description;
    e["descriptionZn"] = z.descriptionZn;
    e["city"] = z.city;
    e["gmt"] = z.gmt;
    reply.data.append(e);
  }
  return reply;
}

EndpointReply LanguageList(ServiceState&, const CallContext&) {
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const Language& l : Languages()) {
    Json::Value e(Json::objectValue);
    e["language"] = l.language;
    e["country"] = l.country;
    e["countryLan"] = l.countryLan;
    e["explain"] = l.explain;
    reply.data.append(e);
  }
  return reply;
}

// "timezone": a zone of the list; "language": a language of the list as language_country.
EndpointReply SetZoneAndLanguage(ServiceState& state, const CallContext& ctx) {
  const std::string zone = ctx.Param("timezone");
  const std::string language = ctx.Param("language");
  const bool knownZone = std::any_of(Zones().begin(), Zones().end(), [&](const Zone& z) { return zone == z.id; });
  const bool knownLanguage = std::any_of(Languages().begin(), Languages().end(), [&](const Language& l) {
    return language == std::string(l.language) + "_" + l.country;
  });
  if (!knownZone || !knownLanguage) return Fail(kCodeBadParameter, "unknown timezone or language");
  return ForEachOwnPad(state, ctx, [&](Pad& pad) {
    pad.timeZone = zone;
    pad.language = language;
  });
}

// "padIds", "authUser" (another existing account), "authTime" (hours, 1 up to the pad's time left) and
// "grantControl" ("WATCH" or "CONTROL"): the pads are shared until now + the hours. Pads shared already,
// faulty or in maintenance are refused.
EndpointReply GrantPads(ServiceState& state, const CallContext& ctx) {
  const std::string account = ctx.Param("authUser");
  const auto hours = Number(ctx.Param("authTime"));
  const std::string control = ctx.Param("grantControl");
  if (!hours || *hours <= 0 || *hours > 24LL * 3650) return Fail(kCodeBadParameter, "bad authTime");
  if (control != "WATCH" && control != "CONTROL") return Fail(kCodeBadParameter, "bad grantControl");
  const auto user = state.model.FindUserByAccount(account);
  if (!user || user->userId == ctx.session->userId) return Fail(kCodeNoAccount, "授权账号不存在");
  const int64_t now = wire::NowMs();
  const auto ids = Ids(ctx.Param("padIds"));
  if (!ids) return Fail(kCodeBadParameter, "bad padIds");
  for (int64_t id : *ids) {
    auto pad = state.model.FindPad(id);
    if (pad && pad->userId == ctx.session->userId && pad->expireTime - now < *hours * kHourMs)
      return Fail(kCodeBadParameter, "授权时长超过设备剩余时长");
  }
  return ForEachOwnPad(state, ctx, [&](Pad& pad) {
    if (pad.authStatus != 0 || pad.faultStatus != 0 || pad.maintStatus != 0) return;
    pad.authStatus = 1;
    pad.authUser = account;
    pad.authExpireTime = now + *hours * kHourMs;
    pad.authGrantControl = control;
  });
}

EndpointReply CancelShares(ServiceState& state, const CallContext& ctx) {
  return ForEachOwnPad(state, ctx, [](Pad& pad) {
    pad.authStatus = 0;
    pad.authUser.clear();
    pad.authExpireTime = 0;
    pad.authGrantControl.clear();
  });
}

// "padIds" and "appPackages" (1 to 10 package names joined by ","): each of the caller's pads records the task.
EndpointReply AppTask(ServiceState& state, const CallContext& ctx, const std::string& verb) {
  std::vector<std::string> packages;
  std::stringstream in(ctx.Param("appPackages"));
  for (std::string p; std::getline(in, p, ',');) {
    const bool good =
        !p.empty() && p.size() <= 128 &&
        p.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._") == std::string::npos;
    if (!good) return Fail(kCodeBadParameter, "bad appPackages");
    packages.push_back(p);
  }
  if (packages.empty() || packages.size() > 10) return Fail(kCodeBadParameter, "bad appPackages");
  return ForEachOwnPad(state, ctx, [&](Pad& pad) {
    for (const std::string& p : packages) {
      pad.appTasks.push_back(verb + " " + p);
      state.market.Apply(pad.padId, pad.padCode, verb, p);
    }
  });
}

// "padIds" (one pad): a faulty pad of the caller may take a deep restart, named by its depth-info id.
EndpointReply CheckDeepRestart(ServiceState& state, const CallContext& ctx) {
  const auto id = Number(ctx.Param("padIds"));
  auto pad = id ? state.model.FindPad(*id) : std::nullopt;
  if (!pad || pad->userId != ctx.session->userId) return Fail(kCodeNoPads, "pad not found");
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["depthStatus"] = pad->faultStatus != 0 ? 1 : 0;
  reply.data["depthInfoIds"] = pad->faultStatus != 0 ? "d" + std::to_string(pad->padId) : "";
  reply.data["migrationReceipt"] = "";
  return reply;
}

// "padIds", "restartType" 1 with the "depthInfoIds" the check gave (or 2 with a "migrationReceipt").
EndpointReply DeepRestart(ServiceState& state, const CallContext& ctx) {
  const std::string type = ctx.Param("restartType");
  const bool byDepth = type == "1" && !ctx.Param("depthInfoIds").empty();
  const bool byReceipt = type == "2" && !ctx.Param("migrationReceipt").empty();
  if (!byDepth && !byReceipt) return Fail(kCodeBadParameter, "bad restartType");
  EndpointReply changed = ForEachOwnPad(state, ctx, [](Pad& pad) {
    ++pad.deepRestarts;
    pad.faultStatus = 0;
    pad.padStatus = 2;
    pad.statusAnswersToSettle = 2;
  });
  if (changed.code != kCodeOk) return changed;
  EndpointReply reply;
  reply.data = Json::Value(Json::arrayValue);
  for (const Json::Value& e : changed.data["success"]) {
    Json::Value item(Json::objectValue);
    item["padId"] = e["padId"];
    item["rebootStatus"] = 0;
    reply.data.append(item);
  }
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& PadSettingsEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/api/v1/device/task/mobile-brand-list", {BrandList, true, true}},
      {"/api/v1/device/task/new-pad-reboot", {NewIdentity, true, true}},
      {"/api/v1/device/task/set-location", {SetLocation, true, true}},
      {"/api/v1/device/task/set-root", {SetRoot, true, true}},
      {"/api/v1/device/task/timezone", {ZoneList, true, true}},
      {"/api/v1/device/task/language", {LanguageList, true, true}},
      {"/api/v1/device/task/set-language-timezone", {SetZoneAndLanguage, true, true}},
      {"/api/v1/device/pad/auth", {GrantPads, true, true}},
      {"/api/v1/device/pad/auth-cancel", {CancelShares, true, true}},
      {"/qtx/pad/post/checkDepthRestart", {CheckDeepRestart, true, true}},
      {"/qtx/pad/post/padReboot", {DeepRestart, true, true}},
      {"/api/v1/app/pad/startApp",
       {[](ServiceState& s, const CallContext& c) { return AppTask(s, c, "start"); }, true, true}},
      {"/api/v1/app/pad/stopApp",
       {[](ServiceState& s, const CallContext& c) { return AppTask(s, c, "stop"); }, true, true}},
      {"/api/v1/app/pad/uninstallApp",
       {[](ServiceState& s, const CallContext& c) { return AppTask(s, c, "uninstall"); }, true, true}},
  };
  return table;
}

}  // namespace zu::demo

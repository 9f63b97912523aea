// The cloud disk: its configuration with the upload servers, the room check, the speed upload that
// finishes at once or plans the parts still missing, the parts themselves (multipart, at the upload
// server), the file list by type and the deletions.
#include <httplib.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <sstream>

#include "request_params.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

constexpr const char* kIdcCode = "DEMO1";
constexpr int kCodeHeld = 9;  // the speed upload found the file on the service
constexpr int kUploadMore = 230002;

// Ids of files and uploads: positive numbers only.
std::optional<std::vector<int64_t>> PositiveIds(const std::string& text) {
  auto ids = Ids(text);
  if (ids && std::any_of(ids->begin(), ids->end(), [](int64_t id) { return id <= 0; })) return std::nullopt;
  return ids;
}

std::string Extension(const std::string& name) {
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return "";
  std::string ext = name.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

// The list type ("soft", "video", "picture", "other") a file name falls under.
std::string TypeOf(const std::string& name) {
  const std::string ext = Extension(name);
  for (const char* e : {"apk", "xapk"})
    if (ext == e) return "soft";
  for (const char* e : {"mp4", "mkv", "avi", "mov", "flv", "wmv", "3gp"})
    if (ext == e) return "video";
  for (const char* e : {"png", "jpg", "jpeg", "gif", "bmp", "webp"})
    if (ext == e) return "picture";
  return "other";
}

// The day (local time) of a time in ms since 1970, as "YYYY-MM-DD".
std::string DayText(int64_t ms) {
  const std::time_t t = static_cast<std::time_t>(ms / 1000);
  std::tm tm{};
  localtime_r(&t, &tm);
  char text[16] = {0};
  std::strftime(text, sizeof(text), "%Y-%m-%d", &tm);
  return text;
}

// The disk's closing for a user with too few pads: the least count it needs and the day it closes.
void AddClosing(ServiceState& state, int64_t userId, Json::Value& d) {
  const auto user = state.model.FindUser(userId);
  const int64_t now = wire::NowMs();
  if (!user || user->cloudDiskLeastPads <= 0 || user->cloudDiskCloseTime <= now) return;
  if (static_cast<int64_t>(state.model.Pads(userId).size()) >= user->cloudDiskLeastPads) return;
  Json::Value& w = d["willExpirePan"] = Json::Value(Json::objectValue);
  w["showNotice"] = "0";
  w["expireTime"] = Json::Int64(user->cloudDiskCloseTime - now);
  w["padNum"] = user->cloudDiskLeastPads;
  w["remainDays"] = DayText(user->cloudDiskCloseTime);
}

EndpointReply Config(ServiceState& state, const CallContext& ctx) {
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["panSwitch"] = "1";
  d["totalSpace"] = Json::Int64(CloudDiskStore::kTotalSpace);
  d["usedSpace"] = Json::Int64(state.cloudDisk.UsedSpace(ctx.session->userId));
  d["initSpace"] = Json::Int64(CloudDiskStore::kTotalSpace);
  d["idcCode"] = kIdcCode;
  Json::Value idc(Json::objectValue);
  idc["uploadServer"] = state.imageBaseUrl;
  idc["idcCode"] = kIdcCode;
  idc["idcId"] = Json::Int64(1);
  d["idcList"].append(idc);
  AddClosing(state, ctx.session->userId, d);
  return reply;
}

EndpointReply CheckRoom(ServiceState& state, const CallContext& ctx) {
  auto size = Number(ctx.Param("fileSize"));
  if (!size || *size <= 0) return Fail(kCodeBadParameter, "bad fileSize");
  EndpointReply reply;
  const bool fits = state.cloudDisk.UsedSpace(ctx.session->userId) + *size <= CloudDiskStore::kTotalSpace;
  reply.data["successFlag"] = fits ? "1" : "0";
  return reply;
}

EndpointReply SpeedUpload(ServiceState& state, const CallContext& ctx) {
  CloudFile file;
  file.fileName = ctx.Param("fileName");
  file.md5 = ctx.Param("md5");
  file.sha = ctx.Param("sha");
  file.packageName = ctx.Param("packageName");
  auto size = Number(ctx.Param("fileSize"));
  auto chunk = Number(ctx.Param("chunkSize"));
  if (!size || !chunk) return Fail(kCodeBadParameter, "bad fileSize or chunkSize");
  file.fileSize = *size;
  auto begin = state.cloudDisk.BeginUpload(ctx.session->userId, file, *chunk, wire::NowMs());
  if (!begin.ok) return Fail(kCodeBadParameter, begin.error);
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  if (begin.instant) {
    reply.code = kCodeHeld;
    reply.message = "file exists";
    d["uploadCode"] = 0;
    d["userPanUploadId"] = Json::Int64(begin.fileId);
    return reply;
  }
  const CloudUpload& up = begin.upload;
  d["uploadCode"] = kUploadMore;
  d["userPanUploadId"] = Json::Int64(up.id);
  d["bucketName"] = "demo-pan";
  d["objectName"] = up.objectName;
  d["chunkSize"] = Json::Int64(up.chunkSize);
  d["chunkNum"] = Json::Int64(up.chunkNum);
  d["ossUploadId"] = up.ossUploadId;
  d["exitPartList"] = Json::Value(Json::arrayValue);
  for (int64_t part : up.parts) d["exitPartList"].append(Json::Int64(part));
  return reply;
}

EndpointReply FileList(ServiceState& state, const CallContext& ctx) {
  const std::string type = ctx.Param("type");
  // The file pages ask by "pageNo", the upload window by "curPage".
  auto pageNo = Number(ctx.Param(ctx.Param("pageNo").empty() ? "curPage" : "pageNo"));
  auto pageSize = Number(ctx.Param("pageSize"));
  if (!pageNo || *pageNo < 1 || !pageSize || *pageSize < 1 || *pageSize > 1000)
    return Fail(kCodeBadParameter, "bad page");
  std::vector<CloudFile> files;
  for (CloudFile& f : state.cloudDisk.Files(ctx.session->userId))
    if (type == "all" || TypeOf(f.fileName) == type) files.push_back(std::move(f));
  std::sort(files.begin(), files.end(), [](const CloudFile& a, const CloudFile& b) { return a.id > b.id; });
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  const int64_t total = static_cast<int64_t>(files.size());
  d["pageSize"] = Json::Int64(*pageSize);
  d["totalCount"] = Json::Int64(total);
  d["totalPage"] = Json::Int64((total + *pageSize - 1) / *pageSize);
  d["fileList"] = Json::Value(Json::arrayValue);
  const PageSlice slice = SliceOfPage(*pageNo, *pageSize, files.size());
  for (size_t i = slice.begin; i < slice.end; ++i) {
    const CloudFile& f = files[i];
    Json::Value e(Json::objectValue);
    e["id"] = Json::Int64(f.id);
    e["fileName"] = f.fileName;
    e["finishTime"] = Json::Int64(f.finishTime);
    e["createTime"] = Json::Int64(f.createTime);
    e["idcCode"] = kIdcCode;
    e["packageName"] = f.packageName;
    e["sha"] = f.sha;
    e["md5"] = f.md5;
    e["fileStatus"] = 1;
    e["fileExtensionName"] = Extension(f.fileName);
    e["fileSize"] = Json::Int64(f.fileSize);
    e["iconUrl"] = "";
    e["downloadServer"] = state.imageBaseUrl;
    e["filePath"] = "/" + f.fileName;
    e["version"] = "";
    d["fileList"].append(e);
  }
  return reply;
}

EndpointReply DeleteFiles(ServiceState& state, const CallContext& ctx) {
  auto ids = PositiveIds(ctx.Param("ids"));
  if (!ids) return Fail(kCodeBadParameter, "bad ids");
  EndpointReply reply;
  reply.data["successFlag"] = state.cloudDisk.Delete(ctx.session->userId, *ids) ? "1" : "0";
  return reply;
}

EndpointReply DeleteUploadLog(ServiceState& state, const CallContext& ctx) {
  auto ids = PositiveIds(ctx.Param("ids"));
  if (!ids) return Fail(kCodeBadParameter, "bad ids");
  state.cloudDisk.DeleteUploads(ctx.session->userId, *ids);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  return reply;
}

}  // namespace

const std::map<std::string, Endpoint>& CloudDiskEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/api/v1/pan/config", {Config, true, true}},
      {"/api/v1/pan/checkPanUpload", {CheckRoom, true, true}},
      {"/api/v1/pan/speed-upload", {SpeedUpload, true, true}},
      {"/api/v1/pan/file/list", {FileList, true, true}},
      // The finished uploads of one type, as the add-video window lists the cloud disk's videos.
      {"/api/v1/pan/upload-log-list", {FileList, true, true}},
      {"/api/v1/pan/file/del", {DeleteFiles, true, true}},
      {"/api/v1/pan/upload-log-del", {DeleteUploadLog, true, true}},
  };
  return table;
}

void ServeCloudDiskPart(ServiceState& state, const httplib::Request& req, httplib::Response& res,
                        RecordedRequest& rec) {
  for (const auto& [key, field] : req.files)
    if (key != "fileData") rec.params[key] = field.content;
  std::optional<Session> session = state.model.FindSession(rec.sessionId);
  if (!session) {
    Reply(res, rec, wire::Envelope(kCodeSessionInvalid, kTextSessionInvalid));
    return;
  }
  auto field = [&](const char* key) { return Number(rec.params.count(key) ? rec.params[key] : std::string()); };
  auto uploadId = field("userPanUploadId"), partNumber = field("partNumber"), start = field("start"),
       chunkSize = field("chunkSize");
  if (!req.has_file("fileData") || !uploadId || !partNumber || !start || !chunkSize) {
    Reply(res, rec, wire::Envelope(kCodeBadParameter, "missing part fields"));
    return;
  }
  const std::string data = req.get_file_value("fileData").content;
  CloudPart part{*uploadId, *partNumber, *start, *chunkSize, &data};
  auto result = state.cloudDisk.PutPart(session->userId, part, wire::NowMs());
  if (!result.ok) {
    Reply(res, rec, wire::Envelope(kCodeBadParameter, result.error));
    return;
  }
  Json::Value root = wire::Envelope(kCodeOk, "success");
  root["data"]["uploadCode"] = result.done ? 0 : kUploadMore;
  root["data"]["partNumber"] = Json::Int64(*partNumber);
  Reply(res, rec, root);
}

}  // namespace zu::demo

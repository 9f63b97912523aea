// Files to pads: the speed upload to a pad (229), the parts at the pad's upload server (230), the
// upload log (231, by uploads or by pads), pushes of cloud-disk files in groups (175) and their log by pages (176).
#include <httplib.h>

#include <algorithm>
#include <set>
#include <sstream>

#include "request_params.h"
#include "state.h"
#include "wire.h"

namespace zu::demo {
namespace {

constexpr int kUploadCodeHeld = 0;
// SpeedUploadToPad answers 0 or 230001, and ServePadUploadPart answers 0 or 230002, so 0 means in
// both that nothing is left to send.
constexpr int kUploadCodeSend = 230001;
constexpr int kUploadCodeMore = 230002;
// Bounds both forms of the log: the ids asked for by uploads, and the rows of one page by pads.
constexpr int kMaxLogIds = 200;

// The length counts hex characters, two for each byte: 32 for an MD5 and 40 for a SHA-1. The cast
// matters because isxdigit is undefined for a negative char.
bool IsHexDigest(const std::string& text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

std::string Lower(std::string text) {
  for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The caller's pad of this id, or none.
std::optional<Pad> OwnPad(ServiceState& state, const CallContext& ctx, const std::string& idText) {
  // Text that is no number ends like an unknown id, with no pad.
  auto id = Number(idText);
  if (!id) return std::nullopt;
  auto pad = state.model.FindPad(*id);
  // Another user's pad gives the same empty result as one that does not exist, so the callers here
  // need only one check.
  if (!pad || pad->userId != ctx.session->userId) return std::nullopt;
  return pad;
}

// Checks the whole request before BeginUpload, so a refused one takes no id and leaves no record
// at the desk. The desk then decides whether bytes are needed: it returns no upload when the pad
// already has a file with this md5.
EndpointReply SpeedUploadToPad(ServiceState& state, const CallContext& ctx) {
  auto pad = OwnPad(state, ctx, ctx.Param("padId"));
  if (!pad) return Fail(kCodeBadParameter, "no such pad");
  PadUploadDesk::Upload upload;
  upload.userId = ctx.session->userId;
  upload.padId = pad->padId;
  upload.padCode = pad->padCode;
  upload.fileName = ctx.Param("fileName");
  // The desk compares these with lower-case hex it makes itself and finds a pad's files by md5, so
  // "AB12" left as sent would never match "ab12".
  upload.md5 = Lower(ctx.Param("md5"));
  upload.sha = Lower(ctx.Param("sha"));
  upload.padPath = ctx.Param("padPath");
  upload.autoInstall = ctx.Param("autoInstall") == "1";
  // The name becomes the last piece of PadFullPath, so it must not lead to another folder: "../x"
  // is refused for its slash, while "clip..mp4" passes.
  if (upload.fileName.empty() || upload.fileName.find('/') != std::string::npos || upload.fileName == "..")
    return Fail(kCodeBadParameter, "bad file name");
  if (!IsHexDigest(upload.md5, 32) || !IsHexDigest(upload.sha, 40))
    return Fail(kCodeBadParameter, "md5 or sha is not a digest");
  if (ctx.Param("idcCode") != pad->idcCode) return Fail(kCodeBadParameter, "wrong idc");
  auto begun = state.padUploads.BeginUpload(upload, state.workDir);
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["uploadCode"] = begun ? kUploadCodeSend : kUploadCodeHeld;
  // A file the pad already holds gets id 0 here, as there are no parts to send for it.
  reply.data["uploadId"] = Json::Int64(begun ? begun->id : 0);
  reply.data["msg"] = begun ? "send the file" : "the pad has the file";
  return reply;
}

// Where a file lies on the pad: a folder given from the storage root ("/Movies/live") is below it, the
// way the pad names it; no folder is the download folder.
std::string PadFullPath(const std::string& padPath, const std::string& fileName) {
  constexpr const char* kRoot = "/sdcard";
  // Slashes at the end are dropped so the join below adds just one: "/sdcard/DCIM/" becomes
  // "/sdcard/DCIM". The loop stops at one character, so "/" survives and counts as no folder.
  std::string folder = padPath;
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  // The root is compared together with its slash, so a folder that only begins alike is not taken
  // as below it: "/sdcard2/x" becomes "/sdcard/sdcard2/x". "Movies" and "/Movies" both become
  // "/sdcard/Movies", and a folder already below the root stays as it is.
  if (folder.empty() || folder == "/")
    folder = std::string(kRoot) + "/Download";
  else if (folder != kRoot && folder.rfind(std::string(kRoot) + "/", 0) != 0)
    folder = kRoot + (folder.front() == '/' ? folder : "/" + folder);
  return folder + "/" + fileName;
}

// Whether the name ends in "." and one of the comma-separated suffixes (any case); no suffixes: any name.
bool HasSuffix(const std::string& name, const std::string& suffixes) {
  if (suffixes.empty()) return true;
  // Only the text after the last dot counts: "a.tar.gz" has the suffix "gz". A name without a dot
  // matches no suffix list.
  const size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string ext = Lower(name.substr(dot + 1));
  std::stringstream in(suffixes);
  // Empty items are skipped; otherwise "mp4,,mov" would also match a name that ends in a dot,
  // whose suffix is empty.
  std::string item;
  while (std::getline(in, item, ','))
    if (!item.empty() && Lower(item) == ext) return true;
  return false;
}

// 231 by pads ("padIds", "suffixs", "page", "rows"): the files that arrived on the caller's pads, newest first.
EndpointReply PadFilesLog(ServiceState& state, const CallContext& ctx) {
  // No pad ids leave the set empty, and ArrivedFiles lists only pads in the set, so the answer is
  // then an empty page and not the files of every pad.
  const std::string padText = ctx.Param("padIds");
  std::set<int64_t> pads;
  if (!padText.empty()) {
    // One unreadable id refuses the request, but a readable id that is not the caller's pad is
    // just left out.
    auto ids = Ids(padText);
    if (!ids) return Fail(kCodeBadParameter, "bad pad ids");
    for (int64_t id : *ids)
      if (OwnPad(state, ctx, std::to_string(id))) pads.insert(id);
  }
  // Missing values mean page 1 with 20 rows; a value that is present must be a number in range.
  auto page = Number(ctx.Param("page").empty() ? "1" : ctx.Param("page"));
  auto rows = Number(ctx.Param("rows").empty() ? "20" : ctx.Param("rows"));
  if (!page || *page < 1 || !rows || *rows < 1 || *rows > kMaxLogIds) return Fail(kCodeBadParameter, "bad page");
  // The suffixes are applied before the page is cut, so totalCount and the page borders count
  // matching files only. The order from ArrivedFiles is kept.
  std::vector<PadUploadDesk::ArrivedFile> files;
  for (auto& f : state.padUploads.ArrivedFiles(ctx.session->userId, pads))
    if (HasSuffix(f.fileName, ctx.Param("suffixs"))) files.push_back(std::move(f));
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["pageData"] = Json::Value(Json::arrayValue);
  // Arrival times are on the desk's clock, which is no calendar time, so only a file's age carries
  // over. With the desk at 50000 and an arrival at 42000, the file is 8000 ms old and finishTime
  // is the wall time less 8000. An age below zero counts as zero, so no file finishes in the
  // future.
  const int64_t nowMs = state.padUploads.NowMs(), wallMs = wire::NowMs();
  const PageSlice slice = SliceOfPage(*page, *rows, files.size());
  for (size_t i = slice.begin; i < slice.end; ++i) {
    const auto& f = files[i];
    Json::Value e(Json::objectValue);
    e["padId"] = Json::Int64(f.padId);
    e["fileName"] = f.fileName;
    e["fileSize"] = Json::Int64(f.fileSize);
    e["finishTime"] = Json::Int64(wallMs - std::max<int64_t>(0, nowMs - f.arrivedMs));
    e["padFullPath"] = PadFullPath(f.padPath, f.fileName);
    d["pageData"].append(e);
  }
  // Counts the matches on all pages, so a page past the end still tells how many there are.
  d["totalCount"] = Json::Int64(files.size());
  return reply;
}

EndpointReply UploadLog(ServiceState& state, const CallContext& ctx) {
  // uploadIds decides when both are present, even if it is empty.
  if (!ctx.params.count("uploadIds") && ctx.params.count("padIds")) return PadFilesLog(state, ctx);
  auto ids = Ids(ctx.Param("uploadIds"));
  if (!ids || ids->size() > static_cast<size_t>(kMaxLogIds)) return Fail(kCodeBadParameter, "bad upload ids");
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["pageData"] = Json::Value(Json::arrayValue);
  // Ids that are unknown or another user's are skipped without an error. The two desk calls lock
  // separately, and a last part with wrong digests can erase the upload between them, so both
  // results are checked.
  for (int64_t id : *ids) {
    auto status = state.padUploads.UploadStatus(ctx.session->userId, id);
    auto upload = state.padUploads.FindUpload(ctx.session->userId, id);
    if (!status || !upload) continue;
    Json::Value e(Json::objectValue);
    e["uploadId"] = Json::Int64(id);
    e["padId"] = Json::Int64(upload->padId);
    e["fileName"] = upload->fileName;
    // The bytes accepted so far, so the size grows while parts come in.
    e["fileSize"] = Json::Int64(upload->received);
    e["finishTime"] = Json::Int64(upload->doneMs < 0 ? 0 : wire::NowMs());
    e["uploadStatus"] = *status;
    e["padFullPath"] = PadFullPath(upload->padPath, upload->fileName);
    d["pageData"].append(e);
  }
  d["totalCount"] = Json::Int64(d["pageData"].size());
  return reply;
}

// Sends one cloud-disk file to many pads. A pad that cannot take it does not fail the request: its
// id goes into failPadIds and the others are still pushed.
EndpointReply PushToPads(ServiceState& state, const CallContext& ctx) {
  auto padIds = Ids(ctx.Param("padIds"));
  auto fileIds = Ids(ctx.Param("idList"));
  const std::string batchNo = ctx.Param("batchNo");
  if (!padIds || !fileIds || fileIds->size() != 1 || batchNo.empty())
    return Fail(kCodeBadParameter, "bad pads or files");
  // Looked up among the caller's own files, so the id of another user's file ends as "no such
  // file".
  std::optional<CloudFile> file;
  for (CloudFile& f : state.cloudDisk.Files(ctx.session->userId))
    if (f.id == fileIds->front()) file = std::move(f);
  if (!file) return Fail(kCodeBadParameter, "no such file");
  // Counts the ids as sent, before pads that are not the caller's drop out: 101 ids are refused
  // even if one of them is unknown.
  if (static_cast<int>(padIds->size()) > PadUploadDesk::kMaxGroup)
    return Fail(PadUploadDesk::kCodeGroupRefused, "too many pads");
  std::vector<PadUploadDesk::Push> pushes;
  Json::Value failed(Json::arrayValue);
  for (int64_t id : *padIds) {
    auto pad = state.model.FindPad(id);
    if (!pad || pad->userId != ctx.session->userId) {
      failed.append(Json::Int64(id));
      continue;
    }
    PadUploadDesk::Push p;
    p.userId = ctx.session->userId;
    p.batchNo = batchNo;
    p.padId = pad->padId;
    p.padCode = pad->padCode;
    p.fileName = file->fileName;
    p.md5 = file->md5;
    p.fileSize = file->fileSize;
    p.autoInstall = ctx.Param("autoInstall") == "1";
    p.padPath = ctx.Param("padPath");
    pushes.push_back(p);
  }
  std::vector<int64_t> refused;
  // PushGroup returns nothing for an empty list, which would read as a refused group. If no pad is
  // the caller's, the call is skipped and the answer is a success with every id in failPadIds.
  if (!pushes.empty()) {
    auto result = state.padUploads.PushGroup(pushes, state.cloudDisk.FilePath(ctx.session->userId, file->id));
    if (!result) return Fail(PadUploadDesk::kCodeGroupRefused, "the pads cannot take files now");
    refused = *result;
  }
  // Pads that are not the caller's come first in the list, then those the desk refused.
  for (int64_t id : refused) failed.append(Json::Int64(id));
  EndpointReply reply;
  reply.data = Json::Value(Json::objectValue);
  reply.data["failPadIds"] = failed;
  return reply;
}

// Unlike PadFilesLog, this log has no default page: pageNo, pageSize and batchNo must all be
// given.
EndpointReply PushLog(ServiceState& state, const CallContext& ctx) {
  auto pageNo = Number(ctx.Param("pageNo"));
  auto pageSize = Number(ctx.Param("pageSize"));
  const std::string batchNo = ctx.Param("batchNo");
  if (!pageNo || *pageNo < 1 || !pageSize || *pageSize < 1 || *pageSize > 100 || batchNo.empty())
    return Fail(kCodeBadParameter, "bad page");
  // One copy taken under the desk's lock, so the total, the page count and the rows agree even if
  // another push joins the batch meanwhile.
  const auto pushes = state.padUploads.Batch(ctx.session->userId, batchNo);
  const int64_t total = static_cast<int64_t>(pushes.size());
  EndpointReply reply;
  Json::Value& d = reply.data = Json::Value(Json::objectValue);
  d["pageSize"] = Json::Int64(*pageSize);
  d["totalCount"] = Json::Int64(total);
  // Rounds up: 119 pushes at 100 a page give 218 / 100 = 2 pages, and an empty batch gives 0.
  d["totalPage"] = Json::Int64((total + *pageSize - 1) / *pageSize);
  d["pageData"] = Json::Value(Json::arrayValue);
  // Page 2 at 100 a page runs from row 100 up to the total, so 119 pushes leave 19 rows. A page
  // past the end stays empty.
  for (int64_t i = (*pageNo - 1) * *pageSize; i < total && i < *pageNo * *pageSize; ++i) {
    const auto& [p, status] = pushes[static_cast<size_t>(i)];
    Json::Value e(Json::objectValue);
    e["uploadId"] = Json::Int64(p.uploadId);
    e["padId"] = Json::Int64(p.padId);
    e["padCode"] = p.padCode;
    e["fileName"] = p.fileName;
    e["fileSize"] = Json::Int64(p.fileSize);
    e["md5"] = p.md5;
    e["createTime"] = Json::Int64(p.createMs);
    // Status 3 is a push still under way, which has no finish time yet.
    e["finishTime"] = Json::Int64(status == 3 ? 0 : wire::NowMs());
    e["uploadStatus"] = std::to_string(status);
    d["pageData"].append(e);
  }
  return reply;
}

}  // namespace

// The parts have no entry here: they come as multipart forms with file bytes, and
// ServePadUploadPart answers them.
const std::map<std::string, Endpoint>& PadUploadEndpoints() {
  // Never destroyed, as Endpoints(): a request still served while the process ends finds it.
  static const auto& table = *new const std::map<std::string, Endpoint>{
      {"/api/v1/upload/speed-upload", {SpeedUploadToPad, true, true}},
      {"/api/v1/upload/log", {UploadLog, true, true}},
      {"/api/v1/pan/pad-transmission", {PushToPads, true, true}},
      {"/api/v1/pan/pad-transmission-log", {PushLog, true, true}},
  };
  return table;
}

// Takes one part from a multipart form. The session is checked before the fields, so a request
// that lacks both gets the session code.
void ServePadUploadPart(ServiceState& state, const httplib::Request& req, httplib::Response& res,
                        RecordedRequest& rec) {
  // Copied before any check, so refused requests are recorded with their fields too. The file
  // bytes stay out of the record, as a part may be as large as 1 MiB.
  for (const auto& [key, field] : req.files)
    if (key != "fileData") rec.params[key] = field.content;
  std::optional<Session> session = state.model.FindSession(rec.sessionId);
  if (!session) {
    Reply(res, rec, wire::Envelope(kCodeSessionInvalid, kTextSessionInvalid));
    return;
  }
  // Looks before it reads, because operator[] alone would add an empty entry for a missing field
  // to the recorded parameters.
  auto field = [&](const char* key) { return Number(rec.params.count(key) ? rec.params[key] : std::string()); };
  // Only finish equal to 1 marks the last part; any other number means that more follow.
  auto uploadId = field("uploadId"), padId = field("padId"), start = field("start"), finish = field("finish");
  if (!req.has_file("fileData") || !uploadId || !padId || !start || !finish) {
    Reply(res, rec, wire::Envelope(kCodeBadParameter, "missing part fields"));
    return;
  }
  auto result = state.padUploads.PutPart(session->userId, *uploadId, *padId, *start, *finish == 1,
                                         req.get_file_value("fileData").content);
  if (!result.error.empty()) {
    Reply(res, rec, wire::Envelope(kCodeBadParameter, result.error));
    return;
  }
  Json::Value root = wire::Envelope(kCodeOk, "success");
  // done is set only by a last part whose digests matched; each other accepted part asks for more.
  root["data"]["uploadCode"] = result.done ? kUploadCodeHeld : kUploadCodeMore;
  Reply(res, rec, root);
}

}  // namespace zu::demo

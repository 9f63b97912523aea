#include "wnd_play_screenshot.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>

#include "Log/yx_log.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/play_wnd_mgr.h"
#include "Util/base_thread.h"
#include "Util/guarded_run.h"
#include "Util/json_read.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/picture_download.h"
#include "Util/string_util.h"
#include "PadStore/pad_data_manager.h"

namespace {

std::string Join(const std::vector<std::int64_t>& ids, size_t from, size_t to) {
  std::string out;
  for (size_t i = from; i < to; ++i) {
    if (!out.empty()) out += ",";
    out += std::to_string(ids[i]);
  }
  return out;
}

// The items of an answer: "response" of an encrypted reply, else "data".
Json::Value Items(const OPERATION_DATA& event) {
  Json::Value root;
  if (!util::ParseJson(event.response, root) || !root.isObject()) return Json::Value();
  if (root.isMember("response") && !root["response"].isString()) return root["response"];
  return root["data"];
}

}  // namespace

WndPlaySCreenShot* WndPlaySCreenShot::Instance() {
  static WndPlaySCreenShot instance;
  return &instance;
}

WndPlaySCreenShot::~WndPlaySCreenShot() { Stop(); }

bool WndPlaySCreenShot::Start(const std::vector<std::int64_t>& padIds, int rotation, Done owner) {
  if (padIds.empty()) return false;
  std::lock_guard<std::mutex> lock(lock_);
  if (running_.load() || stopping_) return false;
  running_.store(true);
  saved_.store(0);
  failed_.store(0);
  error_.store(0);
  batch_ = padIds;
  rotation_ = rotation;
  owner_ = std::move(owner);
  queued_ = true;
  if (!worker_.joinable()) {
    worker_ = std::thread([this] { Run(); });
    NameStdThread(&worker_, "thread_play_screenshot");
  }
  wake_.notify_one();
  return true;
}

void WndPlaySCreenShot::Wait() {
  std::unique_lock<std::mutex> lock(lock_);
  idle_.wait(lock, [this] { return !running_.load(); });
}

void WndPlaySCreenShot::Stop() {
  {
    std::lock_guard<std::mutex> lock(lock_);
    stopping_ = true;
    wake_.notify_all();
  }
  if (worker_.joinable()) worker_.join();
  std::lock_guard<std::mutex> lock(lock_);
  stopping_ = false;
}

void WndPlaySCreenShot::Run() {
  std::unique_lock<std::mutex> lock(lock_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || queued_; });
    if (stopping_) return;
    queued_ = false;
    const std::vector<std::int64_t> ids = std::move(batch_);
    const int rotation = rotation_;
    lock.unlock();
    util::RunGuarded("thread_play_screenshot", [&] { RunBatch(ids, rotation); });
    Finish();
    lock.lock();
    running_.store(false);
    idle_.notify_all();
  }
}

void WndPlaySCreenShot::RunBatch(const std::vector<std::int64_t>& padIds, int rotation) {
  for (size_t from = 0; from < padIds.size(); from += kIdsPerRequest) {
    const size_t to = std::min(padIds.size(), from + kIdsPerRequest);
    auto r = std::make_unique<OPERATION_DATA>(nullptr);
    r->requestType = kRequestType;
    r->AddParam("padIds", Join(padIds, from, to));
    r->AddParam("scale", "0");
    r->AddParam("rotate", std::to_string(rotation));
    r->AddParam("fullQuality", "100");
    r->resultCode = CServiceDataManage::Instance()->SyncReq(r.get());
    if (r->resultCode != 0) {
      YXLOG_E("%s", r->message.c_str());
      failed_.fetch_add(static_cast<int>(to - from));
      error_.store(r->resultCode);
      return;
    }
    OperateServiceEvent(r.get());
  }
}

void WndPlaySCreenShot::Finish() {
  Done owner;
  {
    std::lock_guard<std::mutex> lock(lock_);
    owner = std::move(owner_);
  }
  if (owner) owner(saved_.load(), failed_.load(), error_.load());
  auto* wnds = PlayWndMgr::Instance();
  if (auto* group = wnds->Group(); group && group->IsSyncMode()) {
    group->ShowShutcutWaiting();
    return;
  }
  for (const auto& [pad, hwnd] : wnds->GetWnds()) wnds->SendId(pad, play::kMainShowShotWaiting);
}

int WndPlaySCreenShot::OperateServiceEvent(OPERATION_DATA* event) {
  if (!event) return 0;
  const Json::Value items = Items(*event);
  if (!items.isArray()) {
    YXLOG_E("%s", "screenshot answer has no items");
    return 0;
  }
  for (const auto& item : items) {
    if (!item.isObject() || !util::json::Bool(item, "success")) continue;
    if (GetShutcutImage(item))
      saved_.fetch_add(1);
    else
      failed_.fetch_add(1);
  }
  return 0;
}

std::string WndPlaySCreenShot::BatchFolder() {
  const std::string folder = util::Path::Instance()->GetScreenShotFolderPath() + "batchscreen\\";
  if (!util::os::PathExists(folder)) util::os::CreateDir(folder);
  return folder;
}

std::string WndPlaySCreenShot::ImageFileName(const std::string& padName) {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm tm{};
  localtime_r(&t, &tm);
  const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
  char date[64];
  std::snprintf(date, sizeof(date), "%04d%02d%02d%02d%02d%02d%03d.png", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                tm.tm_hour, tm.tm_min, tm.tm_sec, ms);
  std::string name = padName;
  util::StringU::ReplaceInvalidFileNameChars(name);
  return name + "_" + date;
}

bool WndPlaySCreenShot::GetShutcutImage(const Json::Value& item) {
  const std::string url = util::json::String(item, "screenshotUrl");
  const std::string token = util::json::String(item, "screenshotToken");
  if (url.empty()) return false;
  const util::PictureDownload picture = util::DownloadPicture(url, token);
  if (!picture.Ok()) {
    YXLOG_E("download image fail:%ld", picture.Code());
    return false;
  }
  PadInfo pad;
  const std::int64_t padId = util::json::Int64OrText(item, "padId");
  const std::string name =
      PadDataManager::Instance()->GetPadById(pad, padId) == 0 ? pad.padCode : std::to_string(padId);
  // Written under a temporary name and renamed whole: no half image is ever seen.
  if (!util::os::WriteFileAtomic(BatchFolder() + ImageFileName(name), picture.body)) {
    YXLOG_E("write file fail");
    return false;
  }
  return true;
}

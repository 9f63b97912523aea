#include "Purchase/promotion_pictures.h"

#include <json/json.h>

#include <algorithm>
#include <exception>

#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/json_binding.h"
#include "NetCore/request_manager.h"
#include "NetCore/service_data_manage.h"
#include "RequestRecord/request_types.h"
#include "Util/json_text.h"
#include "Util/path.h"
#include "Util/string_util.h"
#include "Util/util_file.h"
#include "Util/window_messages.h"
#include "win/window.h"

namespace purchase {
namespace {

constexpr UINT kMsgModulePictures = kMsgAdvertResult;

int Fetch(const PictureFetch& fetch, const std::string& path, const std::string& url, int index) {
  if (fetch) return fetch(path, url, index);
  return util::util_file::Instance()->DownloadToFile(path, url, 1, std::to_string(index));
}

// The link parameters come as the text of a quoted JSON object with its quotes escaped.
void ReadLink(const Json::Value& element, ActivityPictureInfo& info) {
  std::string text = element["linkParametersJson"].isString() ? element["linkParametersJson"].asString()
                                                              : util::CompactJson(element["linkParametersJson"]);
  text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
  if (text.size() < 2) return;
  text = text.substr(1, text.size() - 2);
  Json::Value link;
  if (!util::ParseJson(text, link) || !link.isObject()) return;
  if (link["webLink"].isString()) info.webLink = link["webLink"].asString();
  if (link["linkType"].isString()) info.linkType = link["linkType"].asString();
}

int Parse(const std::string& text, int index, const PictureFetch& fetch) {
  Json::Value root;
  if (text.empty() || !util::ParseJson(text, root) || !root.isObject()) return -1;
  if (!root["code"].isInt() || root["code"].asInt() != 0) return -1;
  const Json::Value& response = root["response"];
  if (!response.isArray()) return -1;
  int result = -1;
  for (const Json::Value& element : response) {
    ActivityPictureInfo info;
    ReadActivityPictureInfo(util::CompactJson(element), info);
    if (!element.isObject() || element["linkParametersJson"].isNull()) continue;
    ReadLink(element, info);
    const std::string folder = util::Path::Instance()->GetAdPath();
    if (folder.empty()) return -1;
    info.localPicturePath = folder + util::StringU::GetUrlFileName(info.sevenPictureUrl);
    info.responseText = util::CompactJson(response);
    std::vector<ActivityPictureInfo> list = CDataManager::Instance()->GetModulePictures(index);
    list.push_back(info);
    CDataManager::Instance()->SetModulePictures(index, list);
    if (Fetch(fetch, info.localPicturePath, info.sevenPictureUrl, index) == 0) result = 0;
  }
  return result;
}

}  // namespace

void ReadActivityPictureInfo(const std::string& elementJson, ActivityPictureInfo& out) {
  Json::Value v;
  if (!util::ParseJson(elementJson, v) || !v.isObject()) return;
  jb::DecodeText(elementJson, out);
}

int ParseModulePictureReply(const std::string& text, int index, const PictureFetch& fetch) {
  // This runs on the request queue's thread: a reply that does not read ends here, as a failed one.
  try {
    return Parse(text, index, fetch);
  } catch (const std::exception& e) {
    YXLOG(3, "module pictures %d: %s", index, e.what());
    return -1;
  }
}

std::optional<ActivityPictureInfo> FirstByReorder(const std::vector<ActivityPictureInfo>& pictures) {
  if (pictures.empty()) return std::nullopt;
  std::vector<ActivityPictureInfo> sorted = pictures;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const ActivityPictureInfo& a, const ActivityPictureInfo& b) { return a.reorder < b.reorder; });
  return sorted.front();
}

void RequestModulePictures(HWND target) {
  if (!target || !IsWindow(target)) return;
  CDataManager::Instance()->ClearModulePictures();
  for (int index = 0; index < kModuleCount; ++index) {
    auto* record = new OPERATION_DATA(target);
    record->requestType = kReqAd;
    record->encrypt = true;
    record->post = true;
    record->AddParam("moduleCode", kModuleCodes[index]);
    record->callback = [index](OPERATION_DATA* done) {
      if (!done) return;
      const int result = ParseModulePictureReply(done->response, index);
      if (done->hwnd && IsWindow(done->hwnd)) PostMessageW(done->hwnd, kMsgModulePictures, index, result);
      // The queue hands the record over with its callback: it ends here.
      ReleaseRecord(done);
    };
    RequestManager::Instance()->AddRequest(record);
  }
}

}  // namespace purchase

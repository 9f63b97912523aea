/*
 * Turns the fetched adverts of one direction into the JSON text for the play window, sorted by
 * their reorder value.
 */
#include "PlayerManager/ios_ad_answer.h"

#include <json/json.h>

#include <algorithm>

#include "NetCore/data_manager.h"
#include "Util/json_text.h"

namespace play {

std::string IosAdAnswer(int screenDirect) {
  // Only 0 selects the portrait position. A value of 2 would take the landscape adverts, and the
  // answer would still carry 2.
  std::vector<ActivityPictureInfo> adverts =
      CDataManager::Instance()->GetModulePictures(screenDirect == 0 ? kIosAdPortrait : kIosAdLandscape);
  // Stable, so adverts with equal reorder values keep the order they were fetched in.
  std::stable_sort(adverts.begin(), adverts.end(),
                   [](const ActivityPictureInfo& a, const ActivityPictureInfo& b) { return a.reorder < b.reorder; });
  Json::Value answer(Json::objectValue);
  answer["screenDirect"] = screenDirect;
  Json::Value& list = answer["adverts"] = Json::Value(Json::arrayValue);
  for (const ActivityPictureInfo& ad : adverts) {
    Json::Value item(Json::objectValue);
    item["pictureId"] = ad.pictureId;
    item["pictureName"] = ad.pictureName;
    item["picture"] = ad.localPicturePath;
    item["pictureUrl"] = ad.sevenPictureUrl;
    item["playTime"] = ad.playTime;
    item["webLink"] = ad.webLink;
    item["linkType"] = ad.linkType;
    list.append(item);
  }
  return util::CompactJson(answer);
}

}  // namespace play

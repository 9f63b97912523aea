// The promotion pictures of the three fixed modules: asked of the service through the queued request
// service, read from the raw reply into the data manager's module lists, downloaded into the advert
// folder, each module's outcome posted to the asking window (21076).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "NetCore/result_records.h"
#include "win/types.h"

namespace purchase {

inline constexpr int kModuleCount = 3;
inline constexpr const char* kModuleCodes[kModuleCount] = {"IPH_YD", "IPHY_YD", "SBFZLB"};

// Fetches a picture to a local path: 0 when the file is there.
using PictureFetch = std::function<int(const std::string& localPath, const std::string& url, int index)>;

// Members present in the element's JSON text; a text that is no object changes nothing; a member of
// the wrong kind throws.
void ReadActivityPictureInfo(const std::string& elementJson, ActivityPictureInfo& out);

// Appends the module's pictures of the reply to the data manager's list of the index: 0 when at least
// one picture is there, else -1. A reply that does not read (broken, failed, a member of the wrong
// kind) gives -1 and keeps what was stored before it.
int ParseModulePictureReply(const std::string& text, int index, const PictureFetch& fetch = {});

// The picture of the lowest order; of equals, the first in the service's order.
std::optional<ActivityPictureInfo> FirstByReorder(const std::vector<ActivityPictureInfo>& pictures);

// Clears the module lists and queues the three module requests for the window.
void RequestModulePictures(HWND target);

}  // namespace purchase

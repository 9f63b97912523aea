// The answer to an iOS play window's advert request (14, answered as 40):
// the service's adverts of the iPhone position for the window's direction,
// in their order, as the main window has fetched them.
#pragma once

#include <string>

namespace play {

// Advert positions of the main window's advert requests: the iPhone window upright and lying.
inline constexpr int kIosAdPortrait = 0;   // "IPH_YD"
inline constexpr int kIosAdLandscape = 1;  // "IPHY_YD"

// {"screenDirect": n, "adverts": [{"pictureId", "pictureName", "picture", "pictureUrl", "playTime",
// "webLink", "linkType"}, ...]}: "picture" is the file the main window downloads it to; no adverts
// fetched gives an empty list: none to show.
std::string IosAdAnswer(int screenDirect);

}  // namespace play

// Base of players that may take the WebRTC kind (its UDP peer address comes with the data source).
#pragma once

#include "qvplay/export.h"

namespace customerp2p {

class QVPLAY_API CustomerP2PObserver {
 public:
  virtual ~CustomerP2PObserver();
};

}  // namespace customerp2p

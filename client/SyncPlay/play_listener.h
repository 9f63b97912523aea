// Events of one group manager's sessions: preview frames go to the frame
// store, connect states and copy results to group control. Runs on the
// streaming SDK's threads.
#pragma once

#include "qvplay/manage.h"

class PlayListener : public QvManageListener {
 public:
  void onFrame(const char* padCode, const uint8_t* data, int length, int width, int height) override;
  void onConnected(const char* padCode) override;
  void onError(const char* padCode, int errorCode) override;
  void onCopyToRemoteRes(const char* padCode, int result) override;
};

// Process-wide set-up of the SDK: the platform number and the folder of the SDK's log.
#pragma once

#include <string>

#include "qvplay/export.h"

class QVPLAY_API QvRuntime {
 public:
  static QvRuntime* getInstance();
  // Writes "qvplay_YYYYMMDD.log" in logFolder (created when missing); 0 on success.
  int init(int platform, const char* logFolder);
  void deinit();
  int platform() const { return m_platform; }

 private:
  QvRuntime() = default;
  int m_platform = 0;
};

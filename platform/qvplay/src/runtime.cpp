#include "qvplay/runtime.h"

#include "log.h"

QvRuntime* QvRuntime::getInstance() {
  static QvRuntime runtime;
  return &runtime;
}

int QvRuntime::init(int platform, const char* logFolder) {
  m_platform = platform;
  qvplay::SetLogFolder(logFolder);
  qvplay::Log("runtime started, platform %d", platform);
  return 0;
}

void QvRuntime::deinit() {
  qvplay::Log("runtime stopped");
  qvplay::SetLogFolder(nullptr);
  m_platform = 0;
}

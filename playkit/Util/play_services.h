// The play library's runtime services. Each is the client's service compiled
// into this library and kept inside it (hidden symbols), so in the main
// client's process the library has its own logger "play_wnd_log", report
// thread, UI-task dispatcher, clipboard and registry readers.
#pragma once

#include <string>

#include "Log/yx_log.h"
#include "Util/clipboard.h"
#include "Util/message_window.h"
#include "Util/settings.h"
#include "Util/time_util.h"

namespace Tool {
using ClipBoard = util::ClipBoard;
using regedit = util::regedit;
using time = util::time;
}  // namespace Tool

// The library's logger writes "playWnd_YYYYMMDD.log" in the Logs folder.
void InitPlayLog();

// A stream metric of the category "Toc_Stream"; nothing for an empty step.
void ReportStreamMetric(const std::string& step, int code, const std::string& message, const std::string& padCode);

#define PLOG(level, ...) Logger::Instance()->WriteLog((level), __FILE__, __LINE__, __func__, __VA_ARGS__)
#define PLOG_D(...) PLOG(0, __VA_ARGS__)
#define PLOG_I(...) PLOG(1, __VA_ARGS__)
#define PLOG_W(...) PLOG(2, __VA_ARGS__)
#define PLOG_E(...) PLOG(3, __VA_ARGS__)

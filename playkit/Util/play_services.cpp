/*
 * Points the logger at the log folder and passes stream metrics on to the reporter under one fixed
 * category.
 */
#include "playkit/Util/play_services.h"

#include "Util/main_report.h"
#include "playkit/Util/tool_path.h"

void InitPlayLog() { Logger::SetFolder(Tool::Path::Instance()->GetLogPath()); }

void ReportStreamMetric(const std::string& step, int code, const std::string& message, const std::string& padCode) {
  if (step.empty()) return;
  ReportMetricEvent("Toc_Stream", step.c_str(), code, message.c_str(), padCode.c_str());
}

#include "crash_report.h"

#include <cstdio>

#include "crash/crash_handler.h"
#include "../Log/yx_log.h"
#include "os_seam.h"
#include "path.h"
#include "report.h"
#include "sys_info.h"
#include "time_util.h"

std::string CrashReportHeader() {
  auto* s = util::CSysInfo::Instance();
  std::string h;
  h += "SystemVersion: " + s->GetSystemName() + "\r\n";
  h += "CPU: " + s->GetCpuDescription() + "\r\n";
  h += "Memory: " + s->GetMemoryText() + "\r\n";
  h += "Mac: " + s->GetMac() + "\r\n";
  h += "version: 1.00.004\r\n";
  h += "uuid: " + s->GetUuid() + "\r\n";
  h += "cuid: " + s->GetMachineId() + "\r\n";
  return h;
}

void ApplicationCrashHandler(bool showNotice) {
  auto* path = util::Path::Instance();
  zu::crash::CrashFiles files;
  files.reportPath = util::os::NativePath(path->GetCrashDataPath());
  files.timePath = util::os::NativePath(path->GetCrashTimePath());
  files.dumpPath = util::os::NativePath(path->GetMiniDumpPath());
  files.header = CrashReportHeader();
  const std::string ini = path->GetSystemIniPath();
  files.afterWrite = [ini, showNotice](const std::string&, int signal) {
    if (!ini.empty()) {
      util::os::IniWrite(ini, "CrashInfo", "crashTime", std::to_string(GetCurrentTimeMs() / 1000));
      util::os::IniWrite(ini, "CrashInfo", "funcType", std::to_string(signal));
    }
    if (showNotice) std::fprintf(stderr, "ZuCorvanePro stopped unexpectedly; a crash report was saved.\n");
  };
  zu::crash::Install(files);
}

bool ReportPreviousCrash() {
  auto* path = util::Path::Instance();
  auto text = util::os::ReadWholeFile(path->GetCrashDataPath());
  if (!text || text->empty()) return false;
  std::string code;
  const size_t p = text->find("ErrorCode: ");
  if (p != std::string::npos) code = text->substr(p + 11, text->find('\r', p) - p - 11);
  const std::string ini = path->GetSystemIniPath();
  const std::string crashTime = ini.empty() ? std::string() : util::os::IniGetString(ini, "CrashInfo", "crashTime", "");
  const std::string funcType = ini.empty() ? std::string() : util::os::IniGetString(ini, "CrashInfo", "funcType", "");
  YXLOG(1, "CMainUI::ReportCrashFile crashTime:%s funcType:%s", crashTime.c_str(), funcType.c_str());
  std::string report = *text;
  if (!report.empty() && report.back() != '\n') report += "\r\n";
  report += "crashTime: " + crashTime + "\r\nfuncType: " + funcType + "\r\n";
  util::Report::Instance()->ReportCrashInfo(report, path->GetMiniDumpPath(), code);
  YXLOG(1, "CMainUI::ReportCrashFile reported");
  return true;
}

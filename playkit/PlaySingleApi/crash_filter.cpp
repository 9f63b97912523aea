#include "playkit/PlaySingleApi/crash_filter.h"

#include <ctime>
#include <filesystem>

#include "Util/crash_report.h"
#include "Util/os_seam.h"
#include "playkit/Util/play_services.h"
#include "playkit/Util/tool_path.h"
#include "crash/crash_handler.h"
#include "win/window.h"

void InstallPlayCrashFilter() {
  auto* path = Tool::Path::Instance();
  zu::crash::CrashFiles files;
  files.reportPath = util::os::NativePath(path->GetPlayCrashDataPath());
  files.timePath = util::os::NativePath(path->GetPlayCrashTimePath());
  files.dumpPath = util::os::NativePath(path->GetPlayDumpPath());
  files.header = CrashReportHeader();
  const std::string timeFile = path->GetPlayCrashTimePath();
  const std::string dump = files.dumpPath;
  files.afterWrite = [timeFile, dump](const std::string& report, int signal) {
    ::PostQuitMessage(0);
    PLOG_E("\n\n\n\n\n\n");
    PLOG_E("%s", report.c_str());
    PLOG_E("\n\n\n\n\n\n\n");
    std::error_code ec;
    std::filesystem::copy_file(dump, dump + ".back", std::filesystem::copy_options::overwrite_existing, ec);
    util::os::IniWrite(timeFile, "CrashInfo", "crashTime", std::to_string(std::time(nullptr)));
    util::os::IniWrite(timeFile, "CrashInfo", "funcType", std::to_string(signal));
  };
  zu::crash::Install(files);
}

/*
 * Brings the client up step by step, stays in the message loop hook until that returns, then stops
 * what was started. A failed browser hook, a running installer or updater, and a version check
 * that answers true each leave early. The version check comes after the request service and the
 * image downloader have started, so that exit stops both itself.
 */
#include "app/startup.h"

#include <memory>

#include "Log/log_cleaner.h"
#include "Log/yx_log.h"
#include "NetCore/data_manager.h"
#include "NetCore/interface.h"
#include "NetCore/service_data_manage.h"
#include "Util/crash_report.h"
#include "Util/language.h"
#include "Util/path.h"
#include "Util/process_mutex.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "app/termination_watch.h"
#include "app/ver_check.h"
#include "win/sync.h"
#include "win/shell.h"

namespace shell {
namespace {

// Calling an empty std::function throws, so a hook left unset is skipped.
void Run(const std::function<void()>& step) {
  if (step) step();
}

}  // namespace

int CheckInstallerRunning() {
  // The installer is asked about first, so when both run only its message is shown.
  if (IsInstallerRunning()) {
    MessageBoxW(nullptr, L"安装程序正在运行, 请安装完成后再重试!", L"提示:", 0);
    return 1;
  }
  if (IsUpdaterRunning()) {
    MessageBoxW(nullptr, L"更新程序正在运行, 请更新并安装完成后再重试!", L"提示:", 0);
    return 1;
  }
  // Taken after both checks, so a refused start does not hold the client mutex.
  CreateClientMutex();
  return 0;
}

int RunClient(const StartupHooks& hooks) {
  // A SIGTERM ends the message loop; the shut-down steps after it still run.
  const TerminationWatch terminationWatch(GetCurrentThreadId());
  // Comes before the installer check, so a browser sub-process leaves without a message box or the
  // mutex. An unset hook counts as success.
  if (hooks.initBrowser && !hooks.initBrowser()) return 0;
  if (CheckInstallerRunning() == 1) return 0;
  Run(hooks.installCrashHandler);
  YxLog::Instance()->SetLevel(2);
  YxLog::Instance()->WriteLog(2, "Main.cpp", 54, "WinMain", "****** %s start******",
                              util::Interface::Instance()->GetVersion().c_str());
  util::regedit::Instance()->InitChannel();
  CDataManager::Instance()->Init();
  util::ReportHelper::Instance()->MarkStartTime();
  // VerCheck sends its request through this service, so it must run before the check below.
  CServiceDataManage::Instance()->Start();
  Run(hooks.registerControls);
  Run(hooks.setupSkins);
  LanguageManager::Instance()->Init();
  Run(hooks.regionPrompt);
  Run(hooks.startImageDownloader);
  if (VerCheck::Instance()->Check()) {
    Run(hooks.stopImageDownloader);
    CServiceDataManage::Instance()->Stop();
    return 0;
  }
  const std::string logFolder = util::Path::Instance()->GetLogPath();
  Run(hooks.initStreaming);
  auto cleaner = std::make_unique<LogCleaner>(logFolder);
  cleaner->Start();
  Run(hooks.showLogin);
  Run(hooks.messageLoop);

  cleaner->Stop();
  util::Report::Instance()->Stop();
  Run(hooks.stopCamera);
  Run(hooks.closeAllPages);
  // Pages are closed before the request service stops, and streaming is taken down after both.
  CServiceDataManage::Instance()->Stop();
  Run(hooks.stopImageDownloader);
  Run(hooks.deinitStreaming);
  Run(hooks.endAdb);
  return 0;
}

}  // namespace shell

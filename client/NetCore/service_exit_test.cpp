// The request service at the end of the process: what its pools still run finds what it uses.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "NetCore/service_data_manage.h"
#include "Util/report.h"

namespace {

// A report task still running when the process ends uses the report singleton: that is destroyed only
// after the service has stopped its pools (a sanitizer build reports the call on a destroyed object).
TEST(ServiceExitTest, AReportTaskRunningAtExitStillFindsTheReport) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");  // a process of its own, whose statics start fresh
  EXPECT_EXIT(
      {
        static std::atomic<bool> running{false};
        CServiceDataManage::Instance()->Start();
        CServiceDataManage::Instance()->PostReportTask([] {
          running.store(true);
          std::this_thread::sleep_for(std::chrono::milliseconds(200));
          util::Report::Instance()->ReadInfoFromFile();
        });
        while (!running.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace

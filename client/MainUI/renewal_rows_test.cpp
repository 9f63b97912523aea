// The renewal status queue's rows reach the signed-in main window, which keeps each pad's newest.
#include <gtest/gtest.h>

#include "MainUI/MainUI.h"
#include "MainUI/main_window_fixture.h"
#include "NetCore/service_data_manage.h"
#include "RenewalQueue/renewal_queue.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "Util/text_convert.h"
#include "devicelist/PadCenterUI.h"

namespace {

using RenewalRowsWindowTest = mainuitest::ShellUiFixture<false>;

TEST_F(RenewalRowsWindowTest, TheQueuesRowsReachTheMainWindowUntilTheTransferEnds) {
  ASSERT_TRUE(SignIn(::Utf8ToWide(shelltest::kPassword)));
  const auto pads = peer.Service().Model().Pads(peer.DemoUserId());
  ASSERT_FALSE(pads.empty());
  const int64_t id = pads[0].padId;
  OPERATION_DATA exchange(nullptr);
  exchange.requestType = kReqRenewal;
  exchange.AddParam("renewalType", "3");
  exchange.AddParam("padCodes", pads[0].padCode);
  exchange.AddParam("losslessConfirm", "true");
  exchange.parse = false;
  CServiceDataManage::Instance()->SyncReq(&exchange);
  ASSERT_EQ(exchange.resultCode, 0) << exchange.message;

  RenewalQueueHelper* queue = RenewalQueueHelper::Instance();
  queue->SetPollInterval(1);
  queue->Add(static_cast<int32_t>(id), id, id, pads[0].padCode);
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return renewal::Latest(id).state == 10; }));
  peer.Service().Tasks().Advance(zu::demo::TaskDesk::kTransferMs);
  // The worker waits on the layer's clock between its cycles.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] {
    DuiLib::testing::AdvanceClock(1000, 1000);
    return renewal::Latest(id).state == 100;
  }));
  EXPECT_EQ(renewal::Latest(id).transferredFilesByte, renewal::Latest(id).totalFilesByte);
  EXPECT_TRUE(queue->QueuedIds().empty());
  queue->Shutdown();
}

}  // namespace

// The renewal status queue against the demo service: what it queues, the rows a poll makes, the pads
// that leave it, and the lists that reach the main window.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "NetCore/data_manager.h"
#include "NetCore/service_data_manage.h"
#include "RenewalQueue/renewal_queue.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/request_types.h"
#include "RequestRecord/window_hooks.h"
#include "Util/message_window.h"
#include "Util/window_messages.h"
#include "app/shell_test_env.h"
#include "duilib/UIlib.h"
#include "wait_until.h"
#include "win/window.h"

namespace {

struct MainWindow : DuiLib::CWindowWnd {
  LPCTSTR GetWindowClassName() const override { return _T("ZuRenewalTestMain"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kMsgDataTransferProgress) {
      lists.emplace_back(reinterpret_cast<DataTransferProgressList*>(wParam));
      return 0;
    }
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
  }
  std::vector<std::unique_ptr<DataTransferProgressList>> lists;
};

class RenewalQueueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CMessageWindow::Instance();
    session = peer.SignInDemoUser();
    pads = peer.Service().Model().Pads(peer.DemoUserId());
    ASSERT_GE(pads.size(), 3u);
  }
  void TearDown() override {
    RenewalQueueHelper* q = RenewalQueueHelper::Instance();
    q->Shutdown();
    for (const auto& p : pads) q->Remove(static_cast<int32_t>(p.padId));
    net::SetMainWindow(nullptr);
    CDataManager::Instance()->Reset();
  }
  // A confirmed lossless exchange of the pads: their transfers start on the service.
  void Exchange(std::initializer_list<size_t> which) {
    std::string codes;
    for (size_t i : which) codes += (codes.empty() ? "" : ",") + pads[i].padCode;
    OPERATION_DATA r(nullptr);
    r.requestType = kReqRenewal;
    r.AddParam("renewalType", "3");
    r.AddParam("padCodes", codes);
    r.AddParam("losslessConfirm", "true");
    r.parse = false;
    CServiceDataManage::Instance()->SyncReq(&r);
    ASSERT_EQ(r.resultCode, 0) << r.message;
  }
  int32_t Key(size_t i) const { return static_cast<int32_t>(pads[i].padId); }

  shelltest::ServicePeer peer;
  zu::demo::Session session;
  std::vector<zu::demo::Pad> pads;
};

TEST_F(RenewalQueueTest, QueuesOnlyPositiveIdsAndJoinsItsKeysInOrder) {
  RenewalQueueHelper* q = RenewalQueueHelper::Instance();
  q->SetPollInterval(3600);  // the worker that queuing starts stays asleep
  EXPECT_EQ(q->QueuedIds(), "");
  q->Add(12, 0, 1, "a");
  q->Add(12, -4, 1, "a");
  q->Add(0, 9, 1, "a");
  EXPECT_EQ(q->QueuedIds(), "");
  q->Add(12, 120, 1, "a");
  q->Add(7, 70, 2, "b");
  q->Add(12, 121, 3, "c");  // the queued key takes the new ids
  EXPECT_EQ(q->QueuedIds(), "7,12");
  EXPECT_EQ(q->GetPadId(12), 121);
  EXPECT_EQ(q->GetSecondId(12), 3);
  EXPECT_EQ(q->GetPadId(99), -1);
  EXPECT_EQ(q->GetSecondId(99), 0);
  q->Remove(7);
  q->Remove(12);
  EXPECT_EQ(q->QueuedIds(), "");
}

TEST_F(RenewalQueueTest, FinishedTransfersAreFollowedUpAndLeaveTheQueueAsDoFailedOnesOfStateNinety) {
  RenewalQueueHelper* q = RenewalQueueHelper::Instance();
  q->SetPollInterval(3600);
  peer.Service().Tasks().FailTransfer(pads[1].padId, 90);
  Exchange({0, 1, 2});
  for (size_t i : {0, 1, 2}) q->Add(Key(i), pads[i].padId, pads[i].padId, "");
  q->Remove(Key(2));  // removed meanwhile: its row makes no record
  // The worker that queuing started polls once at once; ended, it cannot take the finished ones first.
  q->Shutdown();

  DataTransferProgressList rows;
  ASSERT_EQ(q->PollProgress(rows), 0);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.front()->state, 10);
  EXPECT_EQ(q->QueuedIds(), std::to_string(Key(0)) + "," + std::to_string(Key(1)));

  peer.Service().Tasks().Advance(zu::demo::TaskDesk::kTransferMs);
  rows.clear();
  ASSERT_EQ(q->PollProgress(rows), 0);
  ASSERT_EQ(rows.size(), 2u);
  // Finished: followed up (the pad's record and its bind status) and gone; failed (90): gone.
  EXPECT_EQ(rows.front()->state, 100);
  EXPECT_EQ(rows.front()->pad->padCode, pads[0].padCode);
  EXPECT_EQ(rows.front()->pad->bindStatus, 1);
  EXPECT_EQ(rows.back()->state, 90);
  EXPECT_EQ(q->QueuedIds(), "");
}

TEST_F(RenewalQueueTest, EachCyclesRowsReachTheMainWindow) {
  MainWindow main;
  main.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 100, 100);
  net::SetMainWindow(main.GetHWND());
  RenewalQueueHelper* q = RenewalQueueHelper::Instance();
  q->SetPollInterval(1);
  Exchange({0});
  q->Add(Key(0), pads[0].padId, pads[0].padId, "");
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !main.lists.empty(); }));
  ASSERT_EQ(main.lists[0]->size(), 1u);
  EXPECT_EQ(main.lists[0]->front()->userPadId, pads[0].padId);
  EXPECT_EQ(main.lists[0]->front()->padId, pads[0].padId);
  q->Shutdown();
  ::DestroyWindow(main.GetHWND());
}

}  // namespace

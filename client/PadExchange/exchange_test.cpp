// The exchange window against the demo service: a custom exchange in which one pad fails and is sent
// again, a lossless exchange whose pads reach the renewal queue, and the app chooser's search history.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "AppChooser/batch_add_app_ui.h"
#include "AppChooser/search_history.h"
#include "NetCore/data_manager.h"
#include "PadExchange/exchange_ui.h"
#include "PadExchange/lossless_ui.h"
#include "PadExchange/reason_dropdown.h"
#include "RenewalQueue/renewal_queue.h"
#include "RequestRecord/window_hooks.h"
#include "Util/message_window.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "Util/window_messages.h"
#include "app/shell_test_env.h"
#include "duilib/Layout/UILayouts.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;
using zu::testkit::PumpUntil;

namespace {

// Takes the place of the application's main window: it records the exchange messages so that the
// tests can check which ones arrived.
struct MainWindow : CWindowWnd {
  LPCTSTR GetWindowClassName() const override { return _T("ZuExchangeTestMain"); }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == kMsgLosslessExchangeStarted) started.push_back(static_cast<int64_t>(wParam));
    if (msg == kMsgExchangeSucceeded) ++succeeded;
    // The queue's rows are the receiver's to free, as the main window does.
    if (msg == kMsgDataTransferProgress) delete reinterpret_cast<DataTransferProgressList*>(wParam);
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
  }
  // Pad ids from the lossless messages, in the order of arrival.
  std::vector<int64_t> started;
  int succeeded = 0;
};

// A missing control gives "(none)", so a wrong name shows up as a failed comparison instead of a
// null access.
std::wstring Text(CControlUI* c) { return c ? std::wstring(c->GetText().GetData()) : L"(none)"; }

// Gives each test a signed-in demo service, a registered main window and up to three pads of the
// demo user. The exchange window gets these same pads, so a test can name a row, a request or a
// message by its index in pads.
class ExchangeTest : public ::testing::Test {
 protected:
  // The skin path is set before any window is built, because the windows load their XML from it.
  // Signing in comes before the pads are read, and the main window is registered before a test can
  // cause a message to it.
  void SetUp() override {
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    InstallUiKitLanguageBridge();
    session = peer.SignInDemoUser();
    main.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 800, 600);
    net::SetMainWindow(main.GetHWND());
    for (const auto& p : peer.Service().Model().Pads(peer.DemoUserId())) {
      // Three pads are enough for two successes and one failure. The tests read pads[2] without a
      // check, so the demo user must own at least three.
      if (pads.size() == 3) break;
      PadInfo pad;
      pad.padId = p.padId;
      pad.padCode = p.padCode;
      pad.padName = p.padName;
      // With this type the rows land in list_android, where the tests look for them.
      pad.padType = "android";
      pads.push_back(pad);
    }
  }
  // The queue is a singleton and outlives the test, so its worker is stopped and the pads are
  // taken out, or the next test would start with them queued. The idle run comes while the main
  // window still exists, so that progress messages already posted reach it and their rows are
  // freed.
  void TearDown() override {
    RenewalQueueHelper::Instance()->Shutdown();
    for (const PadInfo& p : pads) RenewalQueueHelper::Instance()->Remove(static_cast<int32_t>(p.padId));
    ui_test::RunUntilIdle();
    // Unregistered before it is destroyed, so that nothing looks up a handle that is no longer
    // valid.
    net::SetMainWindow(nullptr);
    if (::IsWindow(main.GetHWND())) ::DestroyWindow(main.GetHWND());
    CDataManager::Instance()->Reset();
  }
  // The window over the pads once the service's options are shown.
  std::unique_ptr<BatchExchangeDevUI> Open() {
    auto window = std::make_unique<BatchExchangeDevUI>(main.GetHWND(), true);
    window->ShowPads(pads);
    ::ShowWindow(window->GetHWND(), SW_SHOW);
    ui_test::Driver d(window->GetHWND());
    // The system buttons are created when the options answer arrives, so finding one shows that
    // the answer has been handled.
    EXPECT_TRUE(PumpUntil([&] { return d.Find(L"system_item_btn") != nullptr; }));
    return window;
  }
  // The pad codes of each renewal request in sending order. The lossless check and the exchange
  // itself use the same path, so both are in the list.
  std::vector<std::string> SentCodes() {
    std::vector<std::string> codes;
    for (const auto& r : peer.Service().Requests("/qtx/pad/post/renewal")) codes.push_back(r.params.at("padCodes"));
    return codes;
  }

  shelltest::ServicePeer peer;
  zu::demo::Session session;
  MainWindow main;
  std::vector<PadInfo> pads;
};

// One pad of three fails on both attempts, which takes the window through marking the rows,
// offering a retry and sending a second request that holds just the failed pad.
TEST_F(ExchangeTest, ACustomExchangeMarksEachPadAndSendsTheFailedOneAgain) {
  peer.Service().Tasks().FailExchange(pads[2].padCode, "库存不足");
  auto window = Open();
  ui_test::Driver d(window->GetHWND());
  EXPECT_EQ(Text(d.Find(L"lab_sel")), L"3");
  EXPECT_TRUE(d.Find(L"lossless_opt")->IsVisible());
  // Drops the requests made while opening, so that SentCodes starts from the exchange.
  peer.Service().ClearRequests();

  std::wstring shownCodes, shownTitle;
  // The handler is set before the click, because the modal box opens inside the message handling
  // that follows and the test gets no turn until it closes.
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver b(box);
    shownTitle = Text(b.Find(L"lab_fail_title"));
    shownCodes = Text(b.Find(L"lab_fail_codes"));
    // Set before the retry is clicked, since the second box opens as a result of that click.
    ui_test::AnswerNextModal(L"btn_cancel");  // the second attempt fails too
    ASSERT_TRUE(b.Click(L"btn_retry"));
  });
  ASSERT_TRUE(d.Click(L"btn_exchange"));
  // Two requests alone are not enough: the second answer has to be shown and its box cancelled as
  // well, which is when no modal answer is left pending.
  ASSERT_TRUE(PumpUntil([&] { return SentCodes().size() == 2 && ui_test::PendingModalAnswers() == 0; }));
  ui_test::RunUntilIdle();
  EXPECT_EQ(shownTitle, L"还有部分设备未能完成更换，继续更换吗？");
  EXPECT_EQ(shownCodes, ::Utf8ToWide(pads[2].padCode));
  const auto sent = SentCodes();
  // The codes come out of a map keyed by pad id, so this order holds as long as the demo pads have
  // ascending ids.
  EXPECT_EQ(sent[0], pads[0].padCode + "," + pads[1].padCode + "," + pads[2].padCode);
  EXPECT_EQ(sent[1], pads[2].padCode);  // only the pad that failed goes again
  EXPECT_EQ(Text(d.Find(L"btn_exchange")), L"继续更换");
  // The first attempt adds 2 and the retry adds 0; the count runs over both.
  EXPECT_EQ(window->Successes(), 2);
  // Each row shows its outcome; the failed one says why.
  auto* list = d.FindAs<CContainerUI>(L"list_android");
  // Rows keep the order in which the pads were given, so row 2 is pads[2], the failing one, and
  // row 0 is an exchanged one.
  ASSERT_EQ(list->GetCount(), 3);
  CControlUI* failed = window->GetPaintManager().FindSubControlByName(list->GetItemAt(2), L"lab_state");
  CControlUI* done = window->GetPaintManager().FindSubControlByName(list->GetItemAt(0), L"lab_state");
  EXPECT_EQ(std::wstring(failed->GetBkImage().GetData()), L"Batch/ico-dev_fail.png");
  EXPECT_EQ(std::wstring(failed->GetToolTip().GetData()), L"库存不足");
  EXPECT_EQ(std::wstring(done->GetBkImage().GetData()), L"Batch/ico-dev_succ.png");
  // The success message goes out when every pad in an answer succeeded, which neither attempt
  // reached.
  EXPECT_EQ(main.succeeded, 0);
  ::DestroyWindow(window->GetHWND());
}

// Follows the drop-down through opening, choosing and closing without a choice, checking the arrow
// at each stage.
TEST_F(ExchangeTest, TheReasonDropsDownUnderItsButtonAndTheChoiceBecomesTheReason) {
  // Blanks around a reason are trimmed and empty parts are dropped: five parts between the commas
  // leave two reasons.
  EXPECT_EQ(SplitReasons(L" 卡顿 ,,掉线,  "), (std::vector<std::wstring>{L"卡顿", L"掉线"}));
  auto window = Open();
  ui_test::Driver d(window->GetHWND());
  auto* button = d.FindAs<CButtonUI>(L"reason_btn");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(std::wstring(button->GetNormalImage().GetData()), L"file='Style/arr_down.png' dest='186,5,196,15'");
  ASSERT_TRUE(d.Click(button));
  ExchangeComUI* list = window->ReasonList();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(::IsWindowVisible(list->GetHWND()));
  EXPECT_EQ(std::wstring(button->GetNormalImage().GetData()), L"file='Style/arr_up.png' dest='186,5,196,15'");
  // Right under the button, as wide as it, a row of 28 px a reason.
  RECT under{};
  ::GetWindowRect(list->GetHWND(), &under);
  // The button's position is in client coordinates while the list's rectangle is in screen
  // coordinates, so the lower left corner is converted before the two are compared.
  const RECT pos = button->GetPos();
  POINT corner{pos.left, pos.bottom};
  ::ClientToScreen(window->GetHWND(), &corner);
  EXPECT_EQ(under.left, corner.x);
  EXPECT_EQ(under.top, corner.y);
  EXPECT_EQ(under.right - under.left, pos.right - pos.left);
  const std::vector<std::wstring> reasons = SplitReasons(BatchExchangeDevUI::kReasons);
  ASSERT_GE(reasons.size(), 2u);
  // The height follows the number of reasons: at 28 a row, two reasons would give 2 * 28 + 2 = 58.
  EXPECT_EQ(under.bottom - under.top, static_cast<int>(reasons.size()) * ExchangeComUI::kRowHeight + 2);
  ui_test::Driver rows(list->GetHWND());
  auto* options = rows.FindAs<CContainerUI>(L"reason_list");
  ASSERT_EQ(options->GetCount(), static_cast<int>(reasons.size()));
  EXPECT_EQ(Text(options->GetItemAt(1)), reasons[1]);

  ASSERT_TRUE(rows.Click(options->GetItemAt(1)));
  EXPECT_FALSE(::IsWindowVisible(list->GetHWND()));
  EXPECT_EQ(Text(button), reasons[1]);
  // The window keeps the reason as UTF-8, so the wide text is converted for the comparison.
  EXPECT_EQ(window->Reason(), W2U(reasons[1]));
  EXPECT_EQ(std::wstring(button->GetNormalImage().GetData()), L"file='Style/arr_down.png' dest='186,5,196,15'");

  // Opened again, the reason shows ticked; the focus going elsewhere closes the list without a choice.
  ASSERT_TRUE(d.Click(button));
  ASSERT_TRUE(::IsWindowVisible(list->GetHWND()));
  // The options pointer from the first opening is still used here: choosing hides the list, and
  // the second opening shows the same window again.
  EXPECT_TRUE(static_cast<COptionUI*>(options->GetItemAt(1))->IsSelected());
  ::SendMessageW(list->GetHWND(), WM_KILLFOCUS, 0, 0);
  EXPECT_FALSE(::IsWindowVisible(list->GetHWND()));
  EXPECT_EQ(window->Reason(), W2U(reasons[1]));
  EXPECT_EQ(std::wstring(button->GetNormalImage().GetData()), L"file='Style/arr_down.png' dest='186,5,196,15'");
  ::DestroyWindow(window->GetHWND());
}

// Goes through the lossless path in two steps: a check for all three pads, then the confirmed
// exchange for the two that passed it.
TEST_F(ExchangeTest, ALosslessExchangeQueuesTheExchangedPadsAndSumsUpInItsTip) {
  RenewalQueueHelper::Instance()->SetPollInterval(3600);
  // Set before the click, so that the check already reports this pad as ineligible.
  peer.Service().Tasks().FailExchange(pads[2].padCode, "库存不足");
  auto window = Open();
  ui_test::Driver d(window->GetHWND());
  ASSERT_TRUE(d.Click(L"lossless_opt"));
  std::wstring message;
  ui_test::DriveNextModal([&](HWND box) {
    ui_test::Driver b(box);
    message = Text(b.Find(L"content_rich_edit"));
    ASSERT_TRUE(b.Click(L"confirm_btn"));
    // The handler waits until the confirmation is gone, so the test goes on with the box closed.
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(box); }));
  });
  ASSERT_TRUE(d.Click(L"btn_exchange"));
  // One message arrives for each pad that was exchanged, so two are expected out of three.
  ASSERT_TRUE(PumpUntil([&] { return main.started.size() == 2; }));
  EXPECT_FALSE(message.empty());
  EXPECT_EQ(main.started, (std::vector<int64_t>{pads[0].padId, pads[1].padId}));
  EXPECT_EQ(RenewalQueueHelper::Instance()->QueuedIds(),
            std::to_string(pads[0].padId) + "," + std::to_string(pads[1].padId));
  // Confirming disables the button, so the same pads cannot be sent again from this window.
  EXPECT_FALSE(d.Find(L"btn_exchange")->IsEnabled());
  // The last request is the confirmed one; the check before it named all three pads.
  EXPECT_EQ(SentCodes().back(), pads[0].padCode + "," + pads[1].padCode);
  // The tip over the window: two exchanged; the pad the check found ineligible was not sent and counts as failed.
  HWND tip = ::FindWindowW(L"LosslessResultTipUI", nullptr);
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(Text(ui_test::Driver(tip).Find(L"label")), L"2 台成功， 1 台失败， 可在云手机页面查看状态");
  ASSERT_TRUE(ui_test::Driver(tip).Click(L"close_btn"));
  ::DestroyWindow(window->GetHWND());
}

// The check answers with the waiting code instead of a list of pads, and the confirmation has to
// show the text that the service sent with it.
TEST_F(ExchangeTest, TheServicesQueueNoticeOpensTheConfirmationInItsWaitingMode) {
  peer.Service().Tasks().SetLosslessCheck(zu::demo::TaskDesk::kCodeLosslessWait, "当前排队人数较多");
  auto window = Open();
  ui_test::Driver d(window->GetHWND());
  ASSERT_TRUE(d.Click(L"lossless_opt"));
  std::wstring message;
  // The handler just reads the text and confirms nothing, so the button must still be enabled
  // afterwards.
  ui_test::DriveNextModal([&](HWND box) { message = Text(ui_test::Driver(box).Find(L"content_rich_edit")); });
  ASSERT_TRUE(d.Click(L"btn_exchange"));
  ASSERT_TRUE(PumpUntil([&] { return !message.empty(); }));
  EXPECT_EQ(message, L"当前排队人数较多");
  // Closed without confirming: the window's button stays usable.
  EXPECT_TRUE(d.Find(L"btn_exchange")->IsEnabled());
  ::DestroyWindow(window->GetHWND());
}

// Covers the history from file to file: it is loaded, shown under the field, searched from,
// reordered and saved.
TEST_F(ExchangeTest, TheAppChoosersHistoryDropsDownUnderTheFocusedFieldAndAnEntrySearchesAgain) {
  const std::string path = util::Path::Instance()->GetAppSearchConfigPath();
  // Written before the chooser is built, so that the history is there for it to load.
  ASSERT_TRUE(util::os::WriteFileAtomic(path, "[\"星际\",\"赛车\"]\n"));
  {
    BatchAddAppUI chooser(main.GetHWND());
    ::ShowWindow(chooser.GetHWND(), SW_SHOW);
    ui_test::Driver d(chooser.GetHWND());
    // The hot names come with a service answer, so their button shows that the chooser has
    // finished loading.
    ASSERT_TRUE(PumpUntil([&] { return d.Find(L"btn_hot_name") != nullptr; }));
    ASSERT_TRUE(d.Click(L"edit_search"));
    ASSERT_NE(chooser.DropDown(), nullptr);
    HWND drop = chooser.DropDown()->GetHWND();
    EXPECT_TRUE(::IsWindowVisible(drop));
    // Shown without a click of its own: the field keeps the focus.
    EXPECT_EQ(d.Manager()->GetFocus(), d.Find(L"edit_search"));
    ui_test::Driver list(drop);
    auto* entries = list.FindAs<CContainerUI>(L"list_str");
    ASSERT_EQ(entries->GetCount(), 2);
    EXPECT_EQ(Text(entries->GetItemAt(1)), L"赛车");
    // Cleared so that the single request counted below is the one caused by the history entry.
    peer.Service().ClearRequests();
    ASSERT_TRUE(list.Click(entries->GetItemAt(1)));
    ui_test::RunUntilIdle();
    EXPECT_FALSE(::IsWindowVisible(drop));
    ASSERT_TRUE(PumpUntil([&] { return d.Find(L"btn_add") != nullptr; }));
    const auto searched = peer.Service().Requests("/qtx/market/post/gameAppList");
    ASSERT_EQ(searched.size(), 1u);
    EXPECT_EQ(searched[0].params.at("gameAppName"), "赛车");
    // Searching for an entry that is already stored moves it to the front, so the two swap places
    // and the count stays at 2.
    EXPECT_EQ(chooser.History().Entries(), (std::vector<std::string>{"赛车", "星际"}));
    // Chosen once however often it is added; cancelling returns nothing.
    ASSERT_TRUE(d.Click(L"btn_add"));
    EXPECT_EQ(chooser.GetChosenApps().size(), 1u);
    // The add button is disabled while its app is chosen and comes back when the choice is
    // removed.
    EXPECT_FALSE(d.Find(L"btn_add")->IsEnabled());
    ASSERT_TRUE(d.Click(L"btn_del_sel"));
    EXPECT_TRUE(d.Find(L"btn_add")->IsEnabled());
    EXPECT_TRUE(chooser.GetChosenApps().empty());
    ::DestroyWindow(chooser.GetHWND());
  }
  // Read after the block has ended the chooser, so everything it saves up to its end is in the
  // file.
  const auto saved = util::os::ReadWholeFile(path);
  ASSERT_TRUE(saved.has_value());
  EXPECT_EQ(*saved, "[\"赛车\",\"星际\"]\n");
  util::os::RemoveFile(path);
}

// Checks the history without a window: its limit, its order and how it reads damaged files.
TEST(AppSearchHistory, KeepsTheLastFiveNewestFirstAndSurvivesTheFile) {
  appchooser::SearchHistory h;
  // Six entries go into a history of five, so "a", the oldest, drops out.
  for (const char* t : {"a", "b", "c", "d", "e", "f"}) h.Add(t);
  EXPECT_EQ(h.Entries(), (std::vector<std::string>{"f", "e", "d", "c", "b"}));
  h.Add("d");  // moves to the front, nothing dropped
  EXPECT_EQ(h.Entries(), (std::vector<std::string>{"d", "f", "e", "c", "b"}));
  const std::string path = ::testing::TempDir() + "/AppSearchConfig";
  h.Save(path);
  appchooser::SearchHistory loaded;
  loaded.Load(path);
  EXPECT_EQ(loaded.Entries(), h.Entries());
  struct Case {
    const char* content;
    size_t entries;
  } files[] = {{"[\"x\",\n\"y\"]\n", 2}, {"{\"x\":1}", 0}, {"[\"x\"", 0}, {"[1,\"y\"]", 1}};
  for (const Case& c : files) {
    SCOPED_TRACE(c.content);
    ASSERT_TRUE(util::os::WriteFileAtomic(path, c.content));
    appchooser::SearchHistory read;
    read.Load(path);
    EXPECT_EQ(read.Entries().size(), c.entries);
  }
  appchooser::SearchHistory empty;
  // The loop above left a file at this path; it is removed first, so that finding none later shows
  // that Save created none.
  util::os::RemoveFile(path);
  empty.Save(path);  // nothing to keep: no file
  EXPECT_FALSE(util::os::ReadWholeFile(path).has_value());
}

}  // namespace

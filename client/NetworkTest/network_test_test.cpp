// The connection test driven through its dialog against the demo service and
// a pad simulator whose new-TCP kind is unreachable: each probe is reported
// as it came out, and no success is claimed for a probe that was not made.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "NetCore/data_manager.h"
#include "NetworkTest/network_test_run.h"
#include "NetworkTest/network_testing_ui.h"
#include "NetworkTest/tcp_probe.h"
#include "PlayerManager/nodes_manager.h"
#include "Util/language.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "Util/ui/ui_helpers.h"
#include "app/shell_test_env.h"
#include "demoservice/demo_service.h"
#include "devicelist/pad_selection.h"
#include "PadStore/pad_data_manager.h"
#include "duilib/Control/UIEdit.h"
#include "duilib/testing/Driver.h"
#include "padsim/simulator.h"
#include "wait_until.h"
#include "win/clock.h"
#include "win/window.h"

using namespace DuiLib;
namespace ui_test = DuiLib::testing;

namespace {

// Runs once before the first test. The skin's resource type and path have to be in place before a
// dialog is created, and the nodes manager must be listening before a test asks the service for
// connection information.
class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CMessageWindow::Instance();
    CPaintManagerUI::SetResourceType(UILIB_FILE);
    CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    InstallUiKitLanguageBridge();
    std::filesystem::create_directories(ZU_PNG_DIR);
    NodesManager::Instance()->ListenToService();
  }
};
// Registered during static initialisation, before the tests run. GoogleTest takes ownership of the
// object, so it is not deleted here.
const auto* g_env = ::testing::AddGlobalTestEnvironment(new UiEnvironment);

// The process id keeps test processes running side by side apart. Within one process each call
// gives the same path, so the service peer, ServeFirstPad and TearDown all mean the same file.
std::string NodesFile() {
  return (std::filesystem::temp_directory_path() / ("zu-nettest-nodes-" + std::to_string(::getpid()))).string();
}

// Joins a signed-in demo service, a pad simulator and the dialog. The peer gets the path of the
// nodes file at construction, while the file is written later by ServeFirstPad. The fixture owns
// `dialog` through a plain pointer.
class NetworkTestDialogTest : public ::testing::Test {
 protected:
  NetworkTestDialogTest() : peer(true, false, {}, NodesFile()) {}
  void SetUp() override {
    session = peer.SignInDemoUser();
    // The store, the nodes and the selection are singletons that outlive a test, so leftovers
    // would change the pad count or spare the request for connection information.
    PadDataManager::Instance()->Clear();
    NodesManager::Instance()->Clear();
    devlist::CheckedPads::Instance().Clear();
    ASSERT_TRUE(sim.Start());
  }
  void TearDown() override {
    // The window goes first and pending messages are run while the object still exists; deleting
    // it earlier would leave them a dangling target. A test that deletes the dialog itself must
    // set the pointer to null.
    if (dialog) {
      DestroyWindow(dialog->GetHWND());
      ui_test::RunUntilIdle();
      delete dialog;
    }
    PadDataManager::Instance()->Clear();
    devlist::CheckedPads::Instance().Clear();
    std::filesystem::remove(NodesFile());
    ui_test::ClearModalAnswers();
    ui_test::TakeModalErrors();
  }
  // The user's first two pads in the store; the first is served by the simulator and checked.
  zu::padsim::PadPorts ServeFirstPad() {
    const auto pads = peer.Service().Model().Pads(peer.DemoUserId());
    EXPECT_GE(pads.size(), 2u);
    // Two pads are stored but one is checked, so a request naming both would show that the
    // selection was ignored.
    for (size_t i = 0; i < 2 && i < pads.size(); ++i) {
      PadInfo pad;
      pad.padId = pads[i].padId;
      pad.padCode = pads[i].padCode;
      pad.padName = pads[i].padName;
      PadDataManager::Instance()->AddPad(pads[i].groupId, pad);
    }
    served = pads[0].padCode;
    zu::padsim::PadConfig config;
    config.padCode = served;
    config.sessionIds = {"s1"};
    auto ports = sim.AddPad(config);
    EXPECT_TRUE(ports.has_value());
    // One line per pad: code, old TCP, new TCP, WebSocket and UDP port, then the session id. The
    // temporary stream closes at the end of the statement, so the line is on disk before the
    // service can be asked.
    std::ofstream(NodesFile()) << served << ' ' << ports->oldTcp << ' ' << ports->newTcp << ' ' << ports->webSocket
                               << ' ' << ports->udp << " s1\n";
    // Must come before the dialog is built, because its constructor reads the count for the label.
    devlist::CheckedPads::Instance().Check(pads[0].padId, pads[0].groupId);
    return *ports;
  }
  std::string Log(ui_test::Driver& ui) { return ::W2U(ui.Find(L"edit_network_log")->GetText().GetData()); }

  shelltest::ServicePeer peer;
  zu::demo::Session session;
  zu::padsim::Simulator sim;
  std::string served;
  CNetworkTestingUI* dialog = nullptr;
};

// Five probes are expected: the service, the control node, the TCP node, the WebSocket node and
// the screen node. New TCP is made unreachable, which gives 4/5; the UDP node is logged but not
// counted.
TEST_F(NetworkTestDialogTest, ProbesTheServiceAndEachNodeKindOfTheCheckedPads) {
  const auto ports = ServeFirstPad();
  ASSERT_TRUE(sim.SetReachable(served, zu::padsim::ConnectKind::NewTcp, false));
  dialog = new CNetworkTestingUI(nullptr);
  ui_test::Driver ui(dialog->GetHWND());
  EXPECT_EQ(::W2U(ui.Find(L"lab_cnt")->GetText().GetData()), "有勾选1台");
  ASSERT_TRUE(ui.Click(L"btn_network_testing"));
  EXPECT_FALSE(ui.Find(L"btn_network_testing")->IsEnabled());
  // The worker's lines arrive as posted messages, so the log grows only while this thread pumps.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Log(ui).find("全部测试完成") != std::string::npos; }, 20));
  // The closing line is posted before the message that gets the worker joined, so seeing that text
  // does not yet mean the test has ended.
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return !dialog->Testing(); }, 5));
  const std::string log = Log(ui);
  // The full-width colon closes the port number, so that port 808 cannot match a line about 8080.
  auto node = [](int port) { return "127.0.0.1:" + std::to_string(port) + "："; };
  EXPECT_NE(log.find("服务地址 127.0.0.1:" + std::to_string(peer.Service().HttpPort()) + "：连接成功"),
            std::string::npos)
      << log;
  EXPECT_NE(log.find("控制节点 " + node(ports.oldTcp) + "连接成功"), std::string::npos) << log;
  EXPECT_NE(log.find("TCP 节点 " + node(ports.newTcp) + "连接失败"), std::string::npos) << log;
  EXPECT_NE(log.find("WebSocket 节点 " + node(ports.webSocket) + "连接成功"), std::string::npos) << log;
  EXPECT_NE(log.find("UDP 节点 " + node(ports.udp) + "无连接协议，未测试"), std::string::npos) << log;
  // The screen node has the same port as the control node, so the label in front is what tells the
  // two lines apart.
  EXPECT_NE(log.find("画面节点 " + node(ports.oldTcp) + "连接成功"), std::string::npos) << log;
  EXPECT_NE(log.find("全部测试完成 ... 成功 4/5\r\n"), std::string::npos) << log;
  // The pad's connection information came from the service, for the checked pad only.
  const auto asked = peer.Service().Requests(zu::demo::kPathConnectInfo);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].params.at("padIds"), std::to_string(peer.Service().Model().Pads(peer.DemoUserId())[0].padId));
  EXPECT_TRUE(ui.SavePng(std::string(ZU_PNG_DIR) + "/network-test.png"));
}

// With an empty store the click handler returns before it makes a thread. The log is compared
// whole, so any line from a worker would fail the test, and the button stays disabled as after any
// click.
TEST_F(NetworkTestDialogTest, WithoutPadsTheLogSaysSoAndNoWorkerStarts) {
  dialog = new CNetworkTestingUI(nullptr);
  ui_test::Driver ui(dialog->GetHWND());
  EXPECT_EQ(::W2U(ui.Find(L"lab_cnt")->GetText().GetData()), "有勾选0台");
  ASSERT_TRUE(ui.Click(L"btn_network_testing"));
  ui_test::RunUntilIdle();
  EXPECT_FALSE(dialog->Testing());
  EXPECT_EQ(Log(ui), "目前检测到没有云手机...\r\n");
  EXPECT_FALSE(ui.Find(L"btn_network_testing")->IsEnabled());
  EXPECT_TRUE(peer.Service().Requests(zu::demo::kPathConnectInfo).empty());
}

// The 400 ms delay on the connection request holds the worker inside a run while the window is
// destroyed.
TEST_F(NetworkTestDialogTest, ClosingWhileTheTestRunsEndsTheWorkerFirst) {
  ServeFirstPad();
  peer.Service().SetFault(zu::demo::kPathConnectInfo, zu::demo::Fault::Delay(400));
  dialog = new CNetworkTestingUI(nullptr);
  ui_test::Driver ui(dialog->GetHWND());
  ASSERT_TRUE(ui.Click(L"btn_network_testing"));
  // Either sign shows that the worker is running: the request reached the service, or the service
  // address line, which is logged before that request, has appeared.
  ASSERT_TRUE(peer.Service().WaitForRequests(zu::demo::kPathConnectInfo, 1, 5000) ||
              zu::testkit::PumpUntil([&] { return Log(ui).find("服务地址") != std::string::npos; }, 5));
  EXPECT_TRUE(dialog->Testing());
  // DestroyWindow delivers WM_DESTROY before it returns, and that handler joins the worker, so the
  // next check needs no pumping.
  DestroyWindow(dialog->GetHWND());
  EXPECT_FALSE(dialog->Testing());
  ui_test::RunUntilIdle();
  delete dialog;
  // Keeps TearDown from destroying and deleting the dialog a second time.
  dialog = nullptr;
}

TEST(NetworkTestProbe, ServiceAddressesAndRefusedPorts) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
  };
  // https without a port gives 443, path and query are cut off, and an IPv6 host loses its
  // brackets. An address without a scheme, or with one other than http or https, is refused.
  const Case cases[] = {{"https://gw.example/qtx", true, "gw.example", 443},
                        {"http://127.0.0.1:8080/a?b", true, "127.0.0.1", 8080},
                        {"https://[::1]:9443", true, "::1", 9443},
                        {"gw.example", false, "", 0},
                        {"ftp://gw.example", false, "gw.example", 0}};
  for (const Case& c : cases) {
    std::string host;
    int port = 0;
    EXPECT_EQ(nettest::SplitServiceAddress(c.url, host, port), c.ok) << c.url;
    // After a refusal the outputs are not compared, so the host given in the ftp row states no
    // requirement.
    if (c.ok) {
      EXPECT_EQ(host, c.host);
      EXPECT_EQ(port, c.port);
    }
  }
  // A closed loopback port is a failure with its reason, never a success.
  std::atomic<bool> stop{false};
  zu::padsim::Simulator sim;
  ASSERT_TRUE(sim.Start());
  zu::padsim::PadConfig config;
  config.padCode = "PROBE1";
  const auto ports = sim.AddPad(config);
  ASSERT_TRUE(ports);
  // One pad gives both outcomes: its old TCP port is closed and its new TCP port stays open.
  ASSERT_TRUE(sim.SetReachable("PROBE1", zu::padsim::ConnectKind::OldTcp, false));
  const auto refused = nettest::ProbeTcp("127.0.0.1", ports->oldTcp, 2000, stop);
  EXPECT_FALSE(refused.connected);
  EXPECT_FALSE(refused.error.empty());
  EXPECT_TRUE(nettest::ProbeTcp("127.0.0.1", ports->newTcp, 2000, stop).connected);
  // A default summary has zero probes and is not stopped, so it takes the branch for nothing to
  // test.
  EXPECT_EQ(nettest::SummaryLine({}), "没有可测试的地址\r\n");
}

}  // namespace

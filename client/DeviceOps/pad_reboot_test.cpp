// The reboot of one pad from its menu against the demo service: the deep-restart check decides what the
// question offers, and the choice reaches the pad.
#include <gtest/gtest.h>

#include "DeviceOps/ops_window_test_env.h"
#include "DeviceOps/pad_reboot.h"

namespace ui_test = DuiLib::testing;

namespace {

class PadRebootTest : public opstest::OpsWindowTest {
 protected:
  // Runs the reboot and answers the question by the button; tells whether it offered the deep restart.
  bool Reboot(const PadInfo& pad, const wchar_t* button) {
    bool deepShown = false;
    bool asked = false;
    ui_test::DriveNextModal([&](HWND question) {
      ui_test::Driver q(question);
      asked = true;
      deepShown = q.Find(L"deep_reboot_btn")->IsVisible();
      q.Click(button);
    });
    deviceops::RebootOnePad(main.GetHWND(), pad);
    EXPECT_TRUE(zu::testkit::PumpUntil([&] { return asked; }, 10));
    return deepShown;
  }
};

TEST_F(PadRebootTest, AFaultyPadIsOfferedTheDeepRestartItTakes) {
  PadInfo pad = Pads(1).front();
  zu::demo::Pad stored = *Model().FindPad(pad.padId);
  stored.faultStatus = 1;
  Model().UpdatePad(stored);
  EXPECT_TRUE(Reboot(pad, L"deep_reboot_btn"));
  ASSERT_TRUE(peer.Service().WaitForRequests("/qtx/pad/post/padReboot", 1, 5000));
  ASSERT_TRUE(zu::testkit::PumpUntil([&] { return Model().FindPad(pad.padId)->deepRestarts == 1; }, 5));
  const auto sent = peer.Service().Requests("/qtx/pad/post/padReboot").at(0).params;
  EXPECT_EQ(sent.at("depthInfoIds"), "d" + std::to_string(pad.padId));
  EXPECT_EQ(sent.at("restartType"), "1");
}

TEST_F(PadRebootTest, APadWithoutADeepRestartRebootsTheOrdinaryWay) {
  PadInfo pad = Pads(1).front();
  EXPECT_FALSE(Reboot(pad, L"reboot_btn"));
  ASSERT_TRUE(peer.Service().WaitForRequests("/api/v1/device/task/reboot", 1, 5000));
  const auto sent = peer.Service().Requests("/api/v1/device/task/reboot").at(0).params;
  EXPECT_EQ(sent.at("padIds"), std::to_string(pad.padId));
  EXPECT_EQ(sent.count("delayTime"), 0u);
  EXPECT_TRUE(peer.Service().Requests("/qtx/pad/post/padReboot").empty());
  // Closing the question sends nothing more.
  Reboot(pad, L"cancel_btn");
  ui_test::RunUntilIdle();
  EXPECT_EQ(peer.Service().Requests("/api/v1/device/task/reboot").size(), 1u);
}

TEST(DeepRestartReply, WhatTheCheckOffers) {
  struct Case {
    const char* body;
    bool allowed;
    const char* ids;
  } cases[] = {
      {R"({"code":0,"data":{"depthInfoIds":"d7","migrationReceipt":""}})", true, "d7"},
      {R"({"code":0,"data":{"depthInfoIds":"","migrationReceipt":"r1"}})", true, ""},
      {R"({"code":0,"data":{"depthInfoIds":"","migrationReceipt":""}})", false, ""},
      {R"({"code":0,"data":{"depthInfoIds":[1]}})", false, ""},
      {R"({"code":0,"data":null})", false, ""},
      {"not json", false, ""},
  };
  for (const Case& c : cases) {
    const deviceops::DeepRestart deep = deviceops::ReadDeepRestart(c.body);
    EXPECT_EQ(deep.Allowed(), c.allowed) << c.body;
    EXPECT_EQ(deep.depthInfoIds, c.ids) << c.body;
  }
}

}  // namespace

// What the operation window tests share: the skins and a signed-in demo
// service peer whose pads the windows change, a main window that receives the
// reload message, and the pads as the device list holds them.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "NetCore/data_manager.h"
#include "PadStore/pad_info.h"
#include "RequestRecord/operation_data.h"
#include "RequestRecord/window_hooks.h"
#include "Util/message_window.h"
#include "Util/text_convert.h"
#include "Util/window_messages.h"
#include "app/shell_test_env.h"
#include "demoservice/demo_service.h"
#include "duilib/testing/Driver.h"
#include "wait_until.h"
#include "win/window.h"

namespace opstest {

class UiEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    CMessageWindow::Instance();
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(ZU_SKIN_SOURCE_DIR L"/");
    std::filesystem::create_directories(ZU_PNG_DIR);
  }
};

// A stand-in main window that counts the reload messages it receives.
class MainStandIn : public DuiLib::CWindowWnd {
 public:
  LPCTSTR GetWindowClassName() const override { return L"ZuOpsMain"; }
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == 21029) ++reloads;
    // Replies sent to the main window are its to free.
    if (msg == kMsgRequestResult) {
      delete reinterpret_cast<OPERATION_DATA*>(wParam);
      return 0;
    }
    if (msg == 21070) {
      std::unique_ptr<std::string> code(reinterpret_cast<std::string*>(wParam));
      exchangedPads.push_back(code ? *code : std::string());
    }
    return CWindowWnd::HandleMessage(msg, wParam, lParam);
  }
  int reloads = 0;
  std::vector<std::string> exchangedPads;
};

// The text a control shows.
inline std::string TextOf(DuiLib::testing::Driver& ui, const wchar_t* name) {
  DuiLib::CControlUI* c = ui.Find(name);
  return c ? ::W2U(c->GetText().GetData()) : std::string("<missing>");
}

class OpsWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    session = peer.SignInDemoUser();
    main.Create(nullptr, L"main", WS_POPUP, 0, 0, 0, 1024, 768);
    ::ShowWindow(main.GetHWND(), SW_SHOW);
    net::SetMainWindow(main.GetHWND());
  }
  void TearDown() override {
    net::SetMainWindow(nullptr);
    // Replies that reached the stand-in main window are freed with it, as the main window frees them.
    DuiLib::testing::RunUntilIdle();
    FreeQueuedResults(main.GetHWND());
    if (::IsWindow(main.GetHWND())) ::DestroyWindow(main.GetHWND());
    DuiLib::testing::RunUntilIdle();
    DuiLib::testing::ClearModalAnswers();
    DuiLib::testing::TakeModalErrors();
  }
  zu::demo::Model& Model() { return peer.Service().Model(); }
  // The user's pads as the device list holds them (the first count of them; 0 for all).
  std::vector<PadInfo> Pads(size_t count = 0) {
    std::vector<PadInfo> out;
    for (const zu::demo::Pad& p : Model().Pads(peer.DemoUserId())) {
      if (count && out.size() == count) break;
      PadInfo pad;
      pad.padId = p.padId;
      pad.padCode = p.padCode;
      pad.padName = p.padName;
      pad.groupId = p.groupId;
      pad.expireTime = p.expireTime;
      pad.faultStatus = p.faultStatus;
      pad.maintStatus = p.maintStatus;
      pad.authStatus = std::to_string(p.authStatus);
      pad.authUser = p.authUser;
      pad.authExpireTime = p.authExpireTime;
      pad.authGrantControl = p.authGrantControl;
      out.push_back(pad);
    }
    return out;
  }
  std::string NameOf(int64_t padId) {
    auto pad = Model().FindPad(padId);
    return pad ? pad->padName : std::string();
  }
  static std::string Png(const std::string& name) { return std::string(ZU_PNG_DIR) + "/" + name + ".png"; }

  shelltest::ServicePeer peer;
  zu::demo::Session session;
  MainStandIn main;
};

}  // namespace opstest

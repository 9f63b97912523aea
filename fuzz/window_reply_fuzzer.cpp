// The windows' request-result handlers on generated replies, outside any catch: a reply read
// through the JSON sender's reader and its parser, then handed to the sign-in logic (on a view
// that draws nothing), the batch screenshot's items or the play requests' answers. Nothing may
// throw out of a handler. Input: byte 0 chooses the handler and the record's starting result
// code, byte 1 the request type; the rest is the reply.
#include <json/json.h>

#include <array>
#include <string>

#include "NetCore/data_manager.h"
#include "NetCore/http_json_request.h"
#include "RequestRecord/operation_data.h"
#include "NetCore/service_data_manage.h"
#include "PlayerManager/play_request_adapter.h"
#include "PlayerManager/wnd_play_screenshot.h"
#include "Util/deployment.h"
#include "Util/json_text.h"
#include "Util/window_messages.h"
#include "fuzz_env.h"
#include "login/login_ui.h"
#include "login/login_view.h"
#include "request_types.h"

namespace {

class SilentView : public LoginView {
 public:
  HWND Hwnd() override { return nullptr; }
  int FormTab() override { return 0; }
  std::string Text(const char*) override { return {}; }
  bool IsSelected(const char*) override { return false; }
  bool PasswordUntouched() override { return true; }
  void ShowWaiting(bool) override {}
  void ShowFieldError(LoginField, const std::wstring&) override {}
  void ShowErrorTip(const std::wstring&) override {}
  void ShowMessage(const std::wstring&) override {}
  void ResetLoginButton() override {}
  void ShowImageCodeRow() override {}
  void StartSmsCountdown() override {}
  void ResetSmsButton() override {}
  void ShowPage(int) override {}
  // Declined: no updater is ever started from here.
  bool ShowUpdateNotice(const std::wstring&, const std::wstring&) override { return false; }
  void EndClient() override {}
  void OpenPhoneBinding(std::function<void()>) override {}
  void ShowMaintenance(const std::string (&)[5]) override {}
  void EnableTestButton() override {}
};

// Screenshot items name images to download: every address goes to a closed loopback port.
void PointDownloadsNowhere(std::string& reply) {
  Json::Value root;
  if (!util::ParseJson(reply, root) || !root.isObject()) return;
  for (const char* key : {"data", "response"}) {
    Json::Value& items = root[key];
    if (!items.isArray()) continue;
    for (auto& item : items)
      if (item.isObject() && item.isMember("screenshotUrl")) item["screenshotUrl"] = "http://127.0.0.1:1/x";
  }
  reply = util::CompactJson(root);
}

constexpr std::array<int, 6> kStartCodes = {0, -1, 120006, -8888, 1100006, 1102073};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  zu::fuzz::PrivateRoot();
  zu::fuzz::RequestTypes();
  CDataManager::Instance()->SetEncryptKey("placeholder");
  // The metrics and reports a handler pushes go to a closed loopback port, never out of the machine.
  util::deployment::SetValue(util::deployment::kMetricsBaseUrl, "http://127.0.0.1:1");
  util::deployment::SetValue(util::deployment::kReportUrl, "http://127.0.0.1:1/collect");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int handler = data[0] % 3;
  const auto& types = zu::fuzz::RequestTypes();
  std::string reply = zu::fuzz::Text(data + 2, size - 2);
  auto* record = new OPERATION_DATA(nullptr);
  record->requestType = handler == 1 ? WndPlaySCreenShot::kRequestType : types[data[1] % types.size()];
  record->resultCode = kStartCodes[(data[0] / 3) % kStartCodes.size()];
  if (handler == 1) PointDownloadsNowhere(reply);
  record->response = reply;
  if (data[0] & 0x80) {
    // As the sender leaves it: the code, the message and the parsed result from the reply.
    HttpJsonRequest sender;
    try {
      record->resultCode = sender.ParseReply(record, reply);
    } catch (const std::exception&) {
      record->resultCode = -1;  // the sender's own catch
    }
  }
  switch (handler) {
    case 0: {
      SilentView view;
      CLoginUI login(view);
      int handled = 0;
      login.OperateServiceEvent(kMsgRequestResult, record, 0, &handled);
      break;
    }
    case 1: WndPlaySCreenShot::Instance()->OperateServiceEvent(record); break;
    default: PlayRequestAdapter::Instance()->OperateServiceEvent(record); break;
  }
  ReleaseRecord(record);
  return 0;
}

// The service's agreement messages, one page at a time; agreeing reports the
// shown ones back as read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"

struct AgreementMessage {
  int64_t messageId = 0;
  std::string title;
  std::string content;
};

class CheckUserProtocelUI : public WndBaseUI {
 public:
  CheckUserProtocelUI(HWND owner, std::vector<AgreementMessage> messages);

  // Request 74 to target, its reply is read by MessagesOf.
  static void Request(HWND target);
  static std::vector<AgreementMessage> MessagesOf(OPERATION_DATA* reply);
  // Shows the window modally over owner when the reply holds messages and returns once it has
  // closed (the window deletes itself); false when there was nothing to show.
  static bool ShowFor(HWND owner, OPERATION_DATA* reply);
  // Request 75 with the ids joined by ","; the reply goes to the main window. Nothing without ids.
  static bool SendRead(const std::vector<int64_t>& ids);

  void ShowMessagePage(size_t page);
  size_t CurrentPage() const { return page_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OnFinalMessage(HWND hwnd) override;

 private:
  std::vector<AgreementMessage> messages_;
  size_t page_ = 0;
};

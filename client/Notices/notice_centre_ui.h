// The message centre's window: the personal messages, the notices and the activities on three tabs,
// each with its unread count; a notice's or message's text stays text, its web addresses open only as
// web addresses.
#pragma once

#include "Module/WndBase/WndBaseUI.h"
#include "Notices/message_centre.h"

class NoticeUI : public WndBaseUI {
 public:
  NoticeUI(HWND owner, notices::MessageCentre& centre);
  void Notify(DuiLib::TNotifyUI& msg) override;
  void ShowKind(int kind);
  int Kind() const { return kind_; }

 private:
  void Fill();
  void AddRow(int kind, const std::string& title, const std::string& content, const std::string& when, bool unread);

  notices::MessageCentre& centre_;
  int kind_ = notices::kNotices;
};

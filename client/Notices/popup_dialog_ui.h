// The notices that pop up over the main window, one after another: title, text with its web addresses
// as links, "n / total", back and next; each shown notice is recorded and reported read.
#pragma once

#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/result_records.h"
#include "Notices/notice_record.h"

class CPopupDialogUI : public WndBaseUI {
 public:
  // record: where shown notices are kept (the signed-in user's by default).
  CPopupDialogUI(std::vector<SystemNoticeInfo> notices, HWND owner,
                 notices::NoticeRecord record = notices::NoticeRecord::ForCurrentUser());
  ~CPopupDialogUI() override;

  void Notify(DuiLib::TNotifyUI& msg) override;
  void ShowPage(int index);
  int Index() const { return index_; }

 private:
  void MarkNoticeRead(SystemNoticeInfo& notice);
  void MarkAllRead();

  HWND owner_;
  std::vector<SystemNoticeInfo> notices_;
  notices::NoticeRecord record_;
  int index_ = 0;
};

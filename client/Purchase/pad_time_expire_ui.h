// The reminder of pads that end soon: how many and in how many hours, their groups, and a renew
// button that hands the purchase page's query back to the opener.
#pragma once

#include <functional>
#include <string>

#include "Module/WndBase/WndBaseUI.h"
#include "Purchase/expire_reminder.h"

class PadTimeExpireUI : public WndBaseUI {
 public:
  using Done = std::function<void(bool renewed, const std::string& query)>;
  // settingsPath: the user's settings file ("" when no user folder is known).
  PadTimeExpireUI(HWND parent, purchase::ExpireReminderData data, std::string settingsPath, Done done);
  // Whether the reminder may show today under the service's limit of showings.
  static bool MayShow(const std::string& settingsPath, int limit);

  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void Build();
  void Finish(bool renewed);

  purchase::ExpireReminderData data_;
  std::string settingsPath_;
  std::string query_;
  Done done_;
};

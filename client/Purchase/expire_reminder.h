// The expiry reminder's rules: how often it may show (closes counted per local day in the user's
// settings file), and the purchase page's query its renew button hands over.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace purchase {

struct ExpireGroup {
  int count = 0;
  int goodsType = 0;
  int padBigType = 0;
  bool android = true;
  std::string padGrade;
  std::string name;
  std::string padCode;
};

struct ExpireReminderData {
  int padCount = 0;
  int hours = 0;
  std::vector<ExpireGroup> groups;
};

// Today's local date as "YYYYMMDD".
std::string TodayText();

// Whether the reminder may show: always without a settings file; else when the last close was on
// another day, or fewer closes than the limit were counted today.
bool ExpireReminderDue(const std::string& settingsPath, int limit, const std::string& today);
// A close of the reminder: today's date, and the closes of today counted on from 1 on a new day.
void RecordExpireReminderClosed(const std::string& settingsPath, const std::string& today);

// "&action=renew&origin=renewTips&..." from the group with the most pads (the first of equals; none
// with 0 pads); the pad code only when a single pad ends.
std::string RenewQuery(const ExpireReminderData& data);

}  // namespace purchase

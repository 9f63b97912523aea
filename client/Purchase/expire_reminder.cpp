/*
 * Counts the reminder's closes on the current day in an ini section, compares the count with a
 * limit, and builds the renew query. ExpireReminderDue reads the stored day and count, and
 * RecordExpireReminderClosed writes them back. Both compare days as text, so they need the day in
 * the form TodayText gives. RenewQuery touches no file and works from its argument alone.
 */
#include "Purchase/expire_reminder.h"

#include <cstdio>
#include <cwchar>

#include "Util/text_convert.h"
#include "win/ini.h"
#include "win/sync.h"

namespace purchase {
namespace {

constexpr wchar_t kSection[] = L"Expire";

std::wstring Read(const std::string& path, const wchar_t* key, const wchar_t* fallback) {
  // Room for 32 characters and the terminator; a longer ini value is cut.
  wchar_t buffer[33] = {0};
  GetPrivateProfileStringW(kSection, key, fallback, buffer, 33, ::Utf8ToWide(path).c_str());
  return buffer;
}

int ReadNumber(const std::string& path) {
  return static_cast<int>(std::wcstol(Read(path, L"Number", L"0").c_str(), nullptr, 10));
}

bool SameDay(const std::wstring& stored, const std::string& today) {
  const std::wstring wide = ::Utf8ToWide(today);
  // Equal lengths keep stored[i] within range in the loop below.
  if (stored.size() != wide.size()) return false;
  for (size_t i = 0; i < wide.size(); ++i)
    if (std::towlower(stored[i]) != std::towlower(wide[i])) return false;
  return true;
}

}  // namespace

std::string TodayText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%04u%02u%02u", now.wYear, now.wMonth, now.wDay);
  return text;
}

bool ExpireReminderDue(const std::string& settingsPath, int limit, const std::string& today) {
  if (settingsPath.empty()) return true;
  // Without a Time entry the fallback "00000000" matches no real date, so the reminder is due.
  if (!SameDay(Read(settingsPath, L"Time", L"00000000"), today)) return true;
  return ReadNumber(settingsPath) < limit;
}

void RecordExpireReminderClosed(const std::string& settingsPath, const std::string& today) {
  if (settingsPath.empty()) return;
  // A new day counts its closes from the start; counted on, a limit above 1 would hold for good.
  const int before = SameDay(Read(settingsPath, L"Time", L"00000000"), today) ? ReadNumber(settingsPath) : 0;
  const std::wstring file = ::Utf8ToWide(settingsPath);
  // The old count has to be read before this write: once Time holds today, yesterday's Number
  // would pass for today's.
  WritePrivateProfileStringW(kSection, L"Time", ::Utf8ToWide(today).c_str(), file.c_str());
  WritePrivateProfileStringW(kSection, L"Number", std::to_wstring(before + 1).c_str(), file.c_str());
}

std::string RenewQuery(const ExpireReminderData& data) {
  const ExpireGroup* chosen = nullptr;
  for (const ExpireGroup& g : data.groups)
    if (g.count > 0 && (!chosen || g.count > chosen->count)) chosen = &g;
  // With no group above 0 pads these defaults fill the query: padType ANDRIOD, goodsType 0, an
  // empty grade.
  const ExpireGroup none;
  const ExpireGroup& g = chosen ? *chosen : none;
  const std::string padCode = data.padCount > 1 ? std::string() : g.padCode;
  return "&action=renew&origin=renewTips&padType=" + std::string(g.android ? "ANDRIOD" : "IOS") +
         "&goodsType=" + std::to_string(g.goodsType) + "&padCode=" + padCode + "&padGrade=" + g.padGrade +
         "&padBigType=" + std::to_string(g.padBigType);
}

}  // namespace purchase

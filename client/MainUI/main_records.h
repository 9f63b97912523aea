// Records the main window keeps on disk and the query of the service's web
// pages it opens: the abnormal-device list, the daily expiry-reminder mark
// and the common web-page query.
#pragma once

#include <ctime>
#include <map>
#include <string>
#include <vector>

namespace mainui {

struct AbnormalDevice {
  std::string code;
  std::string name;
  std::string state;
  std::string timeLeft;
};

// The previous run's crash record, when there is one, is uploaded on the report pool (the upload
// may take its two minutes) and its files are removed; false when the request service is stopped.
bool ReportCrashFile();

// The process-wide abnormal-device list.
std::vector<AbnormalDevice>& AbnormalDevices();
// Loads the signed-in user's "CustomAbnormalDevicesData.json" in place of the list; a missing or broken file
// leaves it empty.
bool InitCustomAbnormalDevicesData();
bool SaveCustomAbnormalDevicesData();

// Writes today's date (local time, "%d%02d%02d") into the program folder's "config.ini",
// section "ExpireTime", when it differs; true when it was written.
bool MarkExpireRemind(std::time_t now);

// The device list's recent search texts, newest first, at most kSearchHistoryMax, kept in the
// user's "SearchHistory.json".
inline constexpr size_t kSearchHistoryMax = 10;
std::vector<std::string>& SearchHistory();
bool InitSearchHistory();
// Puts the text first (an earlier copy moves up) and saves the list; blank texts are not kept.
void AddSearchHistory(const std::string& text);
void ClearSearchHistory();

// The record of items the service reported as existing already (order deletion): the user's
// "<id>_NoShowRecord.txt" replaced by the list "[name,message]".
bool SaveExistRecord(const std::string& name, const std::string& message);

// "k=v&k=v..." of the common web-page parameters, the extra ones and "cliSign".
std::string MakeH5Query(const std::map<std::string, std::string>& extra);

}  // namespace mainui

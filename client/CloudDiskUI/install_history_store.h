// The completed transfers to pads, kept from one run to the next in the signed-in user's
// "disk_to_pad_list.txt": one JSON array of the reports that completed a task, oldest first.
#pragma once

#include <string>
#include <vector>

#include "Module/Upload/task_state_report.h"

namespace clouddisk {

// The file of the user signed in now; empty while nobody is. Asked again on every use, so a user who
// signs in later in the same run keeps a list of their own.
std::wstring InstallHistoryPath();

// Missing, unreadable or malformed files give no records; entries that are not objects or whose state is
// not "installed" are skipped.
std::vector<TaskStateReport> LoadInstallHistory(const std::wstring& path);
// The styled array's text, ended by a line end.
std::string InstallHistoryText(const std::vector<TaskStateReport>& records);
// Written whole through a temporary file; false when the path is empty or the write fails.
bool SaveInstallHistory(const std::wstring& path, const std::vector<TaskStateReport>& records);

}  // namespace clouddisk

// What a play window reads of its launch text: its own members and the
// process-wide play settings (DataManager) the text sets.
#pragma once

#include <cstdint>
#include <string>

struct PlayParams {
  std::string padCode;
  std::string padName;
  std::string padGrade;
  std::int64_t padId = 0;
  int wndRole = 0;  // "uType": 0 main window, 1 second window of a group
  bool showRecord = false;
  bool macroMode = false;
  int speedBindStatus = 0;
  int rebootStatus = 0;
  int netLimitTime = 5;
  std::int64_t startTime = 0;
  std::string hotkeyDevFront;
  std::string hotKeyDevNext;
  std::string controlList;    // JSON text for the play-session control
  std::string qualityConfig;  // JSON text
};

// Decodes the Base64 launch text and reads it; a text that is no JSON object
// leaves every value at its start. Sets the DataManager members, the logger's
// threshold ("log") and hands the control and quality lists to PlayControl.
PlayParams InitParams(const std::string& launchText);
// The same for the decoded JSON text.
PlayParams ReadPlayParams(const std::string& json);

// 0 shows debug lines, 1..3 that level, 4 and above nothing; negative keeps it.
void UpadeLogLevel(int level);

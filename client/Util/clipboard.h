// The clipboard: putting text on it and reading it back, and the history of
// texts the user copied or cut, each with a lock that keeps it from eviction.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>

#include "singleton.h"
#include "win/types.h"

namespace util {

class ClipBoard : public tovk::singleton<ClipBoard> {
 public:
  // Text of an entry -> its lock flag (0 unlocked, else locked).
  using Entries = std::unordered_map<std::string, int>;
  static constexpr size_t kHistoryLimit = 10;
  // Results of AddText and DeleteText.
  static constexpr int kDone = 0;
  static constexpr int kRefused = -1;

  // True when the clipboard took the text.
  bool SetClipboardText(const std::wstring& text);
  // The UTF-8 text as Unicode text, with the given owner; false when the
  // clipboard could not be opened, emptied or given the text.
  bool SetClipboardText(HWND owner, const std::string& utf8);
  std::wstring GetClipboardText();

  // History, kept in "copydata_new.json" of the data folder. A missing file
  // loads nothing; a broken one is logged and loads as empty.
  void ReadClipBoardData();
  // Replaces the file in one step; false (and logged) when it could not be written.
  bool WriteClipBoardData();
  // kDone when the history holds the text afterwards; kRefused when it was
  // full of locked entries and the text was dropped.
  int AddText(const std::string& utf8);
  // kDone when an unlocked entry was removed; kRefused for a locked or unknown text.
  int DeleteText(const std::string& utf8);
  // Sets the lock of an existing entry; an unknown text makes no entry.
  void SetLock(const std::string& utf8, bool locked);
  Entries GetData() const { return entries_; }
  // Windows that show the history hear of each text AddText puts in it (on the caller's thread);
  // the id returned takes the listener back.
  int ListenForNewText(std::function<void()> listener);
  void StopListening(int id);

 private:
  Entries entries_;
  std::map<int, std::function<void()>> listeners_;
  int nextListener_ = 0;
};

}  // namespace util

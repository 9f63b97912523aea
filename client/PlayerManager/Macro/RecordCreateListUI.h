// A row of the screen-record list: its name and length, and renaming,
// watching and deleting the record.
#pragma once

#include <functional>
#include <string>

#include "duilib/Control/UIList.h"

class RecordCreateListUI : public DuiLib::CListContainerElementUI {
 public:
  // Opens a record's video modally over the owner window.
  using VideoViewer = std::function<void(HWND owner, const std::string& videoPath)>;
  static void SetVideoViewer(VideoViewer viewer);

  RecordCreateListUI(HWND owner, DuiLib::CListUI* list, const std::string& entryFile);

  std::string GetEntryFile() const;

 private:
  bool OnButton(void* param);
  void Rename();
  void Look();
  void Delete();

  HWND owner_;
  DuiLib::CListUI* list_;
  std::string suffix_;
};

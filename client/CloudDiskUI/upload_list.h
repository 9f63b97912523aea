// The files on their way into the cloud disk: one row per item of the upload engine, with its
// progress and speed, a state button (pause, start, retry) and a delete button. Finished files go
// to the completed list.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "CloudDisk/upload_engine.h"
#include "CloudDiskUI/disk_ui.h"
#include "Module/WndBase/ContainerBase.h"

namespace clouddisk {

class CompletedListUI;

// States of a row's state button.
// States of a row's state button: a waiting row waits for the engine's one upload slot (its button
// shows the start picture once the user paused it there).
enum RowButton : int { kRowPaused = 1, kRowUploading = 2, kRowWaiting = 3, kRowFailed = 4 };

class UploadListUI : public ContainerBaseUI {
 public:
  UploadListUI(DuiLib::CPaintManagerUI* pm, HWND owner);
  void SetHosts(CompletedListUI* completed, ICloudDiskListUI* host) {
    completed_ = completed;
    host_ = host;
  }
  // The engine whose items this list shows (null: none); its items get their rows.
  void SetEngine(cloud::UploadEngine* engine);

  void InitPage();
  bool OnNotify(DuiLib::TNotifyUI& msg) override;
  bool HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void Suspend();
  void Reset();
  void ShowRecordState(int padCount);
  int GetRowCount() const;
  // Rows whose upload runs now: what the panel's badge counts.
  int RunningCount() const;

  // Opens the file dialog and queues the chosen files; false when nothing was queued.
  bool ChooseLocalFiles();
  // Deletes the rows whose check box is ticked, with their uploads; false when none was.
  bool DeleteSelected();

 private:
  DuiLib::CControlUI* FindRow(int64_t id) const;
  // Another row holds the engine's upload slot.
  bool Busy(const DuiLib::CControlUI* besides) const;
  void OnChecked(const cloud::UploadItem& item);
  int AddRow(const cloud::UploadItem& item);
  void SetRowButton(DuiLib::CControlUI* row, int state);
  void SetStatus(DuiLib::CControlUI* row, const std::wstring& text, bool active);
  void OnButton(DuiLib::CControlUI* button);
  void RemoveRow(DuiLib::CControlUI* row);
  void MoveRowToCompleted(int64_t id, const std::string& name);
  void ShowEmptyState();
  void Counted();
  bool AcceptClick(const std::wstring& fileId);

  cloud::UploadEngine* engine_ = nullptr;
  CompletedListUI* completed_ = nullptr;
  ICloudDiskListUI* host_ = nullptr;
  DuiLib::CContainerUI* list_ = nullptr;
  DuiLib::CTabLayoutUI* layout_ = nullptr;
  std::map<std::wstring, int64_t> lastClick_;
  bool stopped_ = false;
};

}  // namespace clouddisk

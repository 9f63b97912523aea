// The upload window's page of cloud-disk files: the user's files (filtered by type) with an option each,
// and the chosen files, handed to the window one file at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Module/WndBase/ContainerBase.h"
#include "win/types.h"

class IUCloudDiskPageUIObserver {
 public:
  virtual ~IUCloudDiskPageUIObserver() = default;
  virtual void OnCloudFilesChosen(bool autoInstall, const std::vector<std::wstring>& names,
                                  const std::string& fileId) = 0;
  virtual void OnCloudListRefresh() = 0;
};

struct CloudFileRecord {
  int64_t id = 0;
  std::wstring fileName;
  int64_t fileSize = 0;
  int64_t finishTime = 0;  // milliseconds
  std::string md5;
};

class UploadCloudDiskPageUI : public ContainerBase {
 public:
  UploadCloudDiskPageUI(DuiLib::CPaintManagerUI* pm, HWND window, IUCloudDiskPageUIObserver* observer);

  // Adds the records and shows those of the kind (0: all). A new page of the list keeps what was chosen;
  // a change of the filter (no new records) starts the choice again.
  void AppendAndShow(const std::vector<CloudFileRecord>& records, int kind);
  size_t RecordCount() const { return records_.size(); }

  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void ToggleRecord(bool select, size_t index);
  void RemoveChosen(const std::wstring& md5, bool untickShown);
  void SelectAll(bool select);
  void Refresh();
  void Upload();
  void ChooseKind(DuiLib::CControlUI* option);
  void ShowRows(int kind);
  bool IsChosen(const std::wstring& md5) const;
  void AddChosenRow(size_t index);
  DuiLib::CControlUI* MakeRow(const wchar_t* skin, size_t index);
  void UpdateCountLabel();
  void UpdateUploadButton();
  void UpdateSelectAll();
  void ShowTitle(const char* kindTextId);

  std::vector<CloudFileRecord> records_;
  DuiLib::CContainerUI* shown_ = nullptr;
  DuiLib::CContainerUI* chosen_ = nullptr;
  HWND window_;
  IUCloudDiskPageUIObserver* observer_;
  int kind_ = 0;
};

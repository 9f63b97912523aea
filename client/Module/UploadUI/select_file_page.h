// The upload window's page of local files: the files chosen in the open-file dialog as tiles after the
// add tile, the folder on the pad and the auto-install choice, handed to the window on upload.
#pragma once

#include <string>
#include <vector>

#include "Module/WndBase/ContainerBase.h"

class IUSelectFilePageUIObserver {
 public:
  virtual ~IUSelectFilePageUIObserver() = default;
  virtual void OnLocalFilesChosen(const std::vector<std::wstring>& files, const std::wstring& padFolder,
                                  bool autoInstall) = 0;
};

class SelectFilePageUI : public ContainerBase {
 public:
  static constexpr int kMaxTilesPerChoice = 50;
  static constexpr long long kMaxFileSize = 2147483648LL;  // 2 GiB, still accepted

  SelectFilePageUI(DuiLib::CPaintManagerUI* pm, IUSelectFilePageUIObserver* observer);

  void ChooseFiles();
  // A tile per path after the earlier ones, at most kMaxTilesPerChoice of them.
  void AddFiles(const std::vector<std::wstring>& paths);
  void StartUpload();

  void Notify(DuiLib::TNotifyUI& msg) override;

 private:
  void PutAddTile();
  void Tip(const char* id);

  DuiLib::CContainerUI* tiles_ = nullptr;
  IUSelectFilePageUIObserver* observer_;
};

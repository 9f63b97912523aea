// Starts, stops or uninstalls up to 10 chosen apps on every pad checked in
// the device list: the apps installed on the pads with a search, the chosen
// ones as removable name chips, and one request for all pads and apps.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "Module/WndBase/WndBaseUI.h"
#include "NetCore/api_models.h"

namespace DuiLib {
class CListUI;
class CContainerUI;
}  // namespace DuiLib

// The notice box with one OK button.
class BatchMsgBoxUI : public WndBaseUI {
 public:
  static constexpr int kLineWidth = 280;
  static constexpr int kLineHeight = 25;
  explicit BatchMsgBoxUI(HWND parent);
  static void ShowModalBox(HWND parent, const std::wstring& text, int width, int height);
  void Notify(DuiLib::TNotifyUI& msg) override;
};

class CBatchStartUI : public WndBaseUI {
 public:
  enum Mode { kStart = 0, kStop = 1, kUninstall = 2 };
  static constexpr size_t kMaxApps = 10;
  static constexpr int kChipRowWidth = 616;

  CBatchStartUI(HWND parent, int mode);
  const std::vector<std::pair<std::string, std::string>>& Selection() const { return selection_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;

 private:
  void Fill(const std::vector<InstallAppInfo>& apps, bool search);
  void Search();
  void ShowAll();
  void OnTicked(DuiLib::CControlUI* box);
  void AddChip(const std::string& name, const std::string& package);
  void RemoveApp(const std::string& package);
  void UpdateCount();
  void Submit();
  void Box(const std::wstring& text);

  int mode_;
  std::vector<InstallAppInfo> apps_;
  std::vector<std::pair<std::string, std::string>> selection_;  // app name, package
  DuiLib::CListUI* list_ = nullptr;
  DuiLib::CContainerUI* chips_ = nullptr;
  bool removing_ = false;
};

// The video page's chooser: the pad's own videos (from the service's log of files uploaded to it) and
// the user's cloud-disk videos; a cloud-disk video is first copied to the pad's video folder and the
// copy polled every two seconds until every pad's item has ended. Local files go through the upload
// window preset to the pad.
#pragma once

#include <string>

#include "Module/WndBase/WndBaseUI.h"

struct AddVideoResult {
  bool chosen = false;
  std::wstring fileName;
  std::wstring sizeText;
  std::wstring padPath;  // the full path on the pad
  std::wstring diskFileId;
};

namespace live {
// The pads' video folder as the transfer names it, below the pads' storage root.
inline constexpr const char* kPadVideoFolder = "/Movies/live";
inline constexpr const char* kPadStorageRoot = "/sdcard";
// Where a copied cloud-disk video lies on the pad: one form from the folder the transfer names.
std::wstring PadVideoPath(const std::wstring& fileName);
}  // namespace live

class AddVideoWnd : public WndBaseUI {
 public:
  static constexpr UINT_PTR kPollTimer = 334357;
  static constexpr UINT kPollMs = 2000;
  static constexpr int kRows = 100;

  AddVideoWnd(HWND parent, const std::string& padCode);

  const AddVideoResult& GetResult() const { return result_; }
  void Notify(DuiLib::TNotifyUI& msg) override;
  LRESULT HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OperateServiceEvent(OPERATION_DATA* record, bool& handled) override;
  bool UploadVideo();

 private:
  void ReqDevVideoList();
  void ReqDiskVideoList();
  void ReqTransferToPad();
  void ReqTransferLog();
  void Choose(DuiLib::CControlUI* option);
  void OnTransferLog(OPERATION_DATA* r);
  DuiLib::CControlUI* Row(const std::string& name, std::int64_t finishTime, std::int64_t size);
  void Notice(const std::wstring& text);

  std::string padCode_;
  AddVideoResult result_;
  std::string batchNo_;
};

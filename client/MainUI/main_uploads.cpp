// What ending the main window does to files still going up: the user is warned and they stop.
#include "CloudDiskUI/cloud_disk_panel.h"
#include "MainUI/MainUI.h"
#include "Module/UploadEntry/upload_entry.h"
#include "MsgBox/MsgBox.h"
#include "Util/window_messages.h"
#include "app/shell_texts.h"

namespace {

bool Confirm(HWND owner, const char* textId) {
  MsgBoxParams params;
  params.parent = owner;
  params.title = shell::Text("id_msg_title");
  params.text = shell::Text(textId);
  params.kind = 4;
  params.width = 300;
  params.height = 180;
  return ShowMsgBox(params);
}

}  // namespace

bool CMainUI::UploadsRunning() const {
  // An unfinished install counts as well, even when no file is going up.
  if (cloudDisk_ != nullptr && (cloudDisk_->IsUploading() || !cloudDisk_->IsInstallIdle())) return true;
  return padupload::UploadsPending();
}

bool CMainUI::UploadCheck() {
  if (!UploadsRunning()) return true;
  // False tells the caller not to go on; the uploads then continue untouched.
  if (!Confirm(m_hWnd, "id_text_exit_client_while_uploading")) return false;
  StopUploads();
  return true;
}

void CMainUI::StopUploads() {
  if (cloudDisk_ != nullptr) cloudDisk_->Shutdown();
  padupload::StopUploads();
}

void CMainUI::AskSignOut() {
  // Read once, before the box, so that the question asked and the action taken agree even if an
  // upload ends while the box is open.
  const bool uploading = UploadsRunning();
  if (!Confirm(m_hWnd, uploading ? "id_text_exit_client_while_uploading" : "id_msg_exit_login")) return;
  if (uploading) StopUploads();
  // Sent after the uploads have been told to stop; SendMessage returns only when the sign-out has
  // been handled.
  SendMessage(kMsgSignOut, 0, 0);
}

// The play window's side of key mapping: mapped keys become touches, the
// main client's mapping fills the key data and the editor, and the editor's
// keys go back to be saved.
#include <utility>

#include "playkit/KeySettings/key_cover_wnd.h"
#include "playkit/KeySettings/leave_editor_box.h"
#include "MsgBox/MsgTip.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/play_ui_wnd.h"
#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "Util/message_window.h"
#include "playkit/Util/play_services.h"
#include "playkit/Play/play_texts.h"

using namespace DuiLib;

namespace {

constexpr int kSaveToastMs = 2000;
constexpr int kToastWidth = 240, kToastHeight = 40;

void ToastOver(HWND over, const std::wstring& text, int ms) {
  RECT r{};
  ::GetWindowRect(over, &r);
  ShowToast(over, true, 0, text, kToastWidth, kToastHeight, ms, (r.left + r.right - kToastWidth) / 2,
            (r.top + r.bottom - kToastHeight) / 2);
}

}  // namespace

MappedKeyView PlayUIWnd::KeyView(POINT cursor) const {
  MappedKeyView view;
  view.mouseHeld = mouseHeld_;
  view.cursor = cursor;
  view.orientation = orientation_;
  view.noInput = IsNoInput();
  const int scale = const_cast<CPaintManagerUI&>(m_pm).GetDPIObj()->GetScale();
  view.dpiScale = scale > 0 ? scale / 100.0 : 1.0;
  if (!m_pVideo) return view;
  view.drawRect = m_pVideo->DrawRect();
  view.drawRotation = m_pVideo->DrawRotation();
  m_pVideo->lockFrameBuffer();
  view.frameWidth = m_pVideo->frameWidth();
  view.frameHeight = m_pVideo->frameHeight();
  m_pVideo->unlockFrameBuffer();
  return view;
}

void PlayUIWnd::HandleMappedKey(int vk, UINT message) {
  if (!m_pVideo) return;
  mappedKeys_.HandleMappedKey(vk, message, keyData_, KeyView(), *this);
}

bool PlayUIWnd::HandleMappedMouse(int uiEvent, POINT cursor) {
  if (!KeyMappingActive()) return false;
  // The keys held through the key-mapping path; the game-key setting of the file gates nothing here.
  const bool keysHeld = mappedKeys_.AnyHeld();
  switch (uiEvent) {
    case UIEVENT_MOUSEMOVE:
      if (!keysHeld) return false;
      if (mouseHeld_) mappedKeys_.SendHeldKeyTouches(keyData_, KeyView(cursor), *this);
      return true;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      mouseHeld_ = true;
      if (!keysHeld) return false;
      mappedKeys_.SendHeldKeyTouches(keyData_, KeyView(cursor), *this);
      return true;
    case UIEVENT_BUTTONUP:
      mouseHeld_ = false;
      // The keys' pointers stay down: no up while a mapped key is held.
      return keysHeld;
    default: return false;
  }
}

void PlayUIWnd::OnEditorRightClick() {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this] {
    if (keyCover_ && keyCover_->CoverVisible()) keyCover_->AddSingleKeyByHand(false);
  });
}

void PlayUIWnd::OnVideoRectChanged() {
  // After the paint that laid the video out.
  if (keyCover_) CMessageWindow::Instance()->PostTask(GetHWND(), [this] { RelayoutKeyCover(); });
}

void PlayUIWnd::ParkKeyEditor() {
  if (!keyCover_ || !keyCover_->CoverVisible()) return;
  keyCover_->ShowCover(false);
  ShowKeyEditor(false);
  keyEditorParked_ = true;
}

void PlayUIWnd::ResumeKeyEditor() {
  if (!keyEditorParked_) return;
  keyEditorParked_ = false;
  if (!keyCover_) return;
  keyCover_->ShowCover(true);
  ShowKeyEditor(true);
}

void PlayUIWnd::OpenKeySetting() {
  // A parked editor comes back with its edits rather than the mapping asked for again.
  if (keyEditorParked_) {
    ResumeKeyEditor();
    return;
  }
  if (keyCover_ && keyCover_->CoverVisible()) {
    LeaveKeyEditor();
    return;
  }
  // The editor lies where the more bar would: the list goes.
  HideMoreBar();
  keyEditorWanted_ = true;
  AskKeyMapping();
}

void PlayUIWnd::LeaveKeyEditor() {
  if (MayLeaveKeyEditor(false)) CloseKeyEditor();
}

bool PlayUIWnd::MayLeaveKeyEditor(bool closingWindow) {
  ResumeKeyEditor();  // parked edits are asked about like shown ones
  if (!keyCover_ || !keyCover_->CoverVisible() || !keyCover_->HasChanges()) return true;
  const HWND self = GetHWND();
  const LeaveEditorChoice choice = AskLeaveKeyEditor(self);
  // The window or its editor may have gone while the box was up.
  if (!::IsWindow(self)) return false;
  if (!keyCover_ || !keyCover_->CoverVisible()) return true;
  if (choice == LeaveEditorChoice::Discard) return true;
  // The editor closes once the main client reports the save; clashing keys are not saved.
  if (choice == LeaveEditorChoice::Save && keyCover_->CheckSaveState()) {
    closeAfterKeysSaved_ = closingWindow;
    SaveEditedKeys(keyCover_->EditedKeysJson());
  }
  return false;
}

void PlayUIWnd::CloseKeyEditor() {
  if (!keyCover_ || !keyCover_->CoverVisible()) return;
  keyCover_->EndEditing();
  ShowKeyEditor(false);
}

void PlayUIWnd::LiftMappedKeys() { mappedKeys_.ReleaseAll(KeyView(), *this); }

void PlayUIWnd::AskKeyMapping() {
  const int padId = static_cast<int>(params_.padId & 0xFFFFFFFF);
  calls_.ListKeyMapping(padId);
}

void PlayUIWnd::ListKeyMapping(const std::string& json) {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, json] { ApplyKeyMapping(json); });
}

void PlayUIWnd::SaveKeyMapping(int result) {
  CMessageWindow::Instance()->PostTask(GetHWND(), [this, result] { ApplyKeyMappingSaved(result); });
}

void PlayUIWnd::ApplyKeyMapping(const std::string& json) {
  keyEditorParked_ = false;  // the mapping that arrived replaces parked edits
  if (!keyCover_) {
    KeyCoverWnd::Host host;
    host.save = [this](const std::string& keys) { SaveEditedKeys(keys); };
    host.report = [this](const std::string& keyword, const std::string& params) {
      RaiseReport(keyword.c_str(), params);
    };
    host.toast = [this](const std::wstring& text, int ms) {
      if (keyCover_) ToastOver(keyCover_->GetHWND(), text, ms);
    };
    host.gone = [this] {
      keyCover_ = nullptr;
      keyEditorParked_ = false;
    };
    keyCover_ = new KeyCoverWnd(GetHWND(), &keyData_, orientation_, std::move(host));
  } else {
    keyCover_->EndEditing();
  }
  // The mapping that arrived replaces the one held; touches of held keys are lifted first.
  LiftMappedKeys();
  keyData_.ClearKeys();
  keyCover_->SetCoverControl(fullScreen_, m_pVideo ? static_cast<CControlUI*>(m_pVideo) : webrect_);
  keyCover_->InitCloudKeys(json);
  keyCover_->RecordLayout();
  keyCover_->MarkUnchanged();
  if (keyEditorWanted_) {
    HideMoreBar();
    keyCover_->ShowCover(true);
  }
  ShowKeyEditor(keyEditorWanted_);
  keyEditorWanted_ = false;
}

void PlayUIWnd::ShowKeyEditor(bool shown) {
  // Under the editor the video is dimmed and takes no touches.
  if (!m_pVideo) return;
  m_pVideo->editorOpen = shown;
  m_pVideo->Invalidate();
}

void PlayUIWnd::SwitchKeyMapping() {
  LiftMappedKeys();  // no touch stays down on the pad whichever way the mapping turns
  keyMappingOn_ = !keyMappingOn_;
  PLOG_I("key mapping %s", keyMappingOn_ ? "on" : "off");
  ShowOperationMode();
  // Keys work at once: the pad's mapping is asked for when none is held.
  if (keyMappingOn_ && keyData_.Keys().empty()) AskKeyMapping();
}

void PlayUIWnd::ToggleOperationMode() {
  SwitchKeyMapping();
  ReportKeyboardState();
  // The group's handler hears of the mode button as the script-mode switch.
  if (PlayWndHandler* group = calls_.SyncInSyncMode())
    group->OnSendScriptMode(kOperationModeFromButton, "", "mode-script");
}

void PlayUIWnd::ShowOperationMode() {
  CControlUI* button = m_pm.FindControl(_T("btn_mode"));
  if (!button) return;
  button->SetBkImage(keyMappingOn_ ? _T("file='PlayUI/img/keySetting/keysingle.png' dest='4,4,28,28'")
                                   : _T("file='PlayUI/img/keySetting/keysingle-d.png' dest='4,4,28,28'"));
  button->SetToolTip(playkit::PlayText(keyMappingOn_ ? L"id_text_key_mode_on" : L"id_text_key_mode_off").c_str());
}

void PlayUIWnd::SaveEditedKeys(const std::string& json) {
  savingKeysJson_ = json;
  if (calls_.Single() || calls_.Sync())
    calls_.SaveKeyMapping(json);
  else
    PLOG_W("%s key mapping has nowhere to be saved", params_.padCode.c_str());
}

void PlayUIWnd::ApplyKeyMappingSaved(int result) {
  // A failed save is shown by the main client; the editor (and the window) stays open.
  const bool close = std::exchange(closeAfterKeysSaved_, false);
  if (result != 0 || !keyCover_) return;
  keyCover_->EndEditing();
  ShowKeyEditor(false);
  // What was saved is the mapping in force.
  LiftMappedKeys();
  keyData_.ClearKeys();
  for (const KeyEntry& e : ReadKeyMappingJson(savingKeysJson_))
    if (!keyData_.Keys().count(e.key)) keyData_.AddEntry(e);
  if (close) {
    CloseByUser();
    return;
  }
  ToastOver(GetHWND(), playkit::PlayText(L"id_text_save_success"), kSaveToastMs);
}

void PlayUIWnd::HideKeyHint() {
  if (keyCover_) keyCover_->HideKeyHint();
}

void PlayUIWnd::RelayoutKeyCover() {
  if (!keyCover_) return;
  keyCover_->SetCoverControl(fullScreen_, m_pVideo ? static_cast<CControlUI*>(m_pVideo) : webrect_);
  keyCover_->Relayout(orientation_);
}

void PlayUIWnd::CloseKeyMapping() {
  // The cover (with its key windows) deletes itself and lets go of keyCover_.
  if (keyCover_) ::DestroyWindow(keyCover_->GetHWND());
  keyCover_ = nullptr;
  keyEditorParked_ = false;
}

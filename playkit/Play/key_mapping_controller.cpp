#include "playkit/Play/key_mapping_controller.h"

#include <utility>

#include "MsgBox/MsgTip.h"
#include "PlaySyncApi.h"
#include "Util/message_window.h"
#include "playkit/KeySettings/key_cover_wnd.h"
#include "playkit/KeySettings/leave_editor_box.h"
#include "playkit/Play/VideoImage/video_host.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Play/handler_calls.h"
#include "playkit/Play/play_params.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Util/play_services.h"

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

KeyMappingController::KeyMappingController(CPaintManagerUI& pm, const PlayParams& params, HandlerCalls& calls,
                                           VideoHost& window, Host host)
    : pm_(pm), params_(params), calls_(calls), window_(window), host_(std::move(host)) {}

void KeyMappingController::LoadPad(const std::string& padCode) { keyData_.Init(padCode); }

bool KeyMappingController::Active() const { return on_ && host_.video(); }

void KeyMappingController::ReportKeyboardState() {
  host_.report("padkeyboard_report", on_ ? "{\"keyboard\":\"on\"}" : "{\"keyboard\":\"off\"}");
}

MappedKeyView KeyMappingController::View(POINT cursor) const {
  MappedKeyView view;
  view.mouseHeld = mouseHeld_;
  view.cursor = cursor;
  view.orientation = window_.Orientation();
  view.noInput = window_.IsNoInput();
  const int scale = pm_.GetDPIObj()->GetScale();
  view.dpiScale = scale > 0 ? scale / 100.0 : 1.0;
  CVideoImageUI* video = host_.video();
  if (!video) return view;
  view.drawRect = video->DrawRect();
  view.drawRotation = video->DrawRotation();
  video->lockFrameBuffer();
  view.frameWidth = video->frameWidth();
  view.frameHeight = video->frameHeight();
  video->unlockFrameBuffer();
  return view;
}

void KeyMappingController::HandleKey(int vk, UINT message) {
  if (!host_.video()) return;
  mappedKeys_.HandleMappedKey(vk, message, keyData_, View(), window_);
}

bool KeyMappingController::HandleMouse(int uiEvent, POINT cursor) {
  if (!Active()) return false;
  // The keys held through the key-mapping path; the game-key setting of the file gates nothing here.
  const bool keysHeld = mappedKeys_.AnyHeld();
  switch (uiEvent) {
    case UIEVENT_MOUSEMOVE:
      if (!keysHeld) return false;
      if (mouseHeld_) mappedKeys_.SendHeldKeyTouches(keyData_, View(cursor), window_);
      return true;
    case UIEVENT_BUTTONDOWN:
    case UIEVENT_DBLCLICK:
      mouseHeld_ = true;
      if (!keysHeld) return false;
      mappedKeys_.SendHeldKeyTouches(keyData_, View(cursor), window_);
      return true;
    case UIEVENT_BUTTONUP:
      mouseHeld_ = false;
      // The keys' pointers stay down: no up while a mapped key is held.
      return keysHeld;
    default: return false;
  }
}

void KeyMappingController::LiftHeldKeys() { mappedKeys_.ReleaseAll(View(), window_); }

void KeyMappingController::AddKeyByRightClick() {
  if (cover_ && cover_->CoverVisible()) cover_->AddSingleKeyByHand(false);
}

void KeyMappingController::ParkEditor() {
  if (!cover_ || !cover_->CoverVisible()) return;
  cover_->ShowCover(false);
  ShowEditor(false);
  editorParked_ = true;
}

void KeyMappingController::ResumeEditor() {
  if (!editorParked_) return;
  editorParked_ = false;
  if (!cover_) return;
  cover_->ShowCover(true);
  ShowEditor(true);
}

void KeyMappingController::OpenSetting() {
  // A parked editor comes back with its edits rather than the mapping asked for again.
  if (editorParked_) {
    ResumeEditor();
    return;
  }
  if (cover_ && cover_->CoverVisible()) {
    LeaveEditor();
    return;
  }
  // The editor lies where the more bar would: the list goes.
  host_.hideMoreBar();
  editorWanted_ = true;
  AskMapping();
}

void KeyMappingController::LeaveEditor() {
  if (MayLeaveEditor(false)) CloseEditor();
}

bool KeyMappingController::MayLeaveEditor(bool closingWindow) {
  ResumeEditor();  // parked edits are asked about like shown ones
  if (!cover_ || !cover_->CoverVisible() || !cover_->HasChanges()) return true;
  const HWND self = window_.VideoHwnd();
  const LeaveEditorChoice choice = AskLeaveKeyEditor(self);
  // The window or its editor may have gone while the box was up.
  if (!::IsWindow(self)) return false;
  if (!cover_ || !cover_->CoverVisible()) return true;
  if (choice == LeaveEditorChoice::Discard) return true;
  // The editor closes once the main client reports the save; clashing keys are not saved.
  if (choice == LeaveEditorChoice::Save && cover_->CheckSaveState()) {
    closeAfterKeysSaved_ = closingWindow;
    SaveEditedKeys(cover_->EditedKeysJson());
  }
  return false;
}

void KeyMappingController::CloseEditor() {
  if (!cover_ || !cover_->CoverVisible()) return;
  cover_->EndEditing();
  ShowEditor(false);
}

void KeyMappingController::AskMapping() {
  const int padId = static_cast<int>(params_.padId & 0xFFFFFFFF);
  calls_.ListKeyMapping(padId);
}

void KeyMappingController::ApplyMapping(const std::string& json) {
  editorParked_ = false;  // the mapping that arrived replaces parked edits
  if (!cover_) {
    KeyCoverWnd::Host host;
    host.save = [this](const std::string& keys) { SaveEditedKeys(keys); };
    host.report = [this](const std::string& keyword, const std::string& params) {
      host_.report(keyword.c_str(), params);
    };
    host.toast = [this](const std::wstring& text, int ms) {
      if (cover_) ToastOver(cover_->GetHWND(), text, ms);
    };
    host.gone = [this] {
      cover_ = nullptr;
      editorParked_ = false;
    };
    cover_ = new KeyCoverWnd(window_.VideoHwnd(), &keyData_, window_.Orientation(), std::move(host));
  } else {
    cover_->EndEditing();
  }
  // The mapping that arrived replaces the one held; touches of held keys are lifted first.
  LiftHeldKeys();
  keyData_.ClearKeys();
  cover_->SetCoverControl(window_.IsFullScreen(), host_.coverControl());
  cover_->InitCloudKeys(json);
  cover_->RecordLayout();
  cover_->MarkUnchanged();
  if (editorWanted_) {
    host_.hideMoreBar();
    cover_->ShowCover(true);
  }
  ShowEditor(editorWanted_);
  editorWanted_ = false;
}

void KeyMappingController::ShowEditor(bool shown) {
  // Under the editor the video is dimmed and takes no touches.
  CVideoImageUI* video = host_.video();
  if (!video) return;
  video->editorOpen = shown;
  video->Invalidate();
}

void KeyMappingController::Switch() {
  LiftHeldKeys();  // no touch stays down on the pad whichever way the mapping turns
  on_ = !on_;
  PLOG_I("key mapping %s", on_ ? "on" : "off");
  ShowMode();
  // Keys work at once: the pad's mapping is asked for when none is held.
  if (on_ && keyData_.Keys().empty()) AskMapping();
}

void KeyMappingController::ToggleMode() {
  Switch();
  ReportKeyboardState();
  // The group's handler hears of the mode button as the script-mode switch.
  if (PlayWndHandler* group = calls_.SyncInSyncMode())
    group->OnSendScriptMode(kOperationModeFromButton, "", "mode-script");
}

void KeyMappingController::ShowMode() {
  CControlUI* button = pm_.FindControl(_T("btn_mode"));
  if (!button) return;
  button->SetBkImage(on_ ? _T("file='PlayUI/img/keySetting/keysingle.png' dest='4,4,28,28'")
                         : _T("file='PlayUI/img/keySetting/keysingle-d.png' dest='4,4,28,28'"));
  button->SetToolTip(playkit::PlayText(on_ ? L"id_text_key_mode_on" : L"id_text_key_mode_off").c_str());
}

void KeyMappingController::SaveEditedKeys(const std::string& json) {
  savingKeysJson_ = json;
  if (calls_.Single() || calls_.Sync())
    calls_.SaveKeyMapping(json);
  else
    PLOG_W("%s key mapping has nowhere to be saved", params_.padCode.c_str());
}

void KeyMappingController::ApplySaved(int result) {
  // A failed save is shown by the main client; the editor (and the window) stays open.
  const bool close = std::exchange(closeAfterKeysSaved_, false);
  if (result != 0 || !cover_) return;
  cover_->EndEditing();
  ShowEditor(false);
  // What was saved is the mapping in force.
  LiftHeldKeys();
  keyData_.ClearKeys();
  for (const KeyEntry& e : ReadKeyMappingJson(savingKeysJson_))
    if (!keyData_.Keys().count(e.key)) keyData_.AddEntry(e);
  if (close) {
    host_.closeByUser();
    return;
  }
  ToastOver(window_.VideoHwnd(), playkit::PlayText(L"id_text_save_success"), kSaveToastMs);
}

bool KeyMappingController::CoverVisible() const { return cover_ && cover_->CoverVisible(); }

void KeyMappingController::HideHint() {
  if (cover_) cover_->HideKeyHint();
}

void KeyMappingController::RelayoutCover() {
  if (!cover_) return;
  cover_->SetCoverControl(window_.IsFullScreen(), host_.coverControl());
  cover_->Relayout(window_.Orientation());
}

void KeyMappingController::CloseCover() {
  // The cover (with its key windows) deletes itself and lets go of cover_.
  if (cover_) ::DestroyWindow(cover_->GetHWND());
  cover_ = nullptr;
  editorParked_ = false;
}

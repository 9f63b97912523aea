/*
 * Routes each window event to at most one of two handlers, chosen anew at each call from the
 * current sync mode and the handlers set. One group of calls tries Single() and then Sync();
 * ReqPadInfo, AudioInput, CameraInput and ReqSshInfo try SyncInSyncMode() and then single_. Both
 * orders agree while the handler for the current mode is set, and can differ when it is not. A
 * call that finds no handler is dropped silently.
 */
#include "playkit/Play/handler_calls.h"

#include "PlaySingleApi.h"
#include "PlaySyncApi.h"
#include "playkit/Play/play_settings.h"

namespace {
bool SyncMode() { return DataManager::Instance()->syncMode.load(); }
}  // namespace

PlaySingleHandler* HandlerCalls::Single() const { return single_ && !SyncMode() ? single_ : nullptr; }
// With sync mode off and no single handler set, this still returns sync_; with sync mode on it
// returns sync_ even if a single handler exists.
PlayWndHandler* HandlerCalls::Sync() const { return Single() ? nullptr : sync_; }
PlayWndHandler* HandlerCalls::SyncInSyncMode() const { return SyncMode() ? sync_ : nullptr; }

void HandlerCalls::WndCreate(HWND hwnd) {
  // Only the single handler hears of this; in sync mode nothing is sent.
  if (PlaySingleHandler* h = Single()) h->OnWndCreate(hwnd, padCode_);
}

void HandlerCalls::WndDestroy() {
  if (PlaySingleHandler* h = Single()) h->OnWndDestory();
}

void HandlerCalls::GetNextPad() {
  if (PlaySingleHandler* h = Single())
    h->OnGetNextPad();
  else if (PlayWndHandler* s = Sync())
    s->OnGetNextPad(padCode_.c_str());
}

void HandlerCalls::GatherPlayInfo(const char* status, const std::string& padType) {
  if (PlaySingleHandler* h = Single())
    h->OnGatherPlayInfo(status, padType);
  else if (PlayWndHandler* s = Sync())
    s->OnGatherPlayInfo(padCode_.c_str(), status, padType.c_str());
}

void HandlerCalls::ScreenDirectState(int direction) {
  if (PlaySingleHandler* h = Single())
    h->OnRecvScreenDirectState(direction);
  else if (PlayWndHandler* s = Sync())
    s->OnRecvScreenDirectState(padCode_.c_str(), direction);
}

void HandlerCalls::RightBarState(bool shown) {
  if (PlaySingleHandler* h = Single())
    h->OnRecvRightBarState(shown ? 1 : 0);
  else if (PlayWndHandler* s = Sync())
    s->OnRecvRightBarState(padCode_.c_str(), shown);
}

void HandlerCalls::Report(const std::string& keyword, const std::string& params) {
  if (PlaySingleHandler* h = Single())
    h->OnSendReport(keyword, params);
  else if (PlayWndHandler* s = Sync())
    s->OnSendReport(keyword.c_str(), params.c_str());
}

void HandlerCalls::ListKeyMapping(int padId) {
  if (PlaySingleHandler* h = Single())
    h->OnSendListKeyMapping(padId);
  else if (PlayWndHandler* s = Sync())
    s->OnSendListKeyMapping(padCode_.c_str(), padId);
}

void HandlerCalls::SaveKeyMapping(const std::string& json) {
  if (PlaySingleHandler* h = Single())
    h->OnSendSaveKeyMapping(json);
  else if (PlayWndHandler* s = Sync())
    s->OnSendSaveKeyMapping(padCode_.c_str(), json);
}

void HandlerCalls::ReqPadInfo() {
  // With sync mode on but no multi-window handler, this falls back to single_, where GetNextPad
  // would call nobody. With sync mode off and only sync_ set it is the other way round: nothing is
  // sent here.
  if (PlayWndHandler* s = SyncInSyncMode())
    s->OnSendReqGetPadInfo(padCode_.c_str(), true);
  else if (single_)
    single_->OnSendReqGetPadInfo(true);
}

void HandlerCalls::AudioInput(int type, int state) {
  if (PlayWndHandler* s = SyncInSyncMode())
    s->OnSendSensorAudioInput(padCode_.c_str(), type, state);
  else if (single_)
    single_->OnSendSensorAudioInput(type, state);
}

void HandlerCalls::CameraInput(int type, int state, int width, int height) {
  if (PlayWndHandler* s = SyncInSyncMode())
    s->OnSendSensorCameraInput(padCode_.c_str(), type, state, width, height);
  else if (single_)
    single_->OnSendSensorCameraInput(type, state, width, height);
}

void HandlerCalls::ReqSshInfo() {
  if (PlayWndHandler* s = SyncInSyncMode())
    s->OnReqSSHInfo(padCode_.c_str());
  else if (single_)
    single_->OnReqSSHInfo();
}

void HandlerCalls::WindowSizeToast(bool shown) {
  if (PlaySingleHandler* h = Single())
    h->OnShowSyncWindowSizeToast(shown ? 1 : 0);
  else if (PlayWndHandler* s = Sync())
    s->OnShowSyncWindowSizeToast(padCode_.c_str(), shown);
}

void HandlerCalls::DeepRebootResult(const std::string& text) {
  // There is no multi-window branch, so in sync mode the result is dropped.
  if (PlaySingleHandler* h = Single()) h->OnSendDeepRebootResult(text);
}

void HandlerCalls::GetIosAd(int direction) {
  // Dropped in sync mode as well, so no advert is requested then.
  if (PlaySingleHandler* h = Single()) h->OnSendGetIOSAD(direction);
}

/*
 * Runs the on-screen key editor: a button panel along the top of the video, with a separate popup
 * window for each single key and for the one cross key. Stored entries enter through
 * InitCloudKeys, which turns per mille of coverRect_ into screen pixels; EditedKeys turns them
 * back. SetCoverControl has to fill coverRect_ before keys are placed, as both conversions depend
 * on it and on orientation_. CheckSaveState marks labels used twice and decides whether saving is
 * possible. Key windows point back to the cover, so they are detached before it goes or they are
 * closed.
 */
#include "playkit/KeySettings/key_cover_wnd.h"

#include <algorithm>
#include <cstdlib>
#include <tuple>
#include <mutex>

#include "playkit/KeySettings/key_geometry.h"
#include "playkit/Play/play_texts.h"
#include "playkit/Play/VideoImage/video_image_ui.h"
#include "playkit/Util/play_services.h"

using namespace DuiLib;

namespace {

// Full side before DPI scaling. KeyMargin scales half of it, so at 150 percent the margin is 30
// and the window 60 pixels wide.
constexpr int kSingleKeySize = 40;
constexpr int kPanelHeight = 60;  // the buttons and the hint line
constexpr wchar_t kClashToast[] = L"键位与键位冲突，请修改";
constexpr int kClashToastMs = 1500;
const wchar_t kSingleImage[] = L"file='PlayUI/img/keySetting/keysingle.png' dest='0,4,24,28'";
const wchar_t kSingleImageOff[] = L"file='PlayUI/img/keySetting/keysingle-d.png' dest='0,4,24,28'";
const wchar_t kCrossImage[] = L"file='PlayUI/img/keySetting/keycross.png' dest='0,4,24,28'";
const wchar_t kCrossImageOff[] = L"file='PlayUI/img/keySetting/keycross-d.png' dest='0,4,24,28'";

// Cross fields and the direction each stands for.
constexpr int kFieldDirection[CVlayCrossExUI::kFieldCount] = {kDirUp, kDirLeft, kDirDown, kDirRight};
// The default key of each field: W, A, S, D.
constexpr int kFieldDefaultKey[CVlayCrossExUI::kFieldCount] = {87, 65, 83, 68};

// Any value that is not up, left or down ends as right, so an unknown stored direction still gets
// a field.
CVlayCrossExUI::Field FieldOfDirection(int direction) {
  switch (direction) {
    case kDirUp: return CVlayCrossExUI::kUp;
    case kDirLeft: return CVlayCrossExUI::kLeft;
    case kDirDown: return CVlayCrossExUI::kDown;
    default: return CVlayCrossExUI::kRight;
  }
}

// True only when the letter matches its own direction: "W" for up counts, "W" for left does not.
bool DefaultLetter(const std::string& label, int direction) {
  return (label == "W" && direction == kDirUp) || (label == "A" && direction == kDirLeft) ||
         (label == "S" && direction == kDirDown) || (label == "D" && direction == kDirRight);
}

// Accepts null and windows not yet created, so callers pass crossWnd_ unchecked. Showing does not
// activate, which leaves the keyboard focus where it was.
void ShowKeyWnd(CWindowWnd* wnd, bool show) {
  if (wnd && wnd->GetHWND()) ::ShowWindow(wnd->GetHWND(), show ? SW_SHOWNOACTIVATE : SW_HIDE);
}

}  // namespace

// The size given here is provisional: PlaceCover later stretches the panel to the video's width.
KeyCoverWnd::KeyCoverWnd(HWND parent, KeyDataManager* keyData, int orientation, Host host)
    : parent_(parent), keyData_(keyData), host_(std::move(host)), orientation_(orientation) {
  // The key windows' skins name the library's controls.
  static std::once_flag registered;
  // Once per process, however many covers are opened.
  std::call_once(registered, RegisterKeyWidgets);
  Create(parent, _T("KeyCoverWnd"), WS_POPUP, WS_EX_TOOLWINDOW, 0, 0, 424, kPanelHeight);
}

void KeyCoverWnd::InitWindow() { UpdateAddSingleButton(); }

// Last call the window gets. The object deletes itself, so it must live on the heap, and nothing
// may touch a member after the delete; the base handler therefore runs before it.
void KeyCoverWnd::OnFinalMessage(HWND hwnd) {
  // Key windows that outlive the cover no longer call it.
  for (SingleKeyWnd* w : singleWnds_) w->DetachCover();
  if (crossWnd_) crossWnd_->DetachCover();
  singleWnds_.clear();
  crossWnd_ = nullptr;
  if (hint_ && hint_->GetHWND()) ::DestroyWindow(hint_->GetHWND());
  hint_.reset();
  if (host_.gone) host_.gone();
  WindowImplBase::OnFinalMessage(hwnd);
  delete this;
}

void KeyCoverWnd::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == _T("btn_add_single")) {
      AddSingleKeyByHand(true);
      return;
    }
    if (name == _T("btn_add_cross")) {
      AddCrossKeyByHand();
      return;
    }
    if (name == _T("btn_save")) {
      // The clash check comes first, so marks and the save button are refreshed even when there is
      // no save callback. With a clash nothing is handed to the host.
      if (CheckSaveState() && host_.save) host_.save(EditedKeysJson());
      return;
    }
  }
  WindowImplBase::Notify(msg);
}

void KeyCoverWnd::InitCloudKeys(const std::string& json) {
  if (!keyData_) return;
  // A cross key is stored as one entry per direction. Point 0 holds the size in y, point 1 the
  // centre, and point 2 the layout orientation in x and the direction in y, the same layout
  // EditedKeys writes.
  for (const KeyEntry& e : ReadKeyMappingJson(json)) {
    // The first entry of a key code stays.
    if (keyData_->Keys().count(e.key)) continue;
    keyData_->AddEntry(e);
    if (e.type == kSingleKeyType)
      AddSingleKeyFromData(e.key, e.coordinates[0].x, e.coordinates[0].y);
    else
      AddCrossKeyFromData(e.key, e.key, e.coordinates[0].y, e.coordinates[2].y, e.coordinates[2].x, e.coordinates[1].x,
                          e.coordinates[1].y);
  }
}

// Coordinates of the control are relative to the parent's client area and are shifted to the
// screen here. A null control keeps the previous rectangle and does not move the panel.
void KeyCoverWnd::SetCoverControl(bool fullScreen, CControlUI* control) {
  fullScreen_ = fullScreen;
  coverControl_ = control;
  if (!control) {
    PLOG_W("control is empty");
    return;
  }
  // The video's drawn area, where its touches land; any other control whole.
  auto* video = static_cast<CVideoImageUI*>(control->GetInterface(L"VideoImageUI"));
  const RECT pos = video ? video->DrawRect() : control->GetPos();
  POINT origin{0, 0};
  ::ClientToScreen(parent_, &origin);
  coverRect_ = RECT{origin.x + pos.left, origin.y + pos.top, origin.x + pos.right, origin.y + pos.bottom};
  PlaceCover();
}

void KeyCoverWnd::PlaceCover() {
  // The panel lies along the top of the video; the keys over the rest of it.
  ::MoveWindow(m_hWnd, coverRect_.left, coverRect_.top, coverRect_.right - coverRect_.left, kPanelHeight, FALSE);
}

// In full screen with orientation 0 the area is a centred 9:16 column. On a 1920 by 1080 cover the
// width is 1080 * 9 / 16 = 607 and the left edge 656, so it spans 656 to 1263. Otherwise it is the
// whole cover.
RECT KeyCoverWnd::MoveArea() const {
  if (fullScreen_ && orientation_ == 0) {
    const int h = coverRect_.bottom - coverRect_.top, w = h * 9 / 16;
    const int left = coverRect_.left + (coverRect_.right - coverRect_.left - w) / 2;
    return RECT{left, coverRect_.top, left + w, coverRect_.bottom};
  }
  return coverRect_;
}

int KeyCoverWnd::KeyMargin() { return m_pm.GetDPIObj()->Scale(kSingleKeySize / 2); }

// Keeps the area the keys were last laid out in; Relayout needs it as the starting rectangle, so
// it has to be recorded before the first relayout.
void KeyCoverWnd::RecordLayout() {
  videoRect_ = MoveArea();
  fullScreenAtLayout_ = fullScreen_;
}

// Moves every key from the recorded area to the current one. The new orientation is stored before
// MoveArea is called because the result depends on it, and the recorded area is replaced only
// after all keys have moved.
void KeyCoverWnd::Relayout(int newOrientation) {
  const bool turned = newOrientation != orientation_;
  orientation_ = newOrientation;
  const RECT now = MoveArea();
  auto move = [&](KeyWndBase* w) {
    // From where the key stands now: one the user dragged or added since the last layout keeps its place.
    const RECT r = w->ScreenRect();
    const POINT centre{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    w->MoveCentreTo(RelayoutCentre(centre, videoRect_, now, turned, newOrientation));
  };
  for (SingleKeyWnd* w : singleWnds_) move(w);
  if (crossWnd_) {
    move(crossWnd_);
    if (turned && crossWnd_->Widget()) crossWnd_->Widget()->coverOrientation = newOrientation;
  }
  RecordLayout();
}

// Returns null without key data, at the limit of single keys, or when the window can't be created.
// The window joins the list only after it exists, so the list holds no half-made keys.
SingleKeyWnd* KeyCoverWnd::AddSingleKeyFromData(int vk, int x, int y) {
  if (!keyData_ || static_cast<int>(singleWnds_.size()) >= kMaxSingleKeys) return nullptr;
  const int m = KeyMargin();
  const POINT topLeft = PlaceAround(PerMilleToScreen({x, y}, coverRect_, orientation_), m, coverRect_);
  auto* wnd = new SingleKeyWnd(this);
  if (!wnd->Create(m_hWnd, _T("SingleKeyWnd"), WS_POPUP, WS_EX_TOOLWINDOW, topLeft.x, topLeft.y, 2 * m, 2 * m)) {
    delete wnd;
    return nullptr;
  }
  ::MoveWindow(wnd->GetHWND(), topLeft.x, topLeft.y, 2 * m, 2 * m, FALSE);  // over the skin's size
  wnd->SetKey(vk, keyData_->GetKeyText(vk));
  singleWnds_.push_back(wnd);
  ShowKeyWnd(wnd, visible_);
  UpdateAddSingleButton();
  return wnd;
}

// The key appears at the cursor, kept within the cover by PlaceAround. It starts with code 0 and
// no label, so EditedKeys leaves it out until the user has typed a key.
SingleKeyWnd* KeyCoverWnd::AddSingleKeyByHand(bool moveCursor) {
  if (static_cast<int>(singleWnds_.size()) >= kMaxSingleKeys) return nullptr;
  POINT cursor{};
  ::GetCursorPos(&cursor);
  if (moveCursor) {
    // Off the panel, into the video.
    cursor.x += 50;
    cursor.y += (coverRect_.bottom - coverRect_.top) / 2;
    ::SetCursorPos(cursor.x, cursor.y);
  }
  const int m = KeyMargin();
  const POINT topLeft = PlaceAround(cursor, m, coverRect_);
  auto* wnd = new SingleKeyWnd(this);
  if (!wnd->Create(m_hWnd, _T("SingleKeyWnd"), WS_POPUP, WS_EX_TOOLWINDOW, topLeft.x, topLeft.y, 2 * m, 2 * m)) {
    delete wnd;
    return nullptr;
  }
  ::MoveWindow(wnd->GetHWND(), topLeft.x, topLeft.y, 2 * m, 2 * m, FALSE);
  wnd->SetKey(0, "");
  singleWnds_.push_back(wnd);
  ShowKeyWnd(wnd, true);
  // Focus goes to the edit so that the next key press names the new key.
  if (wnd->Edit()) wnd->Edit()->SetFocus();
  UpdateAddSingleButton();
  return wnd;
}

// Called once per direction. The first call creates the window and fixes its size, centre and
// orientation; later calls only fill in their own field, so differing values in them have no
// effect.
void KeyCoverWnd::AddCrossKeyFromData(int vk, int /*letter*/, int size, int direction, int orientation, int cx,
                                      int cy) {
  if (!keyData_) return;
  const std::string label = keyData_->GetKeyText(vk);
  // The field of the entry's direction (the default letters name the same fields).
  const CVlayCrossExUI::Field field = FieldOfDirection(direction);
  if (!crossWnd_) {
    // A stored size of zero or less falls back to the default.
    const int side = size > 0 ? size : CrossKeyWnd::kDefaultSize;
    const POINT c = PerMilleToScreen({cx, cy}, coverRect_, orientation_);
    auto* wnd = new CrossKeyWnd(this);
    if (!wnd->Create(m_hWnd, _T("CrossKeyWnd"), WS_POPUP, WS_EX_TOOLWINDOW, c.x - side / 2, c.y - side / 2, side,
                     side)) {
      delete wnd;
      return;
    }
    ::MoveWindow(wnd->GetHWND(), c.x - side / 2, c.y - side / 2, side, side, FALSE);  // over the skin's size
    crossWnd_ = wnd;
    if (CVlayCrossExUI* widget = wnd->Widget()) {
      widget->coverOrientation = orientation_;
      widget->layoutOrientation = orientation;
      widget->laidOut = true;
      widget->defaultLetters = DefaultLetter(label, direction);
    }
    ShowKeyWnd(wnd, visible_);
    SetButton(L"btn_add_cross", false, kCrossImageOff);
  }
  if (crossWnd_->Widget()) crossWnd_->Widget()->SetLabel(field, label, vk);
}

// With a cross key present this just returns it. Otherwise four calls build one at the middle of
// the move area, with W, A, S, D on up, left, down, right.
CrossKeyWnd* KeyCoverWnd::AddCrossKeyByHand() {
  if (crossWnd_ || !keyData_) return crossWnd_;
  const RECT area = MoveArea();
  // Converted to per mille because AddCrossKeyFromData expects stored coordinates and turns them
  // back into pixels.
  const KeyPoint centre =
      ScreenToPerMille(POINT{(area.left + area.right) / 2, (area.top + area.bottom) / 2}, coverRect_, orientation_);
  for (int f = 0; f < CVlayCrossExUI::kFieldCount; ++f)
    AddCrossKeyFromData(kFieldDefaultKey[f], kFieldDefaultKey[f], CrossKeyWnd::kDefaultSize, kFieldDirection[f],
                        orientation_, centre.x, centre.y);
  if (crossWnd_) ShowKeyWnd(crossWnd_, true);
  // The default letters may already be used by single keys, so clashes are looked for at once.
  CheckSaveState();
  return crossWnd_;
}

void KeyCoverWnd::RemoveSingleKey(SingleKeyWnd* wnd) {
  auto it = std::find(singleWnds_.begin(), singleWnds_.end(), wnd);
  if (it == singleWnds_.end()) return;
  // Erased before counting, so CountLabel sees only the keys that remain. Of two "A" keys one is
  // left, the count is 1 and its mark is cleared; of three, two still clash and the marks stay.
  singleWnds_.erase(it);
  ShowKeyWnd(wnd, false);
  UpdateAddSingleButton();
  const std::string label = wnd->Label();
  if (CountLabel(label) <= 1) {
    ClearClashMarks(label);
    CheckSaveState();
  }
  CloseKeyWnd(wnd);
}

void KeyCoverWnd::CloseKeyWnd(KeyWndBase* wnd) {
  // Posted: the window may be in the middle of its own click.
  wnd->DetachCover();
  wnd->Close();
}

// Drops the pointers without closing or deleting the window; one that is no longer listed changes
// nothing.
void KeyCoverWnd::ForgetKeyWnd(KeyWndBase* wnd) {
  singleWnds_.erase(std::remove(singleWnds_.begin(), singleWnds_.end(), wnd), singleWnds_.end());
  if (crossWnd_ == wnd) crossWnd_ = nullptr;
}

void KeyCoverWnd::RemoveCrossKey() {
  if (!crossWnd_) return;
  CrossKeyWnd* wnd = crossWnd_;
  // The labels are read while the cross key is still set. It is then cleared before the counting,
  // so a single "W" that clashed with the cross's "W" counts 1 and loses its mark.
  const std::vector<std::string> labels = wnd->Widget() ? wnd->Widget()->Labels() : std::vector<std::string>();
  crossWnd_ = nullptr;
  SetButton(L"btn_add_cross", true, kCrossImage);
  for (const std::string& label : labels)
    if (CountLabel(label) <= 1) ClearClashMarks(label);
  CheckSaveState();
  ShowKeyWnd(wnd, false);
  CloseKeyWnd(wnd);
}

// Counts over cross fields and single keys together. An empty label counts as 0, so several blank
// keys never clash.
int KeyCoverWnd::CountLabel(const std::string& label) const {
  if (label.empty()) return 0;
  int n = crossWnd_ && crossWnd_->Widget() ? crossWnd_->Widget()->CountText(label) : 0;
  for (SingleKeyWnd* w : singleWnds_) n += w->Label() == label ? 1 : 0;
  return n;
}

void KeyCoverWnd::ClearClashMarks(const std::string& label) {
  if (crossWnd_ && crossWnd_->Widget()) crossWnd_->Widget()->ClearClash(label);
  for (SingleKeyWnd* w : singleWnds_)
    if (w->Label() == label) w->SetClashMark(false);
}

// A key left blank is removed when the pointer is outside it and otherwise gets its earlier label
// back. After the removal the window is closing, hence the return before any further use.
void KeyCoverWnd::CheckSingleKey(SingleKeyWnd* wnd, bool pointerOutside) {
  if (wnd->Label().empty()) {
    if (pointerOutside) {
      RemoveSingleKey(wnd);
      return;
    }
    wnd->RestoreLabel();
  }
  CheckSaveState();
}

void KeyCoverWnd::CheckCrossField(int field, const std::string& previousLabel) {
  CVlayCrossExUI* widget = crossWnd_ ? crossWnd_->Widget() : nullptr;
  // Without a cross key, or with a field number outside its range, the call is logged and changes
  // nothing.
  if (!widget || field < 0 || field >= CVlayCrossExUI::kFieldCount) {
    PLOG_E("edit is empty");
    return;
  }
  const auto f = static_cast<CVlayCrossExUI::Field>(field);
  if (widget->Label(f).empty()) widget->SetLabel(f, previousLabel, previousLabel.empty() ? 0 : kFieldDefaultKey[field]);
  CheckSaveState();
}

// Returns true when no label is used twice. A "W" on the cross and a "W" on a single key give a
// count of 2, so both are marked and the save button is disabled. Marks are also cleared here once
// a label is unique again. The toast and the report repeat on each check while a clash lasts.
bool KeyCoverWnd::CheckSaveState() {
  std::vector<std::string> labels;
  if (crossWnd_ && crossWnd_->Widget()) labels = crossWnd_->Widget()->Labels();
  for (SingleKeyWnd* w : singleWnds_) labels.push_back(w->Label());
  bool clash = false;
  for (const std::string& label : labels) {
    if (label.empty()) continue;
    const bool held = CountLabel(label) > 1;
    clash = clash || held;
    if (crossWnd_ && crossWnd_->Widget()) {
      if (held)
        crossWnd_->Widget()->MarkClash(label);
      else
        crossWnd_->Widget()->ClearClash(label);
    }
    for (SingleKeyWnd* w : singleWnds_)
      if (w->Label() == label) w->SetClashMark(held);
  }
  if (CControlUI* save = m_pm.FindControl(_T("btn_save"))) save->SetEnabled(!clash);
  if (clash) {
    if (host_.toast) host_.toast(kClashToast, kClashToastMs);
    if (host_.report) host_.report("padkeycrash_report", "");
  }
  HideKeyHint();
  return !clash;
}

// The popup is created on first use and kept for later hints. While the cover is hidden no hint
// appears.
void KeyCoverWnd::ShowKeyHint(const RECT& keyRect) {
  if (!visible_) return;
  if (!hint_) hint_ = std::make_unique<KeyHintPopup>(parent_);
  hint_->ShowBeside(playkit::PlayText(L"id_text_key_capture_hint"), keyRect);
}

void KeyCoverWnd::HideKeyHint() {
  if (hint_) hint_->Hide();
}

// Closes all key windows and returns the panel to its starting state; unsaved edits in those
// windows are lost. The list is emptied before UpdateAddSingleButton, which reads its size.
void KeyCoverWnd::EndEditing() {
  for (SingleKeyWnd* w : singleWnds_) CloseKeyWnd(w);
  singleWnds_.clear();
  if (crossWnd_) CloseKeyWnd(crossWnd_);
  crossWnd_ = nullptr;
  SetButton(L"btn_add_cross", true, kCrossImage);
  UpdateAddSingleButton();
  if (CControlUI* save = m_pm.FindControl(_T("btn_save"))) save->SetEnabled(true);
  ShowCover(false);
}

void KeyCoverWnd::ShowCover(bool show) {
  visible_ = show;
  if (!show) HideKeyHint();
  ::ShowWindow(m_hWnd, show ? SW_SHOWNOACTIVATE : SW_HIDE);
  for (SingleKeyWnd* w : singleWnds_) ShowKeyWnd(w, show);
  ShowKeyWnd(crossWnd_, show);
}

// Cross fields come first, then single keys. Each cross field becomes its own entry with the
// shared size and centre, so a size of 150 is written as 50 and 150. Keys without a code are
// skipped, as are single keys without a label.
std::vector<KeyEntry> KeyCoverWnd::EditedKeys() const {
  std::vector<KeyEntry> out;
  if (crossWnd_ && crossWnd_->Widget()) {
    const CVlayCrossExUI* widget = crossWnd_->Widget();
    const int size = crossWnd_->Size();
    const KeyPoint centre = ScreenToPerMille(crossWnd_->Centre(), coverRect_, orientation_);
    for (int f = 0; f < CVlayCrossExUI::kFieldCount; ++f) {
      const int vk = widget->KeyCode(static_cast<CVlayCrossExUI::Field>(f));
      if (vk <= 0) continue;
      // The direction fields sit a third of the size from the centre.
      out.push_back({vk, kCrossKeyType, {{size / 3, size}, centre, {widget->layoutOrientation, kFieldDirection[f]}}});
    }
  }
  for (SingleKeyWnd* w : singleWnds_) {
    if (w->KeyCode() <= 0 || w->Label().empty()) continue;
    out.push_back({w->KeyCode(), kSingleKeyType, {ScreenToPerMille(w->Centre(), coverRect_, orientation_)}});
  }
  return out;
}

// Both lists are sorted by type and key first, so the order of the windows does not count as a
// change. Converting to pixels and back can shift a value slightly: a difference of 3 still passes
// as unchanged, 4 does not.
bool KeyCoverWnd::HasChanges() const {
  // Per mille of the video, or pixels of the cross key's size.
  constexpr int kSlack = 3;
  auto byKey = [](std::vector<KeyEntry> keys) {
    std::sort(keys.begin(), keys.end(),
              [](const KeyEntry& a, const KeyEntry& b) { return std::tie(a.type, a.key) < std::tie(b.type, b.key); });
    return keys;
  };
  const std::vector<KeyEntry> now = byKey(EditedKeys()), before = byKey(unchangedKeys_);
  if (now.size() != before.size()) return true;
  for (std::size_t i = 0; i < now.size(); ++i) {
    const KeyEntry &a = now[i], &b = before[i];
    if (a.key != b.key || a.type != b.type || a.coordinates.size() != b.coordinates.size()) return true;
    for (std::size_t c = 0; c < a.coordinates.size(); ++c)
      if (std::abs(a.coordinates[c].x - b.coordinates[c].x) > kSlack ||
          std::abs(a.coordinates[c].y - b.coordinates[c].y) > kSlack)
        return true;
  }
  return false;
}

// Also hides the key hint, but only when the button is found in the skin.
void KeyCoverWnd::SetButton(const wchar_t* name, bool enabled, const wchar_t* image) {
  CControlUI* button = m_pm.FindControl(name);
  if (!button) return;
  button->SetEnabled(enabled);
  button->SetForeImage(image);
  HideKeyHint();
}

// Works from the current list size, so the list has to be changed before this is called.
void KeyCoverWnd::UpdateAddSingleButton() {
  const bool room = static_cast<int>(singleWnds_.size()) < kMaxSingleKeys;
  SetButton(L"btn_add_single", room, room ? kSingleImage : kSingleImageOff);
}

/*
 * Asks one modal question and turns the way the box was closed into one of three answers. The box
 * remembers a click on its second button, and the asking function reads that after the modal loop
 * ends.
 */
#include "playkit/KeySettings/leave_editor_box.h"

#include "MsgBox/MsgBoxWnds.h"
#include "playkit/Play/play_texts.h"

using namespace DuiLib;

namespace {

// The confirmation box with its cancel button as "discard": only that button drops the changes.
class LeaveEditorBox : public MsgBoxWnd {
 public:
  explicit LeaveEditorBox(HWND owner) : MsgBoxWnd(owner) {}
  void Notify(TNotifyUI& msg) override {
    // Noted before the base class handles the click, which may close the box.
    if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender && msg.pSender->GetName() == _T("btn_cancer")) discarded_ = true;
    MsgBoxWnd::Notify(msg);
  }
  void SetDiscardText(const std::wstring& text) {
    if (CControlUI* discard = m_pm.FindControl(_T("btn_cancer"))) discard->SetText(text.c_str());
  }
  bool Discarded() const { return discarded_; }

 private:
  bool discarded_ = false;
};

}  // namespace

LeaveEditorChoice AskLeaveKeyEditor(HWND owner) {
  LeaveEditorBox box(owner);
  box.SetTitle(playkit::PlayText(L"id_text_key_setting").c_str());
  box.SetContent(playkit::PlayText(L"id_text_key_setting_leave").c_str());
  box.SetOkText(playkit::PlayText(L"id_text_save").c_str());
  box.ShowCancel();
  box.SetDiscardText(playkit::PlayText(L"id_text_key_setting_discard"));
  box.CenterWindow();
  box.ShowModal();
  // Confirmation is tested first; a box closed with neither button falls through to Stay, so
  // changes are not dropped by accident.
  if (box.IsConfirmed()) return LeaveEditorChoice::Save;
  return box.Discarded() ? LeaveEditorChoice::Discard : LeaveEditorChoice::Stay;
}

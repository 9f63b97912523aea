/*
 * Answers a camera request for a play window. The constructor already does the deciding: it lists
 * the cameras, reads the settings and then shows a message, starts the saved camera or fills the
 * picker's tiles. Run shows the window modally only in the last case and otherwise closes it at
 * once. In the picker, a click on OK goes through Notify to Confirm, which starts the chosen
 * camera. The object must come from new, since it deletes itself with its window.
 */
#include "PlayerManager/Camera/CameraUI.h"

#include "Log/yx_log.h"
#include "MsgBox/MsgBox.h"
#include "PlayerManager/Camera/camera_choice.h"
#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace {

constexpr int kColumns = 5;
constexpr int kBoxWidth = 300;
constexpr int kBoxHeight = 180;

std::string SystemIni() { return util::Path::Instance()->GetSystemIniPath(); }

}  // namespace

CameraUI::CameraUI(HWND playWnd, const std::string& padCode, int inputType, int width, int height)
    : WndBaseUI(playWnd, L"PlayUI/xml/CameraUI.xml", L"CameraUI", WaitingRect{}, WS_POPUP, 0),
      playWnd_(playWnd),
      padCode_(padCode),
      inputType_(inputType),
      width_(width),
      height_(height) {
  if (auto* tiles = dynamic_cast<CTileLayoutUI*>(m_pm.FindControl(_T("main_tile")))) tiles->SetColumns(kColumns);
  // Listing stops a running capture, so that capture ends even when the request leads only to a
  // message.
  CCamera::Instance()->EnumCapDrv(cameras_);
  const std::string ini = SystemIni();
  // A missing "open" entry reads as 0, so camera use is off until the setting is written.
  const CameraDecision decision = DecideCamera(cameras_, util::os::IniGetInt(ini, "Camera", "open", 0),
                                               util::os::IniGetInt(ini, "Camera", "close", 0),
                                               util::os::IniGetString(ini, "Camera", "id", "").substr(0, 255));
  switch (decision.step) {
    case CameraStep::kNoCamera: Tell("未检测到摄像头，无法使用该功能"); return;
    case CameraStep::kNotAllowed: Tell("检测到摄像头权限未开启，可在系统设置-常用设置-管理云手机权限中开启。"); return;
    case CameraStep::kUseSaved:
      selected_ = decision.index;
      CCamera::Instance()->Start(padCode_, selected_, playWnd_, inputType_, width_, height_);
      return;
    case CameraStep::kShowPicker:
      // Clears the request to ask, so it holds for one picker only: the next request uses the
      // saved camera again if it is attached.
      util::os::IniWrite(ini, "Camera", "close", "0");
      Fill();
      needsShowing_ = true;
      return;
  }
}

void CameraUI::OnFinalMessage(HWND hwnd) {
  WndBaseUI::OnFinalMessage(hwnd);
  // Must stay last, since no member may be touched after it.
  delete this;
}

// The message belongs to the play window, because the picker's own window is not shown in the
// cases that end here.
void CameraUI::Tell(const char* text) {
  MsgBoxParams params;
  params.parent = playWnd_;
  params.text = ::Utf8ToWide(text);
  params.width = kBoxWidth;
  params.height = kBoxHeight;
  ShowMsgBox(params);
}

void CameraUI::Fill() {
  auto* tiles = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("main_tile")));
  if (!tiles) return;
  bool first = true;
  for (const CameraDevice& c : cameras_) {
    auto* option = new COptionUI();
    option->SetName(_T("camera"));
    option->SetGroup(_T("camera"));
    option->SetFixedWidth(44);
    option->SetFixedHeight(65);
    option->SetAttribute(_T("normalimage"), _T("file='PlayUI/camera.png' dest='0,0,44,44'"));
    option->SetAttribute(_T("selectedimage"), _T("file='PlayUI/camera_selected.png' dest='0,0,44,44'"));
    option->SetAttribute(_T("endellipsis"), _T("true"));
    option->SetAttribute(_T("textpadding"), _T("0,49"));
    option->SetAttribute(_T("textcolor"), _T("#FFC0C0C0"));
    option->SetAttribute(_T("selectedtextcolor"), _T("#FF434343"));
    option->SetAttribute(_T("cursor"), _T("hand"));
    option->SetAttribute(_T("font"), _T("1"));
    const std::wstring name = ::Utf8ToWide(c.name);
    option->SetText(name.c_str());
    option->SetToolTip(name.c_str());
    option->SetUserData(::Utf8ToWide(c.id).c_str());
    // The tag carries the device index and the user data the id. Confirm reads both back from the
    // tile, so it needs no lookup in cameras_.
    option->SetTag(static_cast<UINT_PTR>(c.index));
    tiles->Add(option);
    // With one tile selected from the start, OK works without a click on a tile.
    if (first) option->Selected(true, false);
    first = false;
  }
}

// Starts the camera of the first selected tile. With no tile selected nothing is started or saved,
// and the window just closes.
void CameraUI::Confirm() {
  auto* tiles = dynamic_cast<CContainerUI*>(m_pm.FindControl(_T("main_tile")));
  for (int i = 0; tiles && i < tiles->GetCount(); ++i) {
    auto* option = dynamic_cast<COptionUI*>(tiles->GetItemAt(i));
    if (!option || !option->IsSelected()) continue;
    selected_ = static_cast<int>(option->GetTag());
    auto* save = dynamic_cast<COptionUI*>(m_pm.FindControl(_T("opt_save")));
    // The id is saved rather than the index, because a device's position can change when others
    // are plugged in. An empty id counts as nothing saved, so the picker comes up again next time.
    if (save && save->IsSelected())
      util::os::IniWrite(SystemIni(), "Camera", "id", ::W2U(option->GetUserData().GetData()));
    CCamera::Instance()->Start(padCode_, selected_, playWnd_, inputType_, width_, height_);
    break;
  }
  Close(0);
}

void CameraUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender) {
    const CDuiString name = msg.pSender->GetName();
    if (name == _T("btn_ok")) return Confirm();
    if (name == _T("btn_cancer")) return Close(0);  // the camera stays stopped (listing stopped it)
  }
  WndBaseUI::Notify(msg);
}

void CameraUI::Run(HWND playWnd, const std::string& padCode, int inputType, int width, int height) {
  auto* picker = new CameraUI(playWnd, padCode, inputType, width, height);
  if (picker->NeedsShowing()) {
    picker->CenterWindow();
    picker->ShowModal();
  } else {
    // The constructor has already answered the request; closing is still needed, because the
    // object is freed through the window's final message.
    picker->Close(0);
  }
  // The picker deletes itself with its window.
}

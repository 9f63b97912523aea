/*
 * Shows an advert picture over its parent window and reports what the user does with it. The
 * constructor reads the picture's size from the PNG header, scales its width to the skin's fixed
 * height and covers the parent; Layout then places the close button from those sizes. Clicks
 * arrive in Notify, which closes with 1 for the close button and 0 once the advert's page or the
 * buy button was taken.
 */
#include "MainUI/pop_ad_ui.h"

#include <json/json.h>

#include <cstdint>
#include <fstream>

#include "Module/WndBase/shell_open.h"
#include "Util/json_text.h"
#include "Util/os_seam.h"
#include "Util/report.h"
#include "Util/settings.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"

using namespace DuiLib;

namespace mainui {

// Reads just the first 24 bytes: the 8-byte signature, the chunk length, "IHDR" at 12, the width
// at 16 and the height at 20. On failure, including a file that is too short, width and height
// stay untouched.
bool PngSize(const std::string& path, int& width, int& height) {
  std::ifstream in(util::os::NativePath(path), std::ios::binary);
  unsigned char head[24] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  for (int i = 0; i < 8; ++i)
    if (head[i] != kSignature[i]) return false;
  if (head[12] != 'I' || head[13] != 'H' || head[14] != 'D' || head[15] != 'R') return false;
  // PNG numbers are big-endian: bytes 00 00 02 58 give 600. The bytes are widened to unsigned
  // before shifting, so a high first byte can't overflow a signed int.
  auto be32 = [&](int at) {
    return (uint32_t{head[at]} << 24) | (uint32_t{head[at + 1]} << 16) | (uint32_t{head[at + 2]} << 8) | head[at + 3];
  };
  const uint32_t w = be32(16), h = be32(20);
  // Rules out a zero height, by which the constructor divides, and keeps both values well within
  // int.
  if (w == 0 || h == 0 || w > 20000 || h > 20000) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

}  // namespace mainui

PopAdUI::PopAdUI(HWND owner, const std::string& picturePath, const ActivityPictureInfo& advert, bool fromSideBar)
    : WndBaseUI(owner, L"MainUI/PopAdUI.xml", L"PopAdUI", WaitingRect{}, WS_POPUP, 0),
      advert_(advert),
      fromSideBar_(fromSideBar) {
  if (!m_hWnd) return;
  CControlUI* ad = m_pm.FindControl(L"btn_ad");
  int w = 0, h = 0;
  if (ad && mainui::PngSize(picturePath, w, h)) {
    pictureHeight_ = ad->GetFixedHeight();
    // Multiplied before dividing to keep the proportion: 600 by 400 at height 300 gives 450,
    // whereas 600 / 400 first would truncate to 1 and give 300.
    pictureWidth_ = pictureHeight_ * w / h;
    ad->SetBkImage((L"file='" + ::Utf8ToWide(picturePath) + L"'").c_str());
  }
  CoverParent();
  Report("pcpro_adactivity_show");
  util::Report::Instance()->ReportStatInfo(
      "homepopdialog_show", std::string("{\"isBuyBtn\":\"") + (advert_.buyBtnStatus == 1 ? "1" : "0") + "\"}");
  if (CControlUI* skip = m_pm.FindControl(L"skip_layout")) skip->SetVisible(advert_.buyBtnStatus == 1);
  Layout();
}

// The picture is taken as centred. In a 1000 by 700 client area with a 600 by 400 picture, left is
// 300 + 500 - 38 = 762 and top 350 - 200 + 10 = 160, so the 28-pixel button ends 10 pixels inside
// the right edge.
void PopAdUI::Layout() {
  RECT rc{};
  if (!GetClientRect(m_hWnd, &rc)) return;
  const int halfWidth = (rc.right - rc.left) / 2;
  const int halfHeight = (rc.bottom - rc.top) / 2;
  if (CControlUI* ad = m_pm.FindControl(L"btn_ad"); ad && pictureWidth_ > 0) ad->SetFixedWidth(pictureWidth_);
  if (CControlUI* close = m_pm.FindControl(L"btn_close")) {
    const int left = pictureWidth_ / 2 + halfWidth - 38;
    const int top = halfHeight - pictureHeight_ / 2 + 10;
    wchar_t pos[64];
    std::swprintf(pos, 64, L"%d,%d,%d,%d", left, top, left + 28, top + 28);
    close->SetAttribute(L"pos", pos);
  }
}

void PopAdUI::Report(const char* event) const {
  Json::Value v(Json::objectValue);
  v["webLink"] = advert_.webLink;
  v["linkType"] = advert_.linkType;
  v["pictureId"] = advert_.pictureId;
  v["pictureName"] = advert_.pictureName;
  v["moduleCode"] = advert_.moduleCode;
  v["poc"] = fromSideBar_ ? "HomeFloat" : "HomePopup";
  v["userLabel"] = advert_.userLabel;
  util::Report::Instance()->ReportStatInfo(event, util::CompactJson(v));
}

LRESULT PopAdUI::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  // Swallows Alt+F4, so default handling doesn't turn it into a close.
  if (msg == WM_SYSKEYDOWN && wParam == VK_F4) return 0;
  return WndBaseUI::HandleMessage(msg, wParam, lParam);
}

void PopAdUI::Notify(TNotifyUI& msg) {
  if (msg.sType != DUI_MSGTYPE_CLICK || !msg.pSender) return WndBaseUI::Notify(msg);
  const CDuiString name = msg.pSender->GetName();
  if (name == L"btn_close") {
    Report("pcpro_adactivity_close_click");
    Close(1);
    return;
  }
  if (name == L"btn_skip" || name == L"btn_ad") {
    // An advert without a link ignores the click: nothing is reported and the window stays.
    if (advert_.webLink.empty()) return;
    CommonUtil::AdvertInfo info;
    info.pictureId = advert_.pictureId;
    info.pictureName = ::Utf8ToWide(advert_.pictureName);
    info.moduleCode = advert_.moduleCode;
    info.webLink = advert_.webLink;
    info.linkType = advert_.linkType;
    // Only a web address reaches the shell: the service's link is outside input.
    const std::string url = CommonUtil::AppendUserQuery(advert_.webLink, fromSideBar_, &info, true);
    // Checks the finished address, after the user query was added; a refusal leaves the window
    // open and unreported.
    if (!wndbase::IsWebAddress(::Utf8ToWide(url))) return;
    ::ShowWindow(m_hWnd, SW_HIDE);
    wndbase::OpenWebAddress(::Utf8ToWide(url));
    Report("pcpro_adactivity_click");
    Close(0);
    return;
  }
  if (name == L"btn_skip_buy") {
    util::Report::Instance()->ReportStatInfo("homepopdialog_buybtn_click", "");
    Close(0);
    return;
  }
  WndBaseUI::Notify(msg);
}

/*
 * Shows a modal notice with the pad count and the remaining days marked in colour, and tells the
 * caller whether the user chose to buy. ShowCloudDiskExpireNotice checks its arguments and the day
 * stored in the ini file before it opens the window. Only the buy button stores today's date, so a
 * notice closed by close_btn stays due.
 */
#include "CloudDiskUI/expire_notice.h"

#include <strings.h>

#include <cstdio>

#include "Util/os_seam.h"
#include "Util/path.h"
#include "Util/report.h"
#include "Util/text_convert.h"
#include "duilib/UIlib.h"
#include "win/sync.h"

using namespace DuiLib;

namespace clouddisk {
namespace {

constexpr const char* kSection = "System Settings";
constexpr const char* kKey = "CloudExpireTime";
constexpr COLORREF kFigureColour = 0x00F93959;

// The local date as eight digits, such as "20270108" for 8 January 2027. Marking and checking both
// use it, so the stored text can be compared as it is.
std::string Today() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  char text[16];
  std::snprintf(text, sizeof text, "%04d%02d%02d", now.wYear, now.wMonth, now.wDay);
  return text;
}

// Selects the first occurrence of part and colours it; the end position is exclusive. A pad count
// of "3" stands at index 8 of the notice's text, so the selection is 8 to 9.
void ColourFirst(CRichEditUI* edit, const std::wstring& text, const std::wstring& part) {
  if (part.empty()) return;
  const size_t at = text.find(part);
  if (at == std::wstring::npos) return;
  edit->SetSel(static_cast<long>(at), static_cast<long>(at + part.size()));
  edit->SetSelectionCharColor(kFigureColour);
}

}  // namespace

CloudDiskExpireUI::CloudDiskExpireUI(HWND parent, int padNum, const std::string& remainDays)
    : WndBaseUI(parent, L"Upload\\CloudDiskExpireUI.xml", L"CloudDiskExpireUI", WaitingRect{}, 0x81, 0x100),
      padNum_(padNum),
      remainDays_(remainDays) {
  // The window was made by the base, before this object's own parts were there.
  auto* edit = dynamic_cast<CRichEditUI*>(m_pm.FindControl(L"content_edit"));
  if (edit == nullptr) return;
  const std::wstring pads = std::to_wstring(padNum_);
  const std::wstring days = ::Utf8ToWide(remainDays_);
  const std::wstring text = L"您当前设备低于 " + pads + L" 台，暂不满足云盘功能的使用要求，将在 " + days +
                            L" 关闭云盘功能，未避免影响您的使用体验，请尽快将云盘内的文件迁出。"
                            L"如需继续体验云盘服务，可购买新的设备";
  // Single line spacing: the paragraph's spacing rule 0 leaves its value unused.
  edit->SetText(text.c_str());
  ColourFirst(edit, text, pads);
  ColourFirst(edit, text, days);
  // Clears the selection that the colouring left behind.
  edit->SetSel(0, 0);
  util::Report::Instance()->ReportStatInfo("panclosedialog_show", ReportParams());
}

std::string CloudDiskExpireUI::ReportParams() const {
  // The days text is the main window's own; it goes into the JSON text escaped all the same.
  std::string days;
  for (char c : remainDays_) {
    if (c == '"' || c == '\\') days += '\\';
    // The cast keeps UTF-8 bytes from 0x80 up, which would be negative in a signed char and be
    // dropped with the control characters.
    if (static_cast<unsigned char>(c) >= 0x20) days += c;
  }
  return "{\"padNum\":" + std::to_string(padNum_) + ", \"remainDays\":\"" + days + "\"}";
}

void CloudDiskExpireUI::Notify(TNotifyUI& msg) {
  if (msg.sType == DUI_MSGTYPE_CLICK && msg.pSender != nullptr) {
    const CDuiString name = msg.pSender->GetName();
    if (name == L"close_btn") {
      Close(0);
      return;
    }
    if (name == L"buy_btn") {
      buy_ = true;
      util::Report::Instance()->ReportStatInfo("panclosedialog_buy_click", ReportParams());
      // Marked before closing, so ShouldShow already answers false when the modal call returns.
      MarkShownToday();
      Close(0);
      return;
    }
  }
  WndBaseUI::Notify(msg);
}

bool CloudDiskExpireUI::ShouldShow() {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  if (ini.empty()) return true;
  // The default matches no real date, so a missing key means the notice is due. Without an ini
  // path nothing can be remembered, and the notice is due every time.
  const std::string marked = util::os::IniGetString(ini, kSection, kKey, "00000000");
  return ::strcasecmp(marked.c_str(), Today().c_str()) != 0;
}

void CloudDiskExpireUI::MarkShownToday() {
  const std::string ini = util::Path::Instance()->GetSystemIniPath();
  if (!ini.empty()) util::os::IniWrite(ini, kSection, kKey, Today());
}

bool ShowCloudDiskExpireNotice(HWND owner, int padNum, const std::string& remainDays) {
  if (padNum <= 0 || remainDays.empty() || !CloudDiskExpireUI::ShouldShow()) return false;
  CloudDiskExpireUI notice(owner, padNum, remainDays);
  // The notice lives on this stack frame, so its answer can still be read after the modal window
  // has closed.
  notice.ShowModal();
  return notice.BuyChosen();
}

}  // namespace clouddisk
